// SPDX-License-Identifier: GPL-2.0-or-later
#include "driverrun.h"
#include "programrun.h"

#include "cardwindow.h"
#include "itemcatalogue.h"
#include "practice.h"
#include "tablewindow.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <optional>
#include <unistd.h>

namespace {

// Runs the program against a data file that may not grow, may not be fully rewritten or lies in a
// folder closed to the user, and checks that a failed save keeps both the stored bytes and the
// typed text. Most tests hand steps to runProgramWith(), which gives each the main frame, while
// ScriptedMessageBoxes supplies the answers and collects the messages. The steps share these boxes
// by reference, and in one test a size limit that the first step sets and the second lifts. The
// folder test drives a separate process, and the last test follows practice answers from one run
// into the next.
enum class Origin { NextAnsweredYes, AddCommand };
// The commands that must save the card before they go on. The two Exit actions end the program
// once the save succeeds, so no step can follow them.
enum class Action { Next, AddButton, AddMenu, CloseButton, CloseBox, ExitButton, ExitMenu };

// Both the failing attempt and its repeat go through here, so they take the same path into the
// program. A failed check in this function returns from act() only, not from the step that called
// it.
void act(MainWindow& frame, Action action)
{
    switch (action) {
    case Action::Next:
        click(*frame.card(), QStringLiteral("cmdSelectCard_2"));
        break;
    case Action::AddButton:
        click(frame, QStringLiteral("cmdSelectForm_2"));
        break;
    case Action::AddMenu:
        trigger(frame, QStringLiteral("mnuIC"));
        break;
    case Action::CloseButton:
        click(*frame.card(), QStringLiteral("cmdSelectCard_5"));
        break;
    case Action::CloseBox:
        // The close must be refused in both attempts: after a failed save the card stays as it is,
        // and after a successful one it is minimised.
        QVERIFY(!frame.card()->close());
        break;
    case Action::ExitButton:
        click(frame, QStringLiteral("cmdSelectForm_3"));
        break;
    case Action::ExitMenu:
        trigger(frame, QStringLiteral("mnuFX"));
        break;
    }
}

// What the user types on the new record 4: longer than a field, Japanese from the input method, the last field.
const QString Long = QStringLiteral("parlerebbero volentieri");
const QString Japanese = QStringLiteral("話す");

QStringList typedCard()
{
    // One entry for each of the card's 53 fields; the entries left empty are not typed.
    QStringList texts(53);
    texts[0] = Long;
    texts[3] = Japanese;
    texts[4] = QStringLiteral("parlando");
    texts[52] = QStringLiteral("fine");
    return texts;
}

// The 1060 bytes record 4 must have in the file, 53 fields of 20 bytes. Long has 23 characters and
// is cut to 20, so "volentieri" ends as "volenti".
QByteArray typedRecord()
{
    QByteArray bytes = asciiField("parlerebbero volenti") + asciiField("") + asciiField("") +
                       QByteArray::fromHex("986282b7").leftJustified(20, ' ') + asciiField("parlando");
    // Fields 5 to 51 are empty: the 5 before, these 47 and the last one make 53.
    for (int k = 5; k < 52; ++k)
        bytes += asciiField("");
    return bytes + asciiField("fine");
}

// The table's row for record 4 after the save: the record number, then fields 0 to 4 at their
// stored width, so Long appears cut and not as typed.
QStringList typedRow()
{
    const QString spaces(20, QLatin1Char(' '));
    return {QStringLiteral(" 4"),
            QStringLiteral("parlerebbero volenti"),
            spaces,
            spaces,
            Japanese + QString(18, QLatin1Char(' ')),
            QStringLiteral("parlando").leftJustified(20)};
}

// The working directory of one test: three stored records, made current for as long as it lives.
class ThreeRecordFolder {
public:
    // Members are initialised in the order of their declaration, and m_dir comes first because
    // m_here and path are made from it. Destruction runs the other way, so m_here ends before the
    // folder is removed.
    ThreeRecordFolder() : path(m_dir.filePath(RecordController::DataFileName)), three(asciiRecords(3))
    {
        m_valid = m_dir.isValid() && writeFile(path, three);
    }
    bool isValid() const { return m_valid; }

private:
    QTemporaryDir m_dir;
    const WorkingDirectory m_here{m_dir.path()};

public:
    const QString path;
    // The bytes the file starts with, 3 * 1060 = 3180, kept to compare with what a failed save
    // leaves.
    const QByteArray three;

private:
    bool m_valid = false;
};

} // namespace

