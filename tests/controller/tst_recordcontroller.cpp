// SPDX-License-Identifier: GPL-2.0-or-later
#include "fakesurfaces.h"
#include "filesizelimit.h"
#include "messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the record controller against fake surfaces and a real data file, then checks what reaches
// the card, the table, the status bar, the message boxes and the bytes on disk. Each test gets a
// new FakeProgram from init. Most tests write a fixture file first and then call start, because
// StartUp is what opens the file and fills the surfaces. A record is 1060 bytes, 53 fields of 20
// bytes: five principal parts, then 48 forms. Card field 5 is therefore form 0, and record n
// begins at byte (n - 1) * 1060.
QByteArray field(const char* text)
{
    return QByteArray(text).leftJustified(20, ' ', true);
}

// Three verbs written byte by byte, every form "f<record>-<j>".
QByteArray threeRecords()
{
    // The parts stand in the order of card fields 0 to 4 and table columns 1 to 5. The third verb
    // takes "essere", so a test can tell its auxiliary from that of the other two.
    const char* principal[3][5] = {{"parlare", "parlato", "parlante", "avere", "parlando"},
                                   {"credere", "creduto", "credente", "avere", "credendo"},
                                   {"partire", "partito", "partente", "essere", "partendo"}};
    QByteArray bytes;
    for (int r = 0; r < 3; ++r) {
        for (const char* p : principal[r])
            bytes += field(p);
        // Record numbers in the texts count from 1 and forms from 0, so card field 52 of the first
        // record reads "f1-47".
        for (int j = 0; j < 48; ++j)
            bytes += field(QByteArray("f" + QByteArray::number(r + 1) + "-" + QByteArray::number(j)).constData());
    }
    return bytes;
}

} // namespace

// Q_OBJECT in a .cpp file needs the generated .moc included at the end; without it the test slots
// would not be found.
class TestRecordController : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and around each data row, so no row
    // sees the windows or records of the one before.
    void init();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row added there.
    void startUpWithoutRecords_data();
    void startUpWithoutRecords();
    void startUpWithThreeRecords();
    void longTableReadsItsLaterRowsWhenShown();
    void saveWritesOnlyItsRecordAndRow();
    void saveStoresTheFixedWidthText();
    void addThenUndoShowsSpaces();
    void loadDropsEditsAndKeepsTheUndoCopy();
    void undoBringsBackTheRecordAsRead();
    void undoCopyThroughReadsAndSaves_data();
    void undoCopyThroughReadsAndSaves();
    void twoAddsWithoutASave();
    void showRecordNumberReadsAgainOnANewValue();
    void startUpFailsWhenTheFileCannotBeOpened();
    void failedSaveChangesNothing();
    void addStopsAtTheRecordLimit();
    void shutDownClosesTheFileAndQuits();

private:
    void writeFixture(const QByteArray& bytes);
    void start();

    std::unique_ptr<FakeProgram> m_program;
};

void TestRecordController::init()
{
    m_program = std::make_unique<FakeProgram>();
    QVERIFY(m_program->isValid());
}

void TestRecordController::cleanup()
{
    // Destroys the program now and not at the next init, so nothing of it is left between tests.
    m_program.reset();
}

