// SPDX-License-Identifier: GPL-2.0-or-later
#include "driverrun.h"
#include "faultfixture.h"
#include "programrun.h"

#include "datafile.h"
#include "editrecovery.h"
#include "filesizelimit.h"
#include "messages.h"
#include "qtmessageboxes.h"
#include "recordcontroller.h"
#include "scriptedmessageboxes.h"
#include "testsupport.h"

#include <QMessageBox>
#include <QSessionManager>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <sys/stat.h>

namespace {

const QString Journal = QStringLiteral("morvane.dat-journal");
const QString CardFile = QStringLiteral("morvane.dat-card");

// Three records, record 1's infinitive "cantare" as a save of the edited card writes it.
QByteArray savedEdit()
{
    QByteArray bytes = asciiRecords(3);
    // Overwrites bytes 0 to 19, the first field of record 1, and leaves records 2 and 3 as
    // asciiRecords made them, so a comparison also catches a save that touches a neighbour.
    bytes.replace(0, 20, asciiField("cantare"));
    return bytes;
}

// Sends the driver its commands and waits until each has run.
bool tell(QProcess& driver, const QByteArray& command)
{
    driver.write(command + '\n');
    // Peeking leaves the output in the buffer, so a test can still parse the whole report at the
    // end. With one command already done, before is 1 and the wait lasts until the report lists
    // two.
    const int before = int(DriverReport::parse(driver.peek(1 << 20)).done.size());
    return waitForReport(driver, [before](const DriverReport& r) { return r.done.size() > before; });
}

} // namespace

// Checks that a signal or a logout request ends the program in order, with typed edits saved and
// no question left waiting. Some tests start the driver as a child process, signal it from outside
// and judge its exit code and output; others run the program inside the test process, where steps
// or a timer act while its event loop runs. Each test works in its own temporary folder and
// afterwards compares the files there byte for byte.
class TestEndSignals : public QObject {
    Q_OBJECT

private slots:
    void signalSavesAndEnds_data();
    void signalSavesAndEnds();
    void failedSaveOnASignalEndsWithAnError();
    void logoutSavesAndEnds();
    void signalWhileAQuestionIsOpen();
    void signalWhileTheStartAsks_data();
    void signalWhileTheStartAsks();
};

void TestEndSignals::signalSavesAndEnds_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("edited");
    QTest::newRow("SIGTERM, card edited") << SIGTERM << true;
    // With nothing typed, the data file must come out exactly as it was written.
    QTest::newRow("SIGTERM, nothing typed") << SIGTERM << false;
    QTest::newRow("SIGHUP, card edited") << SIGHUP << true;
}

void TestEndSignals::signalSavesAndEnds()
{
    QFETCH(int, signal);
    QFETCH(bool, edited);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(RecordController::DataFileName), asciiRecords(3)));
    const auto driver = startDriver(dir.path(), QStringLiteral(PROGRAM_DRIVER));
    // The signal has to meet a running main window; sent earlier, it would test the start instead.
    QVERIFY(waitForReport(*driver, [](const DriverReport& r) { return r.windows.contains("mdiMain"); }));
    if (edited)
        QVERIFY(tell(*driver, "type 0 cantare"));
    // While it runs the journal stands beside the file.
    QVERIFY(QFile::exists(dir.filePath(Journal)));

    ::kill(pid_t(driver->processId()), signal);
    QVERIFY(driver->waitForFinished(30000));
    // A signal left to its default action would kill the process and give CrashExit, so NormalExit
    // shows that the program handled it.
    QCOMPARE(driver->exitStatus(), QProcess::NormalExit);
    QCOMPARE(driver->exitCode(), 0);
    const DriverReport report = DriverReport::parse(driver->readAllStandardOutput());
    QCOMPARE(report.messages, QStringList());
    QCOMPARE(readFile(dir.filePath(RecordController::DataFileName)), edited ? savedEdit() : asciiRecords(3));
    // This tells something only because the journal was seen before the signal.
    QVERIFY(!QFile::exists(dir.filePath(Journal)));
    DataFile again;
    QVERIFY2(again.open(dir.filePath(RecordController::DataFileName)), qPrintable(again.errorString()));
}

void TestEndSignals::failedSaveOnASignalEndsWithAnError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(RecordController::DataFileName);
    QVERIFY(writeFile(path, asciiRecords(3)));
    std::unique_ptr<QProcess> driver;
    {
        // The driver inherits the limit: a new record past the file's end cannot be written.
        const FileSizeLimit limit(3 * VerbRecord::RecordLength);
        QVERIFY(limit.ok());
        driver = startDriver(dir.path(), QStringLiteral(PROGRAM_DRIVER));
        // The block may end only once the child exists with the limit in force.
        QVERIFY(driver->waitForStarted());
    }
    QVERIFY(waitForReport(*driver, [](const DriverReport& r) { return r.windows.contains("mdiMain"); }));
    QVERIFY(tell(*driver, "add"));
    QVERIFY(tell(*driver, "type 0 nuovo"));

    ::kill(pid_t(driver->processId()), SIGTERM);
    QVERIFY(driver->waitForFinished(30000));
    QCOMPARE(driver->exitStatus(), QProcess::NormalExit);
    QCOMPARE(driver->exitCode(), 1);
    // Nobody was there to answer a message box; the reason goes to standard error.
    QCOMPARE(DriverReport::parse(driver->readAllStandardOutput()).messages, QStringList());
    QVERIFY(QString::fromLocal8Bit(driver->readAllStandardError()).contains(cannotWriteMessage(systemReason(EFBIG))));
    // The failed save must leave no part of a fourth record behind.
    QCOMPARE(readFile(path), asciiRecords(3));
}