// The test data tables carry these enums in a QVariant, which needs them declared as metatypes;
// the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Origin)
Q_DECLARE_METATYPE(Action)

class TestWriteFaults : public QObject {
    Q_OBJECT

private slots:
    void failedWriteStopsTheCommand_data();
    void failedWriteStopsTheCommand();
    void failedRewriteLeavesTheRecordAsItWas_data();
    void failedRewriteLeavesTheRecordAsItWas();
    void savesWhereverTheFileMayBeWritten_data();
    void savesWhereverTheFileMayBeWritten();
    void practiceAnswersLeftAtTheEnd_data();
    void practiceAnswersLeftAtTheEnd();
};

void TestWriteFaults::failedWriteStopsTheCommand_data()
{
    QTest::addColumn<Origin>("origin");
    QTest::addColumn<Action>("action");
    // How far the file may grow: not at all, or half a record, which the failed write must not leave behind.
    QTest::addColumn<int>("room");

    QTest::newRow("> on a record added by > answered Yes") << Origin::NextAnsweredYes << Action::Next << 0;
    QTest::newRow("> on a record added by 活用形登録") << Origin::AddCommand << Action::Next << 0;
    // 530 is half of a record's 1060 bytes, so the limit becomes 3180 + 530 = 3710 and part of
    // record 4 could reach the file before the write fails.
    QTest::newRow("> with room for half a record") << Origin::NextAnsweredYes << Action::Next << 530;
    QTest::newRow("活用形登録 button") << Origin::NextAnsweredYes << Action::AddButton << 0;
    QTest::newRow("活用形登録 menu") << Origin::AddCommand << Action::AddMenu << 0;
    QTest::newRow("閉じる") << Origin::NextAnsweredYes << Action::CloseButton << 0;
    QTest::newRow("card close box") << Origin::NextAnsweredYes << Action::CloseBox << 0;
    QTest::newRow("終了 button") << Origin::NextAnsweredYes << Action::ExitButton << 0;
    QTest::newRow("終了 menu") << Origin::AddCommand << Action::ExitMenu << 0;
    QTest::newRow("終了 with room for half a record") << Origin::AddCommand << Action::ExitButton << 530;
}

