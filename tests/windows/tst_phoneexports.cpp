// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "csvcommands.h"
#include "exportcommands.h"
#include "messages.h"
#include "tensechoicedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <zip.h>

namespace {

// Found by object name among the frame's descendants, so the program must have been started first.
CsvCommands* commands(Program& p)
{
    return p.frame->findChild<CsvCommands*>(QStringLiteral("csvCommands"));
}

ExportCommands* exports(Program& p)
{
    return p.frame->findChild<ExportCommands*>(QStringLiteral("exportCommands"));
}

// Gives imports and exports the same path without a file dialog, which lets a test export a file
// and read it back. A test with a tense chooser of its own must set it after this call, which
// replaces the chooser.
void chooseFile(Program& p, const QString& path)
{
    // The path is captured by value because the choosers are called after this function has
    // returned.
    const auto choose = [path](FileChooser::Purpose, const QString&, const QString&) { return path; };
    commands(p)->setFileChooser(choose);
    exports(p)->setFileChooser(choose);
    // The tenses as checked, as OK would give them.
    exports(p)->setTenseChooser([](const QList<int>& checked) { return std::optional<QList<int>>(checked); });
}

QString statusText(Program& p)
{
    return p.frame->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
}

// The names in a zip file; none where it is no zip.
QStringList zipEntries(const QString& path)
{
    QStringList names;
    int error = 0;
    // ZIP_CHECKCONS adds consistency checks, so a damaged archive gives no names either.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return names;
    // The names keep the order of the archive, so a comparison with a list checks the order as
    // well.
    for (zip_int64_t k = 0; k < zip_get_num_entries(archive, 0); ++k)
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(k), 0));
    // zip_discard closes the archive without writing anything to it.
    zip_discard(archive);
    return names;
}

// The tags of the notes in an Anki package, each once.
QSet<QString> noteTags(const QString& path)
{
    QSet<QString> tags;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return tags;
    QByteArray collection;
    // Without this entry the collection stays empty, the query below finds no table, and the set
    // returned is empty.
    if (zip_file_t* file = zip_fopen(archive, "collection.anki2", 0)) {
        char buffer[65536];
        zip_int64_t n;
        // zip_fread gives 0 at the end and -1 on an error; both end the loop.
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0)
            collection.append(buffer, qsizetype(n));
        zip_fclose(file);
    }
    zip_discard(archive);
    // SQLite opens a file, not bytes in memory, so the collection is unpacked into a directory
    // that is removed on return.
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("collection.anki2")));
    if (!out.open(QIODevice::WriteOnly) || out.write(collection) != collection.size())
        return tags;
    // Closing flushes the bytes to disk before SQLite opens the file.
    out.close();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("read"));
        db.setDatabaseName(out.fileName());
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("SELECT tags FROM notes"));
            // Anki pads the tags with spaces, hence the trimming. The tags of a note stay one
            // string: a note with two would add a single entry holding both.
            while (query.next())
                tags.insert(query.value(0).toString().trimmed());
        }
    }
    // Done after the block above, when the query and the connection object are gone; the name can
    // then be used again by the next call.
    QSqlDatabase::removeDatabase(QStringLiteral("read"));
    return tags;
}

} // namespace

// ファイル → Anki に書き出す, Parley に書き出す and Parley から読み込む in the whole program.
class TestPhoneExports : public QObject {
    Q_OBJECT

private slots:
    void ankiPackageOfEveryVerb();
    void ankiPackageOfTheTensesChosen_data();
    void ankiPackageOfTheTensesChosen();
    void tenseDialogGivesTheBoxesChecked();
    void parleyFileAppendsItsVerbs();
    void parleyOutAndBackAsksToOverwrite_data();
    void parleyOutAndBackAsksToOverwrite();
    void parleyImportOfABadFileWritesNothing_data();
    void parleyImportOfABadFileWritesNothing();
};

void TestPhoneExports::ankiPackageOfEveryVerb()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QString path = p.path(QStringLiteral("verbi.apkg"));
    chooseFile(p, path);
    // Every verb, not the card alone.
    p.boxes.threeWayAnswers.push_back(MessageBoxes::Answer::Yes);
    trigger(*p.frame, QStringLiteral("mnuFA"));
    QCOMPARE(p.boxes.shown, QStringList{Messages::pdfWhichCards()});
    // Exactly these two entries, in this order.
    QCOMPARE(zipEntries(path), (QStringList{QStringLiteral("collection.anki2"), QStringLiteral("media")}));
    QCOMPARE(statusText(p), Messages::ankiExported(3));
    // The export must leave the verb file as it was, byte for byte.
    QCOMPARE(p.fileBytes(), threeVerbs());
}