void TestEndSignals::logoutSavesAndEnds()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(RecordController::DataFileName), asciiRecords(3)));
    // The program runs in this process, and the relative file names below are resolved against
    // this folder too.
    const WorkingDirectory here(dir.path());
    ScriptedMessageBoxes boxes;
    const std::vector<Step> steps = {
        [](MainWindow& frame) { typeInto(frame.card()->field(0), QStringLiteral("cantare")); },
        [](MainWindow&) {
            // What the session manager asks of every program before a logout or a shutdown.
            auto* manager = qApp->findChild<QSessionManager*>();
            QVERIFY(manager);
            emit qApp->commitDataRequest(*manager);
        },
    };
    const ProgramRun run = runProgramWith(boxes, steps);
    // A QVERIFY that fails inside a step returns from that lambda only, so the count is checked
    // here.
    QCOMPARE(run.stepsRun, 2);
    QCOMPARE(run.status, 0);
    QCOMPARE(boxes.shown, QStringList());
    QCOMPARE(readFile(RecordController::DataFileName), savedEdit());
    QVERIFY(!QFile::exists(Journal));
}

void TestEndSignals::signalWhileAQuestionIsOpen()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(RecordController::DataFileName), asciiRecords(3)));
    const WorkingDirectory here(dir.path());
    // The real message boxes: "変更を保存しますか？" is on the screen when SIGTERM comes.
    QtMessageBoxes boxes;
    bool asked = false;
    const std::vector<Step> steps = {
        [&](MainWindow& frame) {
            typeInto(frame.card()->field(0), QStringLiteral("cantare"));
            // Queued before selectForm, which blocks in the question's own event loop; the timer
            // fires there, while the box is open.
            QTimer::singleShot(0, [&asked] {
                asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
                std::raise(SIGTERM);
            });
            frame.selectForm(MainWindow::FormCommand::ShowCard);
            // The question went as with Escape: the card was not read again.
            QCOMPARE(frame.card()->field(0)->text(), QStringLiteral("cantare"));
            // The program goes on ending after the question has closed, so this lets events run
            // until the records are closed.
            QTRY_VERIFY(!frame.records().isOpen());
        },
    };
    const ProgramRun run = runProgramWith(boxes, steps);
    // Without this the test could pass although no question was ever open.
    QVERIFY(asked);
    QCOMPARE(run.status, 0);
    QCOMPARE(readFile(RecordController::DataFileName), savedEdit());
    QVERIFY(!QFile::exists(Journal));
}

void TestEndSignals::signalWhileTheStartAsks_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("edits");
    QTest::addColumn<QString>("asked");

    RecoveryFile::Edits typed;
    typed.number = 1;
    for (int k = 0; k < 53; ++k)
        typed.texts[size_t(k)] = padded(QStringLiteral("r1 f%1").arg(k));
    typed.texts[0] = QStringLiteral("cantare");
    // A null array means that the file is not made at all, while QByteArray("") is empty but not
    // null and makes a file of zero bytes.
    const QByteArray none;
    QTest::newRow("SIGTERM, no file yet") << SIGTERM << none << none << Messages::noData();
    QTest::newRow("SIGHUP, no file yet") << SIGHUP << none << none << Messages::noData();
    QTest::newRow("SIGTERM, an empty file") << SIGTERM << QByteArray("") << none << Messages::noData();
    // The identity of the data file stays blank here, since device and inode are known only once
    // the test has written it.
    QTest::newRow("SIGTERM, edits of a crash offered back")
        << SIGTERM << asciiRecords(3) << RecoveryFile::encode(typed, {}) << EditRecovery::question();
}

// The start's message is on the screen, before any window, when the signal comes: the start ends there, and leaves
// the folder as it found it.
void TestEndSignals::signalWhileTheStartAsks()
{
    QFETCH(int, signal);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, edits);
    QFETCH(QString, asked);
    QTemporaryDir dir;
    QStringList before;
    if (!file.isNull()) {
        QVERIFY(writeFile(dir.filePath(RecordController::DataFileName), file));
        // entryList sorts by name, so the names are added here in that order for the comparison at
        // the end.
        before << RecordController::DataFileName;
    }
    if (!edits.isNull()) {
        // Made over record 1 of this data file, as the program that left them made them.
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(dir.filePath(RecordController::DataFileName)).constData(), &info), 0);
        const std::optional<RecoveryFile::Edits> typed = RecoveryFile::decode(edits);
        QVERIFY(typed);
        // Fills in the device, the inode and the leading bytes of the file just written. The
        // result replaces edits, so the last check compares with what is really on disk.
        edits = RecoveryFile::encode(*typed, {quint64(info.st_dev), quint64(info.st_ino), file.left(1060)});
        QVERIFY(writeFile(dir.filePath(CardFile), edits));
        before << CardFile;
    }
    const WorkingDirectory here(dir.path());
    QtMessageBoxes boxes;
    QString shown;
    // Set before runProgram, which blocks; the timer fires in the first event loop to run. If no
    // box is open then, shown stays empty and the comparison fails, but the signal still ends the
    // run.
    QTimer::singleShot(0, [&shown, signal] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            shown = box->text();
        std::raise(signal);
    });
    const int status = runProgram(boxes);
    QCOMPARE(shown, asked);
    QCOMPARE(status, 0);
    // Hidden and system entries are listed too, so a leftover journal or temporary file would show
    // up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
    if (!file.isNull())
        QCOMPARE(readFile(RecordController::DataFileName), file);
    // The question was not answered: the edits wait for the next start.
    if (!edits.isNull())
        QCOMPARE(readFile(CardFile), edits);
}

// Makes the application object that the runs inside this process rely on.
QTEST_MAIN(TestEndSignals)
#include "tst_endsignals.moc"