void TestWriteFaults::failedWriteStopsTheCommand()
{
    QFETCH(Origin, origin);
    QFETCH(Action, action);
    QFETCH(int, room);
    // A successful exit ends the program within the second step, so the third step runs only for
    // the other actions.
    const bool exits = action == Action::ExitButton || action == Action::ExitMenu;

    const ThreeRecordFolder folder;
    QVERIFY(folder.isValid());
    const QString& path = folder.path;
    const QByteArray& three = folder.three;

    ScriptedMessageBoxes boxes;
    // Held outside the steps because it spans two of them. If a check fails before the second step
    // lifts it, leaving this function still destroys it.
    std::optional<FileSizeLimit> limit;
    const std::vector<Step> steps = {
        [&](MainWindow& frame) {
            // Record 4, new, with typed text, the card on screen.
            click(frame, QStringLiteral("cmdSelectForm_1"));
            recordScroll(frame)->setValue(3);
            if (origin == Origin::NextAnsweredYes) {
                // Record 3 is the last one, so > asks before it adds another, and this Yes leads
                // to record 4. The command in the other branch adds it without a question.
                boxes.answers = {true};
                click(*frame.card(), QStringLiteral("cmdSelectCard_2"));
            } else {
                click(frame, QStringLiteral("cmdSelectForm_2"));
            }
            QCOMPARE(recordLabel(frame)->text(), QStringLiteral("4"));
            const QStringList typed = typedCard();
            for (int k = 0; k < 53; ++k) {
                if (!typed[k].isEmpty())
                    typeInto(frame.card()->field(k), typed[k]);
            }
            // The card holds all 23 characters of Long; the cut to 20 shows only in what is
            // stored.
            QCOMPARE(cardTexts(frame), typed);
            // Adding record 4 and typing into it has written nothing yet, so the command below
            // makes the first write.
            QCOMPARE(readFile(path), three);

            boxes.shown.clear();
            // Were the question asked after all, Yes would add a record.
            boxes.answers = {true};
            // The limit starts from the file's present length: with room 0 even the first byte of
            // record 4 is refused.
            limit.emplace(three.size() + room);
            QVERIFY(limit->ok());
            act(frame, action);
        },
        [&](MainWindow& frame) {
            // Exactly one message is allowed. Had the command gone on to its question about a new
            // record, that question would stand in the list too.
            QCOMPARE(boxes.shown, QStringList{cannotWriteMessage(systemReason(EFBIG))});
            // The texts must still be the typed ones, uncut, so that the user loses nothing and
            // can try again.
            QCOMPARE(cardTexts(frame), typedCard());
            QCOMPARE(recordLabel(frame)->text(), QStringLiteral("4"));
            QCOMPARE(recordScroll(frame)->value(), 4);
            QCOMPARE(recordScroll(frame)->maximum(), 4);
            QCOMPARE(frame.controller().currentRecord(), 4);
            // The controller goes on counting the unsaved record 4 while the file holds three.
            QCOMPARE(frame.controller().recordCount(), 4);
            // Six rows are row 0, records 1 to 4 and the row offering a new entry. Record 4's row
            // stays blank until its save succeeds.
            QCOMPARE(frame.table()->rowCount(), 6);
            QCOMPARE(gridRow(*frame.table(), 4), QStringList(6));
            QCOMPARE(gridRow(*frame.table(), 5), (QStringList{"", "[新規登録]", "", "", "", ""}));
            QVERIFY(!frame.card()->isMinimized());
            QVERIFY(frame.isVisible());
            QVERIFY(frame.records().isOpen());
            QCOMPARE(readFile(path), three);

            // The same command once the file may grow again.
            limit.reset();
            boxes.shown.clear();
            act(frame, action);
            // Compared within this step, since an exit leaves no later one. The new record must
            // follow the third directly, with no remains of the failed write in between.
            QCOMPARE(readFile(path), three + typedRecord());
        },
        [&](MainWindow& frame) {
            QCOMPARE(gridRow(*frame.table(), 4), typedRow());
            switch (action) {
            case Action::Next:
                // The Yes set in the first step answers this question, which comes only once the
                // save has succeeded, and a blank record 5 opens.
                QCOMPARE(boxes.shown, QStringList{QStringLiteral("新しく活用表を追加します")});
                QCOMPARE(recordLabel(frame)->text(), QStringLiteral("5"));
                QCOMPARE(cardTexts(frame), QStringList(53));
                break;
            case Action::AddButton:
            case Action::AddMenu:
                QCOMPARE(boxes.shown, QStringList());
                QCOMPARE(recordLabel(frame)->text(), QStringLiteral("5"));
                QCOMPARE(cardTexts(frame), QStringList(53));
                break;
            case Action::CloseButton:
            case Action::CloseBox:
                QVERIFY(frame.card()->isMinimized());
                QCOMPARE(recordLabel(frame)->text(), QStringLiteral("4"));
                break;
            default:
                QFAIL("the program should have ended");
            }
        },
    };

    const ProgramRun run = runProgramWith(boxes, steps);
    QCOMPARE(run.stepsRun, exits ? 2 : 3);
    QCOMPARE(run.status, 0);
    // The blank record 5 that > and 活用形登録 open is not written when the program ends, so the file
    // has grown by one record whatever the action.
    QCOMPARE(readFile(path), three + typedRecord());
}

void TestWriteFaults::failedRewriteLeavesTheRecordAsItWas_data()
{
    // How many bytes of record 3 the limit lets through before the write fails.
    QTest::addColumn<int>("through");
    // Record 3 fills bytes 2120 to 3179, so the three limits are 2121, 2650 and 3179, the last one
    // byte short of the whole file.
    QTest::newRow("one byte") << 1;
    QTest::newRow("half the record") << 530;
    QTest::newRow("all but one byte") << 1059;
}