void TestPhoneExports::ankiPackageOfTheTensesChosen_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("two tenses") << false;
    QTest::newRow("cancelled") << true;
}

// The dialog of the tenses: the package holds the tenses chosen alone, and キャンセル writes nothing.
void TestPhoneExports::ankiPackageOfTheTensesChosen()
{
    QFETCH(bool, cancel);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QString path = p.path(QStringLiteral("verbi.apkg"));
    chooseFile(p, path);
    QList<int> offered;
    // Takes the place of the chooser from chooseFile, noting the tenses it is offered. It refers
    // to locals of this test, so it may be called only while the test runs.
    exports(p)->setTenseChooser([&](const QList<int>& checked) -> std::optional<QList<int>> {
        offered = checked;
        if (cancel)
            return std::nullopt;
        return QList<int>{int(VerbRecord::Tense::IndicativePresent), int(VerbRecord::Tense::Imperative)};
    });
    p.boxes.threeWayAnswers.push_back(MessageBoxes::Answer::Yes);
    trigger(*p.frame, QStringLiteral("mnuFA"));
    // With no earlier choice, the first export offers all the tenses checked.
    QCOMPARE(offered.size(), VerbRecord::TenseCount);
    if (cancel) {
        QVERIFY(!QFile::exists(path));
        return;
    }
    QCOMPARE(noteTags(path), (QSet<QString>{QStringLiteral("indicativo_presente"), QStringLiteral("imperativo")}));
    // The next export checks the last choice.
    p.boxes.threeWayAnswers.push_back(MessageBoxes::Answer::Yes);
    // The chooser overwrites offered on this second run, so the comparison sees what this export
    // was given: the pair returned the first time.
    trigger(*p.frame, QStringLiteral("mnuFA"));
    QCOMPARE(offered, (QList<int>{int(VerbRecord::Tense::IndicativePresent), int(VerbRecord::Tense::Imperative)}));
}

// The dialog checks the tenses it is given, has OK wait for a check, and gives the boxes checked in order.
void TestPhoneExports::tenseDialogGivesTheBoxesChecked()
{
    QList<bool> shownChecked;
    // Starts as true so that the test fails if the timer's function never reaches the OK button.
    bool okWithNone = true;
    // choose() blocks until its dialog closes, so the steps of the user are queued beforehand and
    // run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        // The boxes are taken in the order they were created, and the checks below rely on that
        // position being the tense's number.
        const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        for (QCheckBox* box : boxes) {
            shownChecked << box->isChecked();
            box->setChecked(false);
        }
        okWithNone = ok->isEnabled();
        // Box 6 is checked before box 2, yet the result expected is 2, 6: the order comes from the
        // boxes, not from the clicks.
        boxes.at(6)->setChecked(true);
        boxes.at(2)->setChecked(true);
        ok->click();
    });
    // The first and the last of the eight tenses, so that both ends of the row of boxes are
    // checked.
    const std::optional<QList<int>> chosen = TenseChoiceDialog::choose(nullptr, {0, 7});
    QCOMPARE(shownChecked, (QList<bool>{true, false, false, false, false, false, false, true}));
    QVERIFY(!okWithNone);
    QCOMPARE(chosen, std::optional<QList<int>>(QList<int>{2, 6}));
}

void TestPhoneExports::parleyFileAppendsItsVerbs()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    chooseFile(p, QStringLiteral(QUINDARA_TEST_DATA "/kvtml/parley-verbs.kvtml"));
    p.boxes.answers.push_back(true);
    trigger(*p.frame, QStringLiteral("mnuFR"));
    QCOMPARE(p.boxes.shown, QStringList{QStringLiteral("2 件を読み込みます。")});
    QCOMPARE(p.controller().recordCount(), qint16(5));
    // A record takes 1060 bytes, so the new ones begin at 3 * 1060 = 3180, after the three already
    // there.
    const QByteArray added = p.fileBytes().mid(3 * 1060);
    QCOMPARE(added.size(), 2 * 1060);
    // A record's text fields are 20 bytes each, padded with spaces: the infinitive at 0, the
    // auxiliary at 60 and the first present form at 100.
    QCOMPARE(added.left(20), QByteArray("mangiare").leftJustified(20));
    QCOMPARE(added.mid(3 * 20, 20), QByteArray("avere").leftJustified(20));
    QCOMPARE(added.mid(5 * 20, 20), QByteArray("mangio").leftJustified(20));
    // The second new record starts 1060 bytes on, which shows that the verbs keep the order of the
    // file.
    QCOMPARE(added.mid(1060, 20), QByteArray("andare").leftJustified(20));
    QCOMPARE(statusText(p), Messages::csvImported(2));
}