void TestRecordController::writeFixture(const QByteArray& bytes)
{
    // Opening with WriteOnly drops any earlier content. The file is closed when this object goes
    // out of scope, so the bytes are on disk before a test calls start.
    QFile file(RecordController::DataFileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void TestRecordController::start()
{
    QVERIFY(m_program->controller.StartUp());
}

void TestRecordController::startUpWithoutRecords_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::newRow("missing file") << false;
    QTest::newRow("empty file") << true;
}

void TestRecordController::startUpWithoutRecords()
{
    QFETCH(bool, fileExists);
    // Without this call there is no file at all; with it the file exists but is empty. Both have
    // to end in the same state.
    if (fileExists)
        writeFixture(QByteArray());
    start();

    QCOMPARE(m_program->boxes.shown, QStringList{Messages::noData()});
    // The message comes before any window.
    QCOMPARE(m_program->world.log.first(), QStringLiteral("message"));
    // With nothing to list, the card opens for typing and the table is minimized, the reverse of a
    // start with records.
    QCOMPARE(m_program->card.state, WindowState::Normal);
    QCOMPARE(m_program->table.state, WindowState::Minimized);
    // The new record counts at once, although the file stays at 0 bytes until a save.
    QCOMPARE(m_program->controller.recordCount(), 1);
    QCOMPARE(m_program->controller.currentRecord(), 1);
    QCOMPARE(m_program->status.label, QStringLiteral("1"));
    QCOMPARE(m_program->status.maximum, 1);
    QCOMPARE(m_program->status.value, 1);
    // No record was read through the scroll bar, record 0 least of all.
    QCOMPARE(m_program->status.changes, 0);
    // Row 0 holds the headings, row 1 the blank new record and row 2 the new-entry line.
    QCOMPARE(m_program->table.grid.size(), 3);
    QCOMPARE(m_program->table.grid[1], QStringList(6, QString()));
    QCOMPARE(m_program->table.grid[2][1], FakeTable::NewEntry);
    for (const QString& text : m_program->card.fields)
        QCOMPARE(text, QString());
    QVERIFY(QFile::exists(RecordController::DataFileName));
    QCOMPARE(QFile(RecordController::DataFileName).size(), 0);
}

// The rows past the first screen's are left to the table to read as it shows them; a read that fails shows its
// message only once the event loop runs, since the grid asks while it paints.
void TestRecordController::longTableReadsItsLaterRowsWhenShown()
{
    QByteArray bytes;
    for (int n = 1; n <= 300; ++n) {
        bytes += field(QByteArray("verbo" + QByteArray::number(n)).constData());
        // Pads the 20-byte infinitive to a whole record. A record of any other length would shift
        // all those after it.
        bytes += QByteArray(VerbRecord::RecordLength - VerbRecord::FieldLength, ' ');
    }
    writeFixture(bytes);
    start();
    FakeTable& table = m_program->table;
    // The pair is the first record number left for later and how many rows remain from there.
    QCOMPARE(table.laterRows, qMakePair(RecordController::FirstTableRows + 1, 300 - RecordController::FirstTableRows));
    // One heading row, 300 records and the new-entry row.
    QCOMPARE(table.grid.size(), 1 + 300 + 1);
    QCOMPARE(table.grid[256][1], padded("verbo256"));
    QCOMPARE(table.grid[257][1], padded("verbo257"));
    QCOMPARE(table.grid[300][1], padded("verbo300"));
    // Read again after record 2 left the file, a row reads the record that now has its number.
    QVERIFY(m_program->records.removeRecord(2));
    // The reader takes a first record number and a count. With record 2 gone, the former record
    // 300 is number 299.
    QCOMPARE(table.reader(299, 1).text(0, 0), padded("verbo300"));
    QVERIFY(m_program->boxes.shown.isEmpty());

    // Closing the file under the table makes the next read fail.
    m_program->records.close();
    // A failed read still returns the three rows asked for, filled with spaces, so the caller gets
    // as many rows as it expects.
    const PrincipalRows blank = table.reader(290, 3);
    QCOMPARE(blank.count(), 3);
    QCOMPARE(blank.text(2, 0), padded(QString()));
    // Nothing may be shown yet. QTRY_COMPARE then runs the event loop until the delayed message
    // arrives.
    QVERIFY(m_program->boxes.shown.isEmpty());
    QTRY_COMPARE(m_program->boxes.shown.size(), 1);
    QVERIFY(
        m_program->boxes.shown[0].startsWith(Messages::cannotRead().arg(RecordController::DataFileName, QString())));
}

void TestRecordController::startUpWithThreeRecords()
{
    writeFixture(threeRecords());
    start();

    QVERIFY(m_program->boxes.shown.isEmpty());
    // The order counts: the card is loaded and minimized before the table is loaded and shown.
    QCOMPARE(m_program->world.log, (QStringList{"card load", "card minimized", "table load", "table normal"}));
    QCOMPARE(m_program->status.label, QStringLiteral("1"));
    QCOMPARE(m_program->status.maximum, 3);
    QCOMPARE(m_program->controller.recordCount(), 3);
    QCOMPARE(m_program->controller.currentRecord(), 1);
    // The card shows texts without their padding, while the table cells below keep all 20
    // characters.
    QCOMPARE(m_program->card.fields[0], "parlare");
    QCOMPARE(m_program->card.fields[4], "parlando");
    QCOMPARE(m_program->card.fields[52], "f1-47");
    QCOMPARE(m_program->table.grid.size(), 5);
    QCOMPARE(m_program->table.grid[1], (QStringList{" 1", padded("parlare"), padded("parlato"), padded("parlante"),
                                                    padded("avere"), padded("parlando")}));
    QCOMPARE(m_program->table.grid[3][0], QStringLiteral(" 3"));
    QCOMPARE(m_program->table.grid[3][4], padded("essere"));
    QCOMPARE(m_program->table.grid[4], (QStringList{"", FakeTable::NewEntry, "", "", "", ""}));
}

void TestRecordController::saveWritesOnlyItsRecordAndRow()
{
    const QByteArray before = threeRecords();
    writeFixture(before);
    start();
    // Goes to record 2 so that the save has a neighbour on both sides that could be damaged.
    m_program->controller.loadRecord(2);
    m_program->card.fields[0] = QStringLiteral("temere");
    m_program->card.fields[10] = QStringLiteral("temono");

    QVERIFY(m_program->controller.SaveCurrentRecord());

    const QByteArray after = readFile();
    QCOMPARE(after.size(), before.size());
    // Record 2 fills bytes 1060 to 2119, so everything before and after that range must be as it
    // was.
    QCOMPARE(after.left(1060), before.left(1060));
    QCOMPARE(after.mid(2120), before.mid(2120));
    QCOMPARE(after.mid(1060, 20), field("temere"));
    // Field 10 begins 200 bytes into the record, at byte 1260.
    QCOMPARE(after.mid(1060 + 10 * 20, 20), field("temono"));
    // Field 1 was not edited and keeps its bytes even inside the saved record.
    QCOMPARE(after.mid(1060 + 20, 20), before.mid(1060 + 20, 20));
    QCOMPARE(m_program->table.grid[2], (QStringList{" 2", padded("temere"), padded("creduto"), padded("credente"),
                                                    padded("avere"), padded("credendo")}));
    // Row and column end at the saved record's row and at the last of its five principal parts.
    QCOMPARE(m_program->table.row, 2);
    QCOMPARE(m_program->table.column, 5);
    QCOMPARE(m_program->table.grid[1][1], padded("parlare"));
}

void TestRecordController::saveStoresTheFixedWidthText()
{
    writeFixture(threeRecords());
    start();
    m_program->card.fields[0] = QStringLiteral("andato");
    // 25 letters for a field of 20: the last five, "uvwxy", are cut off.
    m_program->card.fields[1] = QStringLiteral("abcdefghijklmnopqrstuvwxy");
    m_program->card.fields[2] = QString();
    QVERIFY(m_program->controller.SaveCurrentRecord());

    // The work record takes on the padded or cut text too, not only the file, so both hold the
    // same after a save.
    QCOMPARE(m_program->controller.workRecord().Infinitive, padded("andato"));
    QCOMPARE(m_program->controller.workRecord().PastParticiple, QStringLiteral("abcdefghijklmnopqrst"));
    QCOMPARE(m_program->controller.workRecord().PresentParticiple, QString(20, ' '));
    QCOMPARE(readFile().left(60), field("andato") + "abcdefghijklmnopqrst" + QByteArray(20, ' '));
}

void TestRecordController::addThenUndoShowsSpaces()
{
    writeFixture(threeRecords());
    start();
    QVERIFY(m_program->controller.AddNewRecord());
    // The count includes the unsaved record, while the file still has three, as the size check at
    // the end shows.
    QCOMPARE(m_program->controller.recordCount(), 4);
    QCOMPARE(m_program->status.label, QStringLiteral("4"));
    QCOMPARE(m_program->table.grid[4], QStringList(6, QString()));
    QCOMPARE(m_program->table.grid[5][1], FakeTable::NewEntry);
    for (const QString& text : m_program->card.fields)
        QCOMPARE(text, QString());

    // For a new record the undo copy is blank, so undoing clears what was typed and does not go
    // back to record 1.
    m_program->card.fields[0] = QStringLiteral("typed");
    m_program->controller.UndoCard();
    for (const QString& text : m_program->card.fields)
        QCOMPARE(text, QString());
    QCOMPARE(readFile().size(), 3 * 1060);
}

void TestRecordController::loadDropsEditsAndKeepsTheUndoCopy()
{
    writeFixture(threeRecords());
    start();
    m_program->card.fields[0] = QStringLiteral("edited");
    m_program->card.fields[30] = QStringLiteral("edited too");
    m_program->controller.LoadCurrentRecord();
    QCOMPARE(m_program->card.fields[0], "parlare");
    // Field 30 is form 25, after the five principal parts.
    QCOMPARE(m_program->card.fields[30], "f1-25");
    // After a read both copies are the same; they part only when the card is saved.
    QCOMPARE(m_program->controller.undoRecord(), m_program->controller.workRecord());
    QCOMPARE(m_program->controller.undoRecord().Forms[25], padded("f1-25"));
    QCOMPARE(readFile(), threeRecords());
}

void TestRecordController::undoBringsBackTheRecordAsRead()
{
    writeFixture(threeRecords());
    start();
    m_program->card.fields[5] = QStringLiteral("changed");
    m_program->controller.UndoCard();
    // Undo works from the copy in memory and writes nothing, hence the unchanged file below.
    QCOMPARE(m_program->card.fields[5], "f1-0");
    QCOMPARE(readFile(), threeRecords());
}

void TestRecordController::undoCopyThroughReadsAndSaves_data()
{
    // Steps: a number reads that record onto the card (4 adds a new one), "e" types "changed" into the first form's
    // field, "s" saves.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("undone");

    // The save puts "changed" in the file but does not touch the undo copy, which moves on only
    // with the next read.
    QTest::newRow("a save keeps the record as read") << "e s" << 1 << "f1-0";
    // Here record 1 is read again after its save, so the copy now holds the saved text and undo
    // returns "changed".
    QTest::newRow("a record read again after its save") << "e s 2 1" << 1 << "changed";
    QTest::newRow("two records read in turn") << "2 1 2 1 2 e" << 2 << "f2-0";
    QTest::newRow("a save after reads in turn") << "2 1 2 e s" << 2 << "f2-0";
    QTest::newRow("the record after a saved one") << "e s 2 e" << 2 << "f2-0";
    // The copy must be blank for the new record and not a leftover of record 1.
    QTest::newRow("a new record after a save") << "e s 4 e" << 4 << "";
}

// The undo copy is the record as last read, whichever records were read and saved before it.
void TestRecordController::undoCopyThroughReadsAndSaves()
{
    QFETCH(QString, steps);
    QFETCH(int, shown);
    QFETCH(QString, undone);
    writeFixture(threeRecords());
    start();
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step == QLatin1String("e")) {
            // Field 5 is form 0, the one field these steps edit, so the infinitive checked at the
            // end has to stay as read.
            m_program->card.fields[5] = QStringLiteral("changed");
        } else if (step == QLatin1String("s")) {
            QVERIFY(m_program->controller.SaveCurrentRecord());
        } else if (step.toInt() == 4) {
            QVERIFY(m_program->controller.AddNewRecord());
        } else {
            // As the card's buttons leave it, with the scroll bar at the record.
            QVERIFY(m_program->controller.loadRecord(step.toInt()));
            // Moves the scroll bar to the record, and the new value makes the controller read the
            // record once more.
            m_program->controller.ShowRecordNumber();
        }
    }
    QCOMPARE(m_program->controller.currentRecord(), shown);
    // The texts a record put on the card stay as they were while the next records are read.
    const QStringList infinitives{"parlare", "credere", "partire", ""};
    // Index 3, the empty text, is for the new record 4.
    QCOMPARE(m_program->card.fields[0], infinitives[shown - 1]);
    QCOMPARE(m_program->controller.undoRecord().Forms[0], padded(undone));
    m_program->controller.UndoCard();
    QCOMPARE(m_program->card.fields[5], undone);
    QCOMPARE(m_program->card.fields[0], infinitives[shown - 1]);
}