void TestWriteFaults::failedRewriteLeavesTheRecordAsItWas()
{
    QFETCH(int, through);
    const ThreeRecordFolder folder;
    QVERIFY(folder.isValid());
    const QString& path = folder.path;
    const QByteArray& three = folder.three;

    ScriptedMessageBoxes boxes;
    const std::vector<Step> steps = {
        [&](MainWindow& frame) {
            click(frame, QStringLiteral("cmdSelectForm_1"));
            recordScroll(frame)->setValue(3);
            // The first and the last field both change, so a partial write would show: a single
            // byte let through would turn "r3 f0" into "n3 f0".
            typeInto(frame.card()->field(0), QStringLiteral("nuovo"));
            typeInto(frame.card()->field(52), QStringLiteral("fine"));
            {
                // Only a limit below the file's length can stop a write inside a stored record.
                const FileSizeLimit limit(2 * 1060 + through);
                QVERIFY(limit.ok());
                click(*frame.card(), QStringLiteral("cmdSelectCard_0"));
            }
            QCOMPARE(boxes.shown, QStringList{cannotWriteMessage(systemReason(EFBIG))});
            QCOMPARE(recordLabel(frame)->text(), QStringLiteral("3"));
            // The card keeps the new text for another try, while the table goes on showing what is
            // stored.
            QCOMPARE(frame.card()->field(0)->text(), QStringLiteral("nuovo"));
            QCOMPARE(frame.table()->cellText(3, 1), QStringLiteral("r3 f0").leftJustified(20));
            QCOMPARE(readFile(path), three);
        },
    };
    const ProgramRun run = runProgramWith(boxes, steps);
    QCOMPARE(run.stepsRun, 1);
    // The frame's close saves nothing: what the failed save left is what stays.
    QCOMPARE(readFile(path), three);
}

void TestWriteFaults::savesWhereverTheFileMayBeWritten_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::newRow("file and folder the user may write") << true;
    QTest::newRow("a file the user may write in a folder he may not") << false;
}

// The right to write the file must be enough for saving. A save that had to create a second file
// beside it would fail in the row where the folder is closed.
void TestWriteFaults::savesWhereverTheFileMayBeWritten()
{
    QFETCH(bool, folderWritable);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(RecordController::DataFileName);
    const QByteArray three = asciiRecords(3);
    QVERIFY(writeFile(path, three));

    const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    const QFile::Permissions folderBefore = QFile::permissions(dir.path());
    // Declared after dir, so it runs before dir's destructor, which needs a writable folder to
    // delete the file. It also covers the early returns of the checks and of QSKIP.
    const auto back = qScopeGuard([&] { QFile::setPermissions(dir.path(), folderBefore); });
    // The file goes to owner 65534 in both rows, the folder only in the first. The folder's mode
    // is the same each time, so ownership alone decides whether the owner's write bit helps the
    // driver.
    if (asNobody()) {
        QVERIFY(::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0);
        if (folderWritable)
            QVERIFY(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534) == 0);
        QVERIFY(QFile::setPermissions(dir.path(), readable | enterable | QFile::WriteOwner));
    } else if (!folderWritable) {
        // Here the folder keeps its owner, so it is closed by leaving out the owner's write bit.
        QVERIFY(QFile::setPermissions(dir.path(), readable | enterable));
    }

    const std::unique_ptr<QProcess> driver = startDriver(dir.path(), QStringLiteral(PROGRAM_DRIVER), {}, true);
    if (!waitForReport(*driver, [](const DriverReport& r) { return r.windows.contains("mdiMain"); })) {
        // A driver that could not be run at all skips the test; one that ran without showing its
        // main window fails it.
        const Outcome outcome = finish(*driver);
        if (!outcome.ran)
            QSKIP(qPrintable(QStringLiteral("the driver could not be run as nobody: ") + outcome.whyNot));
        QFAIL(qPrintable(QStringLiteral("the program did not start: ") + outcome.messages.join(QLatin1Char('|'))));
    }
    // 終了 saves the card, record 1, with the typed infinitive, and ends the program.
    driver->write("type 0 cantare\nexit\n");
    // Either the program ends, or it shows why it cannot.
    waitForReport(*driver, [](const DriverReport& r) { return !r.messages.isEmpty(); });
    // waitForFinished() also returns false for a process that has already ended, so the state is
    // asked as well. The answer is taken before finish() deals with the process.
    const bool ended = driver->waitForFinished(1000) || driver->state() == QProcess::NotRunning;
    const Outcome outcome = finish(*driver);

    QCOMPARE(outcome.messages, QStringList());
    QVERIFY(ended);
    QCOMPARE(outcome.status, 0);
    // Only the 20 bytes of record 1's first field change; the other 3160 stay as they were.
    QCOMPARE(readFile(path), asciiField("cantare") + three.mid(20));
    // Hidden entries count too, so a temporary or backup file left beside the data file would fail
    // the test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{RecordController::DataFileName});
}