void TestPhoneExports::parleyOutAndBackAsksToOverwrite_data()
{
    // The answer travels as an int and is turned back into MessageBoxes::Answer when the question
    // is put.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("overwritten");
    QTest::newRow("はい") << int(MessageBoxes::Answer::Yes) << true;
    QTest::newRow("キャンセル") << int(MessageBoxes::Answer::Cancel) << false;
}

void TestPhoneExports::parleyOutAndBackAsksToOverwrite()
{
    QFETCH(int, answer);
    QFETCH(bool, overwritten);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QString path = p.path(QStringLiteral("verbi.kvtml"));
    chooseFile(p, path);
    trigger(*p.frame, QStringLiteral("mnuFL"));
    QCOMPARE(statusText(p), Messages::kvtmlExported(3));
    // Two of credere's forms corrected in Parley.
    QByteArray kvtml = readFile(path);
    // QByteArray::replace does nothing when the text is absent, so both forms are checked for
    // first.
    QVERIFY(kvtml.contains("<text>cred-0</text>") && kvtml.contains("<text>cred-1</text>"));
    kvtml.replace("<text>cred-0</text>", "<text>credo</text>").replace("<text>cred-1</text>", "<text>credi</text>");
    QVERIFY(writeFile(path, kvtml));
    const QByteArray before = p.fileBytes();
    QStringList changes;
    QString question;
    // Stands in for the dialog that lists the changes: it keeps the list and the question for the
    // checks below, and gives the row's answer.
    commands(p)->setChangesAsker([&](const QStringList& listed, const QString& asked) {
        changes = listed;
        question = asked;
        return MessageBoxes::Answer(answer);
    });
    trigger(*p.frame, QStringLiteral("mnuFR"));
    // The question names no CSV file and no encoding.
    QCOMPARE(question, QStringLiteral("1 件の活用形で 2 か所が変わります。上書きしますか？"));
    // Each change names the verb, the tense and the person, then the old form and the new.
    QCOMPARE(changes, (QStringList{QStringLiteral("credere — 直説法（現在） 1: cred-0 → credo"),
                                   QStringLiteral("credere — 直説法（現在） 2: cred-1 → credi")}));
    // Credere is the second record, so its first present form is at 1060 + 100 = 1160, and the 40
    // bytes replaced there hold two forms. After キャンセル the file must equal the one before the
    // import.
    QByteArray expected = before;
    if (overwritten)
        expected.replace(1060 + 5 * 20, 40,
                         QByteArray("credo").leftJustified(20) + QByteArray("credi").leftJustified(20));
    QCOMPARE(p.fileBytes(), expected);
}

void TestPhoneExports::parleyImportOfABadFileWritesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // Fails in the XML parser, whose own message follows the line number.
    QTest::newRow("not XML") << QByteArray("parlare;parlato\n")
                             << QStringLiteral("XML として読めません（1 行目）: Start tag expected.");
    // Well-formed XML, so it passes the parser and is turned down for its version.
    QTest::newRow("another KVTML version")
        << QByteArray("<?xml version=\"1.0\"?>\n<kvtml version=\"1.0\"><e><o>amare</o></e></kvtml>\n")
        << QStringLiteral("KVTML 2.0 のファイルではありません（version 1.0）。");
}

void TestPhoneExports::parleyImportOfABadFileWritesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    const QString path = p.path(QStringLiteral("verbi.kvtml"));
    QVERIFY(writeFile(path, bytes));
    chooseFile(p, path);
    trigger(*p.frame, QStringLiteral("mnuFR"));
    // The reason is the only thing shown, with no question about importing; the verb file and the
    // table then have to be unchanged.
    QCOMPARE(p.boxes.shown, QStringList{Messages::kvtmlCannotRead().arg(reason)});
    QCOMPARE(p.fileBytes(), threeVerbs());
    QCOMPARE(p.table().rowCount(), 5);
}

// The class is declared in a .cpp file, so the moc output included below is needed for its
// Q_OBJECT code to be linked.
QTEST_MAIN(TestPhoneExports)
#include "tst_phoneexports.moc"