void TestRecordController::twoAddsWithoutASave()
{
    writeFixture(threeRecords());
    start();
    QVERIFY(m_program->controller.AddNewRecord());
    QVERIFY(m_program->controller.AddNewRecord());
    // The first new record was never stored: the second takes its place, and leaves no hole.
    QCOMPARE(m_program->controller.recordCount(), 4);
    QCOMPARE(m_program->controller.currentRecord(), 4);
    QCOMPARE(m_program->status.maximum, 4);
    QCOMPARE(readFile().size(), 3 * 1060);
    // Headings, four records and the new-entry row. A hole left by the first add would make it
    // seven.
    QCOMPARE(m_program->table.grid.size(), 6);
    QCOMPARE(m_program->table.grid[5][1], FakeTable::NewEntry);

    m_program->card.fields[0] = QStringLiteral("quarto");
    QVERIFY(m_program->controller.SaveCurrentRecord());
    const QByteArray bytes = readFile();
    // The save puts the record at byte 3180, right behind the third, and the file grows to 4240
    // bytes.
    QCOMPARE(bytes.size(), 4 * 1060);
    QCOMPARE(bytes.mid(3 * 1060, 20), field("quarto"));
}

void TestRecordController::showRecordNumberReadsAgainOnANewValue()
{
    writeFixture(threeRecords());
    start();
    // Record 3 on the card while the status bar still shows 1.
    QVERIFY(m_program->controller.loadRecord(3));
    // loadRecord fills the card but leaves the scroll bar alone; only ShowRecordNumber moves it.
    QCOMPARE(m_program->status.value, 1);
    m_program->card.fields[0] = QStringLiteral("unsaved");
    m_program->controller.ShowRecordNumber();
    QCOMPARE(m_program->status.label, QStringLiteral("3"));
    QCOMPARE(m_program->status.value, 3);
    QCOMPARE(m_program->status.changes, 1);
    // The typed text is gone, which shows that the change of value read the record again.
    QCOMPARE(m_program->card.fields[0], "partire");

    // The bar already stands at 3, so a second call gives no change and therefore no read.
    m_program->controller.ShowRecordNumber();
    QCOMPARE(m_program->status.changes, 1);
}