void TestWriteFaults::practiceAnswersLeftAtTheEnd_data()
{
    QTest::addColumn<bool>("attended");
    QTest::newRow("終了") << true;
    QTest::newRow("a signal to end") << false;
}

// Two runs share one folder: the first ends with answers it could not record, and the second must
// bring them into the record.
void TestWriteFaults::practiceAnswersLeftAtTheEnd()
{
    QFETCH(bool, attended);
    const ThreeRecordFolder folder;
    QVERIFY(folder.isValid());
    const QString pending = PracticeStore::pathBeside(folder.path) + QStringLiteral("-pending");

    ScriptedMessageBoxes boxes;
    const std::vector<Step> ending = {
        [&](MainWindow& frame) {
            Practice& practice = frame.practice();
            QVERIFY(practice.ensureOpen());
            // Three verbs' presents answered while the record could not take them, and it stays so to the end.
            for (int r = 1; r <= 3; ++r) {
                PracticeStore::GroupAnswer answer;
                answer.group = {r, 0};
                answer.day = practice.today();
                for (const int item : ItemCatalogue::items(0)) {
                    answer.answers << PracticeStore::LoggedAnswer{item, QStringLiteral("x"), QStringLiteral("x"),
                                                                  FsrsScheduler::Grade::Good};
                    answer.states << PracticeStore::FormState{
                        item, QStringLiteral("x"), {2.5, 5.0}, practice.today(), practice.today() + 1, 1, 0};
                }
                // One entry for each verb, holding all the items of group 0. The closing message
                // counts these three entries, not the single forms.
                practice.keepUnwritten({answer});
            }
            // With the store closed the record cannot take the answers at the end, so they have to
            // go to the pending file.
            practice.store().close();
            boxes.shown.clear();
            // Both ways must keep the answers and end with status 1; only the attended one shows a
            // message.
            if (attended)
                frame.selectForm(MainWindow::FormCommand::Exit);
            else
                frame.endUnattended();
        },
    };
    const ProgramRun ended = runProgramWith(boxes, ending);
    QCOMPARE(ended.stepsRun, 1);
    QCOMPARE(ended.status, 1);
    QCOMPARE(boxes.shown,
             attended ? QStringList{QStringLiteral("練習の答え 3 件を記録できませんでした。")} : QStringList());
    QVERIFY(QFileInfo::exists(pending));

    // The next start writes them into the record.
    int states = -1;
    // states begins at -1, a size no list has, so a run whose step stops early fails the
    // comparison after it.
    const std::vector<Step> next = {
        [&](MainWindow& frame) {
            QVERIFY(frame.practice().isOpen());
            // The pending file must be gone by the first step, which means its answers are taken
            // in while the program starts.
            QVERIFY(!QFileInfo::exists(pending));
            QList<PracticeStore::FormState> read;
            // Record 2 is the middle of the three entries, so taking in only the first or only the
            // last would fail here.
            QVERIFY(frame.practice().store().states({2, 0}, &read));
            states = int(read.size());
        },
    };
    boxes.shown.clear();
    const ProgramRun again = runProgramWith(boxes, next);
    QCOMPARE(again.status, 0);
    QCOMPARE(boxes.shown, QStringList());
    QCOMPARE(states, int(ItemCatalogue::items(0).size()));
    QVERIFY(!QFileInfo::exists(pending));
}

QTEST_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