void TestRecordController::startUpFailsWhenTheFileCannotBeOpened()
{
    // A directory with the data file's name exists but cannot be opened for writing as a file.
    QVERIFY(QDir().mkdir(RecordController::DataFileName));
    QVERIFY(!m_program->controller.StartUp());
    QCOMPARE(m_program->boxes.shown.size(), 1);
    QVERIFY(m_program->boxes.shown[0].startsWith(QStringLiteral("morvane.dat を開けません。\n")));
    // The text must be longer than its fixed start, so a reason follows the line break.
    QVERIFY(m_program->boxes.shown[0].size() > QStringLiteral("morvane.dat を開けません。\n").size());
    // Neither window was given a state, so none was opened after the failure.
    QVERIFY(!m_program->card.state);
    QVERIFY(!m_program->table.state);
    QCOMPARE(QDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"morvane.dat"});
}

void TestRecordController::failedSaveChangesNothing()
{
    writeFixture(threeRecords());
    start();
    QVERIFY(m_program->controller.AddNewRecord());
    m_program->card.fields[0] = QStringLiteral("nuovo");
    const QStringList rowBefore = m_program->table.grid[4];

    bool saved1;
    {
        // The limit is the present size of 3180 bytes, so writing a fourth record fails. It holds
        // only inside this block; the save further down has to succeed.
        const FileSizeLimit limit(3 * 1060);
        QVERIFY(limit.ok());
        saved1 = m_program->controller.SaveCurrentRecord();
    }

    QVERIFY(!saved1);
    QCOMPARE(m_program->boxes.shown.size(), 1);
    QVERIFY(m_program->boxes.shown[0].startsWith(QStringLiteral("morvane.dat に書き込めません。\n")));
    // The typed text survives the failure, which is what lets the same save be tried again.
    QCOMPARE(m_program->card.fields[0], QStringLiteral("nuovo"));
    QCOMPARE(m_program->table.grid[4], rowBefore);
    QCOMPARE(readFile(), threeRecords());

    QVERIFY(m_program->controller.SaveCurrentRecord());
    QCOMPARE(readFile().size(), 4 * 1060);
    QCOMPARE(m_program->table.grid[4][1], padded("nuovo"));
}

void TestRecordController::addStopsAtTheRecordLimit()
{
    {
        QFile file(RecordController::DataFileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the size matters here, so the file is stretched to 32767 records, 34733020 bytes,
        // without writing them.
        QVERIFY(file.resize(qint64(DataFile::MaxRecords) * 1060));
    }
    start();
    QCOMPARE(m_program->controller.recordCount(), 32767);
    // Standing on the last record shows that a refused add does not move the card either.
    QVERIFY(m_program->controller.loadRecord(32767));
    QVERIFY(!m_program->controller.AddNewRecord());
    QCOMPARE(m_program->boxes.shown, QStringList{Messages::tooManyRecords()});
    QCOMPARE(m_program->controller.recordCount(), 32767);
    QCOMPARE(m_program->controller.currentRecord(), 32767);
    // The refused record must not leave a row: there are only the headings, 32767 records and the
    // new-entry row.
    QCOMPARE(m_program->table.grid.size(), 32767 + 2);
}

void TestRecordController::shutDownClosesTheFileAndQuits()
{
    writeFixture(threeRecords());
    start();
    int quits = 0;
    // The handler takes the place of a real quit, which would end the test run.
    m_program->controller.setQuitHandler([&] { ++quits; });
    m_program->card.fields[0] = QStringLiteral("not saved");
    m_program->controller.ShutDown();
    QCOMPARE(quits, 1);
    QVERIFY(!m_program->records.isOpen());
    // Shutting down drops the edit on the card; only a save writes to the file.
    QCOMPARE(readFile(), threeRecords());
}

// Gives the tests an event loop without a GUI, which is enough for the delayed message and the
// fake windows.
QTEST_GUILESS_MAIN(TestRecordController)
#include "tst_recordcontroller.moc"
