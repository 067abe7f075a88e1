// SPDX-License-Identifier: GPL-2.0-or-later
#include "driverrun.h"
#include "faultfixture.h"
#include "messages.h"

#include <QTemporaryDir>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The data file's faults through the program's own start (program_driver): read errors, journals that are not
// what they seem, a file replaced by name, missing converters, saves that could not be undone at once. The I/O
// errors are made by strace (-e inject), on the system calls that name the file only (-P).

namespace {

// Each test prepares a fresh folder, runs the driver program in it as a separate process and
// compares what it reported and what it left on disk with what the fault should lead to. Driver
// carries the exchange: commands go to standard input, and run waits for the "done" line that
// follows each, so files are looked at only after the command has had its effect. Finishing closes
// the input and hence the frame, so it comes last for a driver. Output is peeked at until then,
// which lets the final outcome hold the messages from the start on.
const QString Journal = RecordController::DataFileName + QStringLiteral("-journal");

// Builds the expected text from the same pattern the program uses. With an error number the name
// and the system's reason are filled in together, in one pass, so a percent sign in the name is
// not taken for a place marker; with 0 the pattern has a place for the name alone.
QString message(const QString& pattern, const QString& name, int error = 0)
{
    return error != 0 ? pattern.arg(name, systemReason(error)) : pattern.arg(name);
}

// Empty when strace is not installed. The tests that inject errors ask this first and skip
// themselves, since starting an empty program name would look like a failed driver.
QString strace()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// strace's arguments that make the calls fail: inject holds "<calls>:error=<E>:when=<n>" terms.
QStringList injecting(const QString& path, const QStringList& calls, const QStringList& inject)
{
    // The name as the program's descriptors show it, also for a file not there yet.
    const QFileInfo file(path);
    // Only the folder is resolved, because resolving the whole path gives an empty string for a
    // file that does not exist yet, such as the journal before the start or the "-new" file of an
    // import.
    const QString traced = QFileInfo(file.path()).canonicalFilePath() + QLatin1Char('/') + file.fileName();
    // -f follows the driver's threads and children too. The trace goes to /dev/null, so that the
    // standard error kept in whyNot holds real complaints and not traced calls.
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("-qq"),
                          QStringLiteral("-o"), QStringLiteral("/dev/null"),
                          QStringLiteral("-P"), traced,
                          QStringLiteral("-e"), QStringLiteral("trace=") + calls.join(QLatin1Char(','))};
    // Each term counts its own calls: "pwrite64:error=EIO:when=2" lets the first write through,
    // fails the second and lets the later ones through again. A term without "when" fails every
    // such call on the file.
    for (const QString& term : inject)
        arguments << QStringLiteral("-e") << QStringLiteral("inject=") + term;
    // LeakSanitizer cannot work under ptrace: in the sanitizer build a traced driver checks for leaks no more.
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    // Options given later win in ASAN_OPTIONS, so detect_leaks=0 goes after whatever the
    // environment already holds: "a=1" becomes "a=1:detect_leaks=0". -E sets the variable for the
    // traced driver only, not for strace or this test.
    arguments << QStringLiteral("-E")
              << QStringLiteral("ASAN_OPTIONS=") + (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) +
                     QStringLiteral("detect_leaks=0");
    // The "--" ends strace's own options; what follows is the command it runs. strace ends with
    // the exit status of that command, so the status in the outcome is the driver's in both ways
    // of running it.
    return arguments << QStringLiteral("--") << QStringLiteral(PROGRAM_DRIVER);
}

// One run of the program driver, under strace when it is given arguments.
class Driver {
public:
    // The process is started here and is not waited for. With unprivileged set and the test run by
    // root, setpriv comes in front of the whole command, so a traced driver would have its strace
    // run as nobody too.
    explicit Driver(const QString& folder, const QStringList& straceArguments = {}, bool unprivileged = false)
        : m_process(straceArguments.isEmpty() ? startDriver(folder, QStringLiteral(PROGRAM_DRIVER), {}, unprivileged)
                                              : startDriver(folder, strace(), straceArguments, unprivileged))
    {
    }

    // False when the frame did not come up; the messages shown say why.
    bool waitForFrame()
    {
        // A start that is refused ends the process without this window, so the wait returns false
        // as soon as the process has ended, not after the full 30 seconds.
        return waitForReport(*m_process, [](const DriverReport& r) { return r.windows.contains("mdiMain"); });
    }
    // Runs a command and waits until the driver has done it.
    bool run(const QByteArray& command)
    {
        // The count is taken before the command is written. Peeking leaves earlier "done" lines in
        // the buffer, so waiting for just one such line would be satisfied by the command before.
        const qsizetype before = report().done.size();
        m_process->write(command + '\n');
        // Also true when the command ended the program, as "exit" may: the report is looked at
        // before the process state, and the driver writes its "done" line before it leaves the
        // event loop.
        return waitForReport(*m_process, [before](const DriverReport& r) { return r.done.size() > before; });
    }
    // The record label, the scroll bar's value and the card's 53 texts.
    QStringList state()
    {
        // The driver writes the state line before its "done" line, so once run has returned true
        // the state is already in the buffer. An empty list stands for a driver that gave no
        // answer, and then fails the comparison in the test.
        if (!run("state") || report().states.isEmpty())
            return {};
        // The newest of the states is taken, since earlier ones stay in the buffer. Index 0 is the
        // label, 1 the scroll bar and 2 the card's field 0, so field k is at k + 2.
        return report().states.last();
    }
    // Parses everything the driver has written so far without consuming it, up to 1 MiB. Reading
    // the bytes instead would take them from later calls and from the outcome.
    DriverReport report() const { return DriverReport::parse(m_process->peek(1 << 20)); }
    Outcome finish() { return ::finish(*m_process); }
    void die()
    {
        // No "done" line follows this command, as the process is gone before it could be written,
        // so run would report a failure here. Waiting for the end makes sure that the file and the
        // journal are in their final state when the test reads them.
        m_process->write("die\n");
        m_process->waitForFinished();
    }

private:
    std::unique_ptr<QProcess> m_process;
};

// What the frame shows with record n of the fixture on the card.
QStringList shownRecord(int n)
{
    // Same layout as the driver's state line: for n = 2 it is "2", "2", "r2 f0", "r2 f1" and so on
    // to "r2 f52", 55 texts in all.
    QStringList shown{QString::number(n), QString::number(n)};
    for (int k = 0; k < 53; ++k)
        shown << QStringLiteral("r%1 f%2").arg(n).arg(k);
    return shown;
}

// Sets user and group alike. The tests pass 65534, the id under which startDriver runs an
// unprivileged driver, so that such a driver owns its files.
bool chownTo(const QString& path, uid_t user)
{
    return ::chown(QFile::encodeName(path).constData(), user, user) == 0;
}

// File permissions do not hold root back, and giving a file away needs root, so tests about
// permissions and owners take another way, or skip, by this answer.
bool isOnlyRoot()
{
    return ::geteuid() == 0;
}

// The path of the code page 932 converter module that iconv loads.
QString converterModule()
{
    // The module's folder differs between distributions and processors; the first one that has the
    // file is taken.
    for (const QString& dir : {QStringLiteral("/usr/lib/x86_64-linux-gnu/gconv"), QStringLiteral("/usr/lib64/gconv"),
                               QStringLiteral("/usr/lib/gconv"), QStringLiteral("/usr/lib/aarch64-linux-gnu/gconv")}) {
        if (QFileInfo::exists(dir + QStringLiteral("/CP932.so")))
            return dir + QStringLiteral("/CP932.so");
    }
    // An empty path makes the test skip itself, as there is then no file whose opening could be
    // made to fail.
    return {};
}

// The ways a start can meet the journal of a save that was cut short. Plain, PreviousVersion,
// OtherState and FolderNotWritable lead to a running program; the other three stop the start and
// have to leave the journal for the next one.
enum class Start { Plain, PreviousVersion, ReplayWriteFails, EmptyingFails, Unreadable, OtherState, FolderNotWritable };
// What is put in place of the journal. All but OtherUsers can be made by an ordinary user; that
// one needs root.
enum class Planted { Fifo, Folder, LinkOutside, DanglingLink, LinkLoop, OtherUsers };

} // namespace

// Qt Test keeps the values of a data column in QVariant, so the enums have to be known to Qt's
// meta type system before a table uses them. The macro has to stand outside the namespace above.
Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(Planted)

class TestDataFaults : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every row of every test, not once per test. The slots ending in
    // _data are not tests: each fills the table for the test of the same name without the ending.
    void init();
    void readErrorStopsTheCommand_data();
    void readErrorStopsTheCommand();
    void readErrorStopsAnExport_data();
    void readErrorStopsAnExport();
    void journalNameThatIsNoFileStopsTheStart_data();
    void journalNameThatIsNoFileStopsTheStart();
    void journalPlantedWhileRunningIsNeverUsed_data();
    void journalPlantedWhileRunningIsNeverUsed();
    void cutShortSaveAtTheStart_data();
    void cutShortSaveAtTheStart();
    void journalThatCannotBeSizedStopsTheStart();
    void journalHasTheFilesModeAndItsRoom_data();
    void journalHasTheFilesModeAndItsRoom();
    void replacedFileIsNotWritten_data();
    void replacedFileIsNotWritten();
    void linkedFileKeepsItsJournalBesideTheTarget();
    void missingConverterStopsTheStart();
    void failedJournalWriteFailsTheSave();
    void saveThatCannotBeUndoneIsUndoneLater_data();
    void saveThatCannotBeUndoneIsUndoneLater();
    void importThatCannotBeUndoneEndsWithAnError();
    void failedOverwritingImportWritesNothing_data();
    void failedOverwritingImportWritesNothing();
    void unchangedFieldsKeepTheirBytes_data();
    void unchangedFieldsKeepTheirBytes();

private:
    QString path() const { return m_dir->filePath(RecordController::DataFileName); }
    // The name beside the data file's own name. When the data file is a symbolic link the journal
    // is not here but beside the link's target.
    QString journal() const { return m_dir->filePath(Journal); }
    // Owns the folder of the current row. Assigning a new one in init deletes the old folder with
    // everything in it, so nothing carries over between rows.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The starting content of the data file: 3 records of 53 fields of 20 bytes, 3180 bytes in
    // all. Record 2 begins at byte 1060 and field k of a record at k * 20 within it; the offsets
    // in the tests below come from this.
    const QByteArray m_three = asciiRecords(3);
};

void TestDataFaults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(path(), m_three));
}

void TestDataFaults::readErrorStopsTheCommand_data()
{
    // The number of the pread64 call on the data file that fails; the calls before and after it
    // succeed. A change in how often the program reads at its start shifts these numbers.
    QTest::addColumn<int>("when");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QStringList>("shown");

    // The reads of the file: record 1 for the card, the table's rows, then the command's own.
    QStringList empty{QStringLiteral("1"), QStringLiteral("1")};
    for (int k = 0; k < 53; ++k)
        empty << QString();
    QTest::newRow("record 1 at the start, then 終了") << 1 << QByteArray("exit") << empty;
    QTest::newRow("the table's rows at the start") << 2 << QByteArray("click cmdSelectForm_0") << shownRecord(1);
    // The card's buttons save before they move, and that save reads the file as well: reads 1 and
    // 2 belong to the start, 3 to the save and 4 to the record moved to. Failing read 3 would test
    // the save instead.
    QTest::newRow("> after its save") << 4 << QByteArray("click cmdSelectCard_2") << shownRecord(1);
    QTest::newRow(">>| after its save") << 4 << QByteArray("click cmdSelectCard_3") << shownRecord(1);
    QTest::newRow("the record scroll bar") << 3 << QByteArray("scroll 3") << shownRecord(1);
    QTest::newRow("活用形表示") << 3 << QByteArray("click cmdSelectForm_1") << shownRecord(1);
    QTest::newRow("a table row") << 3 << QByteArray("row 2") << shownRecord(1);
}

void TestDataFaults::readErrorStopsTheCommand()
{
    QFETCH(int, when);
    QFETCH(QByteArray, command);
    QFETCH(QStringList, shown);
    if (strace().isEmpty())
        QSKIP("strace is missing");

    Driver driver(m_dir->path(), injecting(path(), {QStringLiteral("pread64")},
                                           {QStringLiteral("pread64:error=EIO:when=%1").arg(when)}));
    // Tracing may be forbidden where the tests run, as in some containers. That says nothing about
    // the program, so the test is skipped with strace's own complaint.
    if (!driver.waitForFrame()) {
        const Outcome outcome = driver.finish();
        QSKIP(qPrintable(QStringLiteral("the driver did not run under strace: ") + outcome.whyNot));
    }
    const QString cannotRead = message(Messages::cannotRead(), RecordController::DataFileName, EIO);
    QVERIFY(driver.run(command));
    QCOMPARE(driver.report().messages.value(0), cannotRead);
    // The state can still be asked for after "exit" because the refused command leaves the frame
    // open. The card must show what it did before the command, not a half-loaded record.
    QCOMPARE(driver.state(), shown);
    const Outcome outcome = driver.finish();

    // A record that could not be read is never saved over: 終了 refuses, and the end saves nothing.
    QCOMPARE(outcome.messages.value(0), cannotRead);
    if (command == "exit")
        QCOMPARE(outcome.messages.value(1), cannotRead);
    QCOMPARE(outcome.status, 0);
    QCOMPARE(readFile(path()), m_three);
}

void TestDataFaults::readErrorStopsAnExport_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("asked");
    // For the PDF the driver answers its first question Yes, so every record is read, and the
    // second No. Both questions come before the read, so they stand in front of the error in the
    // messages.
    QTest::newRow("CSV に書き出す") << QByteArray("csv") << QStringLiteral("verbi.csv") << QStringList();
    QTest::newRow("PDF に書き出す, every record") << QByteArray("pdf") << QStringLiteral("verbi.pdf")
                                                  << QStringList{Messages::pdfWhichCards(), Messages::pdfWithForms()};
}

// The data file's fault is named as such, and no file is left where the export was to go.
void TestDataFaults::readErrorStopsAnExport()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, file);
    QFETCH(QStringList, asked);
    if (strace().isEmpty())
        QSKIP("strace is missing");
    // A folder apart from the data file's, so that any file found in it afterwards was left by the
    // export.
    const QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString target = out.filePath(file);

    // The start reads twice; the export's read of every record is the third.
    Driver driver(m_dir->path(),
                  injecting(path(), {QStringLiteral("pread64")}, {QStringLiteral("pread64:error=EIO:when=3")}));
    if (!driver.waitForFrame()) {
        const Outcome outcome = driver.finish();
        QSKIP(qPrintable(QStringLiteral("the driver did not run under strace: ") + outcome.whyNot));
    }
    // The driver splits its commands at spaces and takes exactly two words here, so the path is
    // percent-encoded to stay one word.
    QVERIFY(driver.run(command + ' ' + QUrl::toPercentEncoding(target)));
    QCOMPARE(driver.report().messages,
             asked + QStringList{message(Messages::cannotRead(), RecordController::DataFileName, EIO)});
    // Hidden files are listed too, since a temporary file with a leading dot would otherwise go
    // unseen.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    driver.finish();
    QCOMPARE(readFile(path()), m_three);
}

void TestDataFaults::journalNameThatIsNoFileStopsTheStart_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<QString>("shown");
    const QString notRegular = message(Messages::notRegularFile(), Journal);
    QTest::newRow("a FIFO") << Planted::Fifo << notRegular;
    QTest::newRow("a folder") << Planted::Folder << notRegular;
    QTest::newRow("a link to a file outside the folder") << Planted::LinkOutside << notRegular;
    QTest::newRow("a link that leads nowhere") << Planted::DanglingLink << notRegular;
    QTest::newRow("a link to itself") << Planted::LinkLoop << notRegular;
    QTest::newRow("a file of another user") << Planted::OtherUsers << message(Messages::notOwnFile(), Journal);
}

void TestDataFaults::journalNameThatIsNoFileStopsTheStart()
{
    QFETCH(Planted, planted);
    QFETCH(QString, shown);
    const QTemporaryDir outside;
    QVERIFY(outside.isValid());
    // Stands for a file elsewhere that the link leads to. Following the link when creating, sizing
    // or emptying the journal would change its content, which the last check would show.
    const QString victim = outside.filePath(QStringLiteral("victim"));
    QVERIFY(writeFile(victim, "precious"));
    const QByteArray name = QFile::encodeName(journal());
    switch (planted) {
    case Planted::Fifo:
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        break;
    case Planted::Folder:
        QVERIFY(QDir(m_dir->path()).mkdir(Journal));
        break;
    case Planted::LinkOutside:
        QVERIFY(QFile::link(victim, journal()));
        break;
    case Planted::DanglingLink:
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("none")), journal()));
        break;
    case Planted::LinkLoop:
        // The name points to itself, so resolving it fails with an error although the name exists.
        QVERIFY(::symlink(name.constData(), name.constData()) == 0);
        break;
    case Planted::OtherUsers:
        if (!isOnlyRoot())
            QSKIP("only root can give a file to another user");
        QVERIFY(writeFile(journal(), QByteArray()));
        // The file is empty, so only its owner can be the reason for the refusal.
        QVERIFY(chownTo(journal(), 65534));
        break;
    }

    const QStringList before = snapshot(m_dir->path());
    // The input is closed at once. A start that is wrongly accepted then ends by itself with
    // status 0 instead of leaving the test waiting for a frame to be closed.
    const Outcome outcome = Driver(m_dir->path()).finish();
    // A driver that blocked, for example on opening the FIFO, is killed after 60 seconds and
    // counts as not run, so it fails here with that reason.
    QVERIFY2(outcome.ran, qPrintable(outcome.whyNot));
    QCOMPARE(outcome.messages, QStringList{shown});
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.windows, QStringList());
    QCOMPARE(snapshot(m_dir->path()), before);
    QCOMPARE(readFile(victim), QByteArray("precious"));
}

void TestDataFaults::journalPlantedWhileRunningIsNeverUsed_data()
{
    QTest::addColumn<Planted>("planted");
    QTest::newRow("a link to a file outside the folder") << Planted::LinkOutside;
    QTest::newRow("a FIFO") << Planted::Fifo;
}

void TestDataFaults::journalPlantedWhileRunningIsNeverUsed()
{
    QFETCH(Planted, planted);
    const QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString victim = outside.filePath(QStringLiteral("victim"));
    QVERIFY(writeFile(victim, "precious"));

    Driver driver(m_dir->path());
    QVERIFY(driver.waitForFrame());
    // Removing succeeds only if the program has already made its journal, so this also proves that
    // the start is past that point. Whatever is planted next takes the name of a journal in use.
    QVERIFY(QFile::remove(journal()));
    if (planted == Planted::LinkOutside)
        QVERIFY(QFile::link(victim, journal()));
    else
        QVERIFY(::mkfifo(QFile::encodeName(journal()).constData(), 0600) == 0);
    QVERIFY(driver.run("type 0 cantare"));
    QVERIFY(driver.run("exit"));
    const Outcome outcome = driver.finish();

    QCOMPARE(outcome.messages, QStringList());
    QCOMPARE(outcome.status, 0);
    // The save has to succeed in spite of the planted name: field 0 of record 1 is bytes 0 to 19,
    // and all from byte 20 on is as before.
    QCOMPARE(readFile(path()), asciiField("cantare") + m_three.mid(20));
    QCOMPARE(readFile(victim), QByteArray("precious"));
    // The name leads elsewhere now, so the end leaves it alone.
    QVERIFY(QFileInfo(journal()).isSymLink() || QFileInfo(journal()).exists());
}

void TestDataFaults::cutShortSaveAtTheStart_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<QStringList>("shown");
    // Whether the name still exists after the first run. It stays where the start was refused, and
    // also where the folder's permissions forbid removing it.
    QTest::addColumn<bool>("journalKept");

    QTest::newRow("completed") << Start::Plain << QStringList() << false;
    QTest::newRow("completed from the previous version's journal") << Start::PreviousVersion << QStringList() << false;
    QTest::newRow("the replay's write fails")
        << Start::ReplayWriteFails
        << QStringList{message(Messages::cannotFinishSave(), RecordController::DataFileName, EIO)} << true;
    QTest::newRow("the journal cannot be emptied after the replay")
        << Start::EmptyingFails << QStringList{message(Messages::cannotEmpty(), Journal, EIO)} << true;
    QTest::newRow("a journal the user may not read")
        << Start::Unreadable << QStringList{message(Messages::cannotOpen(), Journal, EACCES)} << true;
    QTest::newRow("an entry for record 32767 of a file that was empty: set aside, unapplied")
        << Start::OtherState
        << QStringList{Messages::journalSetAside().arg(QStringLiteral("morvane.dat-journal"),
                                                       QStringLiteral("morvane.dat-journal-aside"))}
        << false;
    QTest::newRow("a folder the user may not write, where the journal cannot be removed")
        << Start::FolderNotWritable << QStringList() << true;
}

// Record 2 was being saved as "nuovo" when the program was killed: its first 500 bytes are new.
void TestDataFaults::cutShortSaveAtTheStart()
{
    QFETCH(Start, start);
    QFETCH(QStringList, shown);
    QFETCH(bool, journalKept);
    const bool injected = start == Start::ReplayWriteFails || start == Start::EmptyingFails;
    if (injected && strace().isEmpty())
        QSKIP("strace is missing");

    // The new record 2 differs from the stored one in field 0 alone, its first 20 bytes.
    const QByteArray newer = asciiField("nuovo") + asciiRecord(2).mid(20);
    // Bytes 1060 to 1559 become new and the rest of record 2 stays old, so the file keeps its
    // length of 3180 bytes.
    QByteArray torn = m_three;
    // The previous version's save is killed before its write began, so that only the journal holds "nuovo".
    if (start != Start::PreviousVersion)
        torn.replace(1060, 500, newer.left(500));
    QVERIFY(writeFile(path(), torn));
    // An entry is given the record number, the length of the file at the time, and the new and the
    // old record. OtherState claims a length of 0 where the file has 3180 bytes, so it cannot
    // belong to this file. The previous version's entry is given no length and no old record.
    const QByteArray entry = start == Start::OtherState        ? journalEntry(32767, 0, newer, QByteArray())
                             : start == Start::PreviousVersion ? previousJournalEntry(2, newer)
                                                               : journalEntry(2, m_three.size(), newer, asciiRecord(2));
    QVERIFY(writeFile(journal(), entry));
    // These two rows rest on permissions, which root would pass over, so under root the driver
    // runs as nobody.
    const bool unprivileged = start == Start::Unreadable || start == Start::FolderNotWritable;
    if (unprivileged && isOnlyRoot()) {
        // Nobody has to own both files, or the start would be refused for the owner and not for
        // the cause under test. The folder stays root's: mode 0755 lets nobody enter it but not
        // create or remove names, which is what FolderNotWritable needs.
        QVERIFY(chownTo(path(), 65534) && chownTo(journal(), 65534));
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    }
    if (start == Start::Unreadable)
        QVERIFY(::chmod(QFile::encodeName(journal()).constData(), 0200) == 0);
    const QFile::Permissions folderBefore = QFile::permissions(m_dir->path());
    // A folder without write permission could not be emptied by QTemporaryDir, so its permissions
    // are put back however the test leaves, a failed check included.
    const auto back = qScopeGuard([&] { QFile::setPermissions(m_dir->path(), folderBefore); });
    if (start == Start::FolderNotWritable && !isOnlyRoot())
        QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0555) == 0);

    QStringList arguments;
    if (start == Start::ReplayWriteFails)
        arguments = injecting(path(), {QStringLiteral("pwrite64")}, {QStringLiteral("pwrite64:error=EIO:when=1")});
    if (start == Start::EmptyingFails)
        arguments = injecting(journal(), {QStringLiteral("pwrite64")}, {QStringLiteral("pwrite64:error=EIO:when=1")});
    Driver first(m_dir->path(), arguments, unprivileged);
    // OtherState shows a message and starts all the same; in the other rows a message means that
    // the start was refused.
    const bool opens = shown.isEmpty() || start == Start::OtherState;
    if (opens) {
        QVERIFY(first.waitForFrame());
        // A later save of the record the entry names: the entry must never undo it.
        QVERIFY(first.run("click cmdSelectCard_2"));
        // In the OtherState row too, though its entry is not applied: the torn bytes already put
        // "nuovo" into field 0. In the PreviousVersion row the text can have come only from the
        // journal.
        QCOMPARE(first.state().value(2), QStringLiteral("nuovo"));
        QVERIFY(first.run("type 0 dopo"));
        QVERIFY(first.run("exit"));
    }
    const Outcome outcome = first.finish();
    if (!outcome.ran)
        QSKIP(qPrintable(QStringLiteral("the driver could not be run that way: ") + outcome.whyNot));
    // The whole list is compared, so neither the save of "dopo" nor the end of the program may add
    // a message.
    QCOMPARE(outcome.messages, shown);
    QCOMPARE(outcome.status, opens ? 0 : 1);
    QCOMPARE(QFileInfo::exists(journal()), journalKept);
    if (start == Start::OtherState)
        QCOMPARE(readFile(journal() + QStringLiteral("-aside")), entry);

    QByteArray expected = m_three;
    if (opens) {
        // Beyond field 0 the old and the new record 2 are the same, so only these 20 bytes differ
        // from the starting content, whether or not the entry was applied.
        expected.replace(1060, 20, asciiField("dopo"));
    } else {
        // Kept whole for the next start, which completes the save once the cause is gone.
        QCOMPARE(readFile(journal()), entry);
        if (start == Start::Unreadable)
            QVERIFY(::chmod(QFile::encodeName(journal()).constData(), 0600) == 0);
        // This start has no injected error and can read the journal, so it is the one that
        // completes the save. Where the earlier replay had already written the record, writing it
        // again gives the same bytes.
        const Outcome next = Driver(m_dir->path(), {}, unprivileged).finish();
        QCOMPARE(next.messages, QStringList());
        QCOMPARE(next.status, 0);
        expected.replace(1060, 1060, newer);
    }
    QCOMPARE(readFile(path()), expected);

    // Another start applies nothing again.
    const Outcome again = Driver(m_dir->path(), {}, unprivileged).finish();
    QCOMPARE(again.messages, QStringList());
    QCOMPARE(readFile(path()), expected);
}

void TestDataFaults::journalThatCannotBeSizedStopsTheStart()
{
    if (strace().isEmpty())
        QSKIP("strace is missing");
    const QStringList before = snapshot(m_dir->path());
    // The term has no "when", so every attempt to reserve the journal's room fails, also a
    // repeated one.
    const Outcome outcome = Driver(m_dir->path(), injecting(journal(), {QStringLiteral("fallocate")},
                                                            {QStringLiteral("fallocate:error=ENOSPC")}))
                                .finish();
    QVERIFY2(outcome.ran, qPrintable(outcome.whyNot));
    QCOMPARE(outcome.messages, QStringList{message(Messages::cannotOpen(), Journal, ENOSPC)});
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.windows, QStringList());
    // Nothing may stay behind, not even an empty journal, and the data file is as it was.
    QCOMPARE(snapshot(m_dir->path()), before);
}

void TestDataFaults::journalHasTheFilesModeAndItsRoom_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("the owner's only") << 0600;
    QTest::newRow("readable by the group") << 0640;
}

void TestDataFaults::journalHasTheFilesModeAndItsRoom()
{
    QFETCH(int, mode);
    // Set before the start, because the journal takes over the mode the data file has when it is
    // made.
    QVERIFY(::chmod(QFile::encodeName(path()).constData(), mode_t(mode)) == 0);
    Driver driver(m_dir->path());
    QVERIFY(driver.waitForFrame());
    struct stat info;
    // The journal has to be looked at while the program runs: an ordinary end removes it, as the
    // last check shows.
    QVERIFY(::stat(QFile::encodeName(journal()).constData(), &info) == 0);
    QCOMPARE(int(info.st_mode & 0777), mode);
    // Room for one entry is taken at the start, so that no save needs a block the disk may not have.
    QVERIFY(info.st_size >= 2156);
    // st_blocks counts units of 512 bytes really allotted on the disk. The size alone would also
    // be met by a sparse file, whose blocks are only taken when it is written.
    QVERIFY(qint64(info.st_blocks) * 512 >= 2156);
    const Outcome outcome = driver.finish();
    QCOMPARE(outcome.status, 0);
    QVERIFY(!QFileInfo::exists(journal()));
}

void TestDataFaults::replacedFileIsNotWritten_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("replaced by a copy of itself") << true;
    QTest::newRow("removed") << false;
}

void TestDataFaults::replacedFileIsNotWritten()
{
    QFETCH(bool, replaced);
    const QString original = m_dir->filePath(QStringLiteral("original"));
    // A second name of the file the program opens, to see what reaches it.
    QVERIFY(::link(QFile::encodeName(path()).constData(), QFile::encodeName(original).constData()) == 0);

    Driver driver(m_dir->path());
    QVERIFY(driver.waitForFrame());
    const QString copy = m_dir->filePath(QStringLiteral("copy"));
    // The copy has the same bytes but is another file, so the program cannot tell the two apart by
    // content. It is made before the removal, while the name still leads to the original.
    QVERIFY(QFile::copy(path(), copy));
    QVERIFY(QFile::remove(path()));
    if (replaced)
        QVERIFY(QFile::rename(copy, path()));
    QVERIFY(driver.run("type 0 nuovo"));
    QVERIFY(driver.run("exit"));
    QCOMPARE(driver.report().messages, QStringList{message(Messages::replaced(), RecordController::DataFileName)});
    QStringList shown = shownRecord(1);
    shown[2] = QStringLiteral("nuovo");
    // The refused save leaves the frame open with the typed text still on the card, so the user
    // loses nothing.
    QCOMPARE(driver.state(), shown);
    const Outcome outcome = driver.finish();
    QCOMPARE(outcome.status, 0);

    // Reached through its second name, the file the program had open shows that the refused text
    // was not written there either.
    QCOMPARE(readFile(original), m_three);
    // In the removed row the name must still be missing: the program does not make the data file
    // anew.
    QCOMPARE(QFileInfo::exists(path()), replaced);
    if (replaced)
        QCOMPARE(readFile(path()), m_three);
}

void TestDataFaults::linkedFileKeepsItsJournalBesideTheTarget()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("real")));
    const QString target = m_dir->filePath(QStringLiteral("real/verbs.dat"));
    QVERIFY(QFile::rename(path(), target));
    // The target is given relative to the folder of the link. The journal's name therefore has to
    // come from the resolved file: its folder and its name both differ from the link's.
    QVERIFY(QFile::link(QStringLiteral("real/verbs.dat"), path()));

    Driver driver(m_dir->path());
    QVERIFY(driver.waitForFrame());
    QVERIFY(QFileInfo::exists(target + QStringLiteral("-journal")));
    QVERIFY(!QFileInfo(journal()).exists());
    // A second program on the file's own name finds it in use.
    const Outcome second = Driver(m_dir->filePath(QStringLiteral("real"))).finish();
    QCOMPARE(second.messages.size(), 1);
    QVERIFY(driver.run("type 0 cantare"));
    QVERIFY(driver.run("exit"));
    const Outcome outcome = driver.finish();
    QCOMPARE(outcome.messages, QStringList());
    QCOMPARE(outcome.status, 0);
    QCOMPARE(readFile(target), asciiField("cantare") + m_three.mid(20));
    // The save wrote through the link and did not put an ordinary file in its place.
    QVERIFY(QFileInfo(path()).isSymLink());
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("-journal")));
}

void TestDataFaults::missingConverterStopsTheStart()
{
    const QString module = converterModule();
    if (strace().isEmpty() || module.isEmpty())
        QSKIP("strace or the code page 932 module of iconv is missing");
    const QStringList before = snapshot(m_dir->path());
    // As when the process has run out of file descriptors.
    const Outcome outcome =
        Driver(m_dir->path(), injecting(module, {QStringLiteral("openat")}, {QStringLiteral("openat:error=EMFILE")}))
            .finish();
    QVERIFY2(outcome.ran, qPrintable(outcome.whyNot));
    QCOMPARE(outcome.messages.size(), 1);
    // Only the first line of the text is compared; what follows it is not fixed here.
    QVERIFY2(outcome.messages.value(0).startsWith(Messages::noConverters().section(QLatin1Char('\n'), 0, 0)),
             qPrintable(outcome.messages.value(0)));
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.windows, QStringList());
    QCOMPARE(snapshot(m_dir->path()), before);
}

// The record never goes to the file without its journal entry, where a journal is kept.
void TestDataFaults::failedJournalWriteFailsTheSave()
{
    if (strace().isEmpty())
        QSKIP("strace is missing");
    // Only the first write to the journal fails, which is the entry for the save below. The later
    // "exit" can then succeed in the same process.
    Driver driver(m_dir->path(),
                  injecting(journal(), {QStringLiteral("pwrite64")}, {QStringLiteral("pwrite64:error=ENOSPC:when=1")}));
    if (!driver.waitForFrame()) {
        const Outcome outcome = driver.finish();
        QSKIP(qPrintable(QStringLiteral("the driver did not run under strace: ") + outcome.whyNot));
    }
    QVERIFY(driver.run("type 0 nuovo"));
    QVERIFY(driver.run("exit"));
    QCOMPARE(driver.report().messages,
             QStringList{message(Messages::cannotWrite(), RecordController::DataFileName, ENOSPC)});
    QCOMPARE(driver.state().value(2), QStringLiteral("nuovo"));
    // The entry is written before the record, so a failed entry means that the data file has not
    // been touched at all.
    QCOMPARE(readFile(path()), m_three);
    // 終了 again, once the journal can be written.
    QVERIFY(driver.run("exit"));
    const Outcome outcome = driver.finish();
    QCOMPARE(outcome.status, 0);
    QCOMPARE(readFile(path()), asciiField("nuovo") + m_three.mid(20));
}

void TestDataFaults::saveThatCannotBeUndoneIsUndoneLater_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("the program ends") << false;
    QTest::newRow("the program is killed, the next start puts it back") << true;
}

// 終了's save of record 1: fdatasync fails, and so does the write that puts the old bytes back.
void TestDataFaults::saveThatCannotBeUndoneIsUndoneLater()
{
    QFETCH(bool, killed);
    if (strace().isEmpty())
        QSKIP("strace is missing");
    // The two counts run apart. The first write puts the new record in place, the first sync
    // fails, and the second write, meant to restore the old record, fails as well. From the third
    // write on all succeed, so a later attempt can undo the save.
    Driver driver(m_dir->path(), injecting(path(), {QStringLiteral("pwrite64"), QStringLiteral("fdatasync")},
                                           {QStringLiteral("fdatasync:error=EIO:when=1"),
                                            QStringLiteral("pwrite64:error=EIO:when=2")}));
    if (!driver.waitForFrame()) {
        const Outcome outcome = driver.finish();
        QSKIP(qPrintable(QStringLiteral("the driver did not run under strace: ") + outcome.whyNot));
    }
    QVERIFY(driver.run("type 0 nuovo"));
    QVERIFY(driver.run("exit"));
    const QString mayHaveChanged = message(Messages::mayHaveChanged(), RecordController::DataFileName, EIO);
    QCOMPARE(driver.report().messages, QStringList{mayHaveChanged});
    QCOMPARE(driver.state().value(2), QStringLiteral("nuovo"));
    if (killed) {
        // The card's edits, never saved, reach the recovery file within a second; then the kill.
        const QString card = m_dir->filePath(RecordController::DataFileName + QStringLiteral("-card"));
        // The file is polled for up to 10 seconds, since the edits are written on a timer and not
        // by a command the test could wait for. Killing earlier would leave nothing for the next
        // start to offer.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(card).size() > 0, 10000);
        driver.die();
        // The new record went to the file; the journal holds the old one.
        QCOMPARE(readFile(path()).left(20), asciiField("nuovo"));
        QVERIFY(QFileInfo::exists(journal()));
        // The next start puts the old record back, and offers the typed text again.
        const Outcome next = Driver(m_dir->path()).finish();
        // The question is answered No, the driver's default, so the typed text is dropped and the
        // old record stays in the file.
        QCOMPARE(next.messages, QStringList{QStringLiteral("保存されていない入力があります。復元しますか？")});
        QCOMPARE(next.status, 0);
    } else {
        const Outcome outcome = driver.finish();
        // Only the first message is compared. At the end the program tries the undo again, which
        // now succeeds, so the status is 0 and the old bytes are back.
        QCOMPARE(outcome.messages.value(0), mayHaveChanged);
        QCOMPARE(outcome.status, 0);
    }
    QCOMPARE(readFile(path()), m_three);
    QVERIFY(!QFileInfo::exists(journal()));
}

// An import stops part way and neither it nor the end can cut the file back: the end says so and ends with 1, and
// the next start cuts it back from the journal.
void TestDataFaults::importThatCannotBeUndoneEndsWithAnError()
{
    if (strace().isEmpty())
        QSKIP("strace is missing");
    // More than one block of records, so that the second write fails after the first landed.
    QByteArray csv;
    // 5000 records of 1060 bytes are 5.3 million bytes to append.
    for (int n = 1; n <= 5000; ++n)
        csv += "verbo" + QByteArray::number(n) + "\r\n";
    const QString csvPath = m_dir->filePath(QStringLiteral("verbi.csv"));
    QVERIFY(writeFile(csvPath, csv));
    // The import's question is answered Yes.
    qputenv("QUINDARA_DRIVER_ANSWER", "yes");
    // The variable belongs to this test process and each driver copies it when it starts. It is
    // set before the driver is made and taken away at the end, or later tests would have their
    // questions answered Yes.
    const auto unset = qScopeGuard([] { qunsetenv("QUINDARA_DRIVER_ANSWER"); });
    Driver driver(m_dir->path(),
                  injecting(path(), {QStringLiteral("pwrite64"), QStringLiteral("ftruncate")},
                            {QStringLiteral("pwrite64:error=EIO:when=2"), QStringLiteral("ftruncate:error=EIO")}));
    if (!driver.waitForFrame()) {
        const Outcome outcome = driver.finish();
        QSKIP(qPrintable(QStringLiteral("the driver did not run under strace: ") + outcome.whyNot));
    }
    QVERIFY(driver.run("import " + QUrl::toPercentEncoding(csvPath)));
    const QString mayHaveChanged = message(Messages::mayHaveChanged(), RecordController::DataFileName, EIO);
    QCOMPARE(driver.report().messages,
             (QStringList{QStringLiteral("UTF-8 の CSV ファイルとして読みました。\n") + Messages::csvImportCount(5000),
                          mayHaveChanged}));
    // The first block of records did land, which proves that there is something to undo. Without
    // it the last checks would hold for an import that wrote nothing.
    QVERIFY(readFile(path()).size() > m_three.size());
    // Closing the frame ends the program; the cut fails once more.
    const Outcome outcome = driver.finish();
    // Unlike a save undone by the end of the program, the appended records are still in the file
    // here, so the end must not report success. The journal stays because it is what the next
    // start needs.
    QCOMPARE(outcome.status, 1);
    QVERIFY(QFileInfo::exists(journal()));

    const Outcome next = Driver(m_dir->path()).finish();
    QCOMPARE(next.messages, QStringList());
    QCOMPARE(next.status, 0);
    QCOMPARE(readFile(path()), m_three);
    QVERIFY(!QFileInfo::exists(journal()));
}

void TestDataFaults::failedOverwritingImportWritesNothing_data()
{
    QTest::addColumn<QString>("inject");
    QTest::newRow("syncing the new file") << "fdatasync:error=EIO:when=1";
    QTest::newRow("renaming it") << "rename:error=EIO:when=1";
}

// An import that writes over a stored verb and adds another: when the file cannot take them, it takes neither.
void TestDataFaults::failedOverwritingImportWritesNothing()
{
    QFETCH(QString, inject);
    if (strace().isEmpty())
        QSKIP("strace is missing");
    const QString csvPath = m_dir->filePath(QStringLiteral("verbi.csv"));
    // The first row names a verb that is not stored and is added. The second matches record 2 by
    // its field 0, "r2 f0", and changes its field 1 to "nuovo". So the question counts one of
    // each.
    QVERIFY(writeFile(csvPath, "altro,altrato\r\nr2 f0,nuovo\r\n"));
    qputenv("QUINDARA_DRIVER_ANSWER", "yes");
    const auto unset = qScopeGuard([] { qunsetenv("QUINDARA_DRIVER_ANSWER"); });
    // The call to trace is the part of the term before the first colon, "fdatasync" or "rename".
    const QString call = inject.section(QLatin1Char(':'), 0, 0);
    // Such an import is written to a file ending in "-new", which is then renamed over the data
    // file. The faults are aimed at that name, so the data file is whole whichever step fails.
    Driver driver(m_dir->path(), injecting(path() + QStringLiteral("-new"), {call}, {inject}));
    if (!driver.waitForFrame()) {
        const Outcome outcome = driver.finish();
        QSKIP(qPrintable(QStringLiteral("the driver did not run under strace: ") + outcome.whyNot));
    }
    QVERIFY(driver.run("import " + QUrl::toPercentEncoding(csvPath)));
    const QString question = QStringLiteral("UTF-8 の CSV ファイルとして読みました。\n") + Messages::csvOverwrite(1, 1);
    QCOMPARE(driver.report().messages,
             (QStringList{question, message(Messages::cannotWrite(), RecordController::DataFileName, EIO)}));
    QCOMPARE(readFile(path()), m_three);
    QVERIFY(!QFileInfo::exists(path() + QStringLiteral("-new")));
    // The card still shows the first verb, the scroll bar's range as it was.
    QCOMPARE(driver.state().mid(0, 3),
             (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("r1 f0")}));
    QCOMPARE(driver.finish().status, 0);

    // Without the fault, both rows go in.
    Driver again(m_dir->path());
    QVERIFY(again.waitForFrame());
    QVERIFY(again.run("import " + QUrl::toPercentEncoding(csvPath)));
    QCOMPARE(again.finish().status, 0);
    QByteArray expected = m_three;
    // Record 2 starts at byte 1060 and its field 1 is 20 bytes further on, at 1080.
    expected.replace(1060 + 20, 20, asciiField("nuovo"));
    // The added verb goes to the end although its row comes first in the CSV. Two filled fields
    // and 51 blank ones make up the 1060 bytes of a record.
    expected += asciiField("altro") + asciiField("altrato") + QByteArray(51 * 20, ' ');
    QCOMPARE(readFile(path()), expected);
}

void TestDataFaults::unchangedFieldsKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("NEC and IBM codes of one character") << QByteArray::fromHex("ed40fa5c8790eeef");
    // Such bytes have no text to go back from, so a save that rebuilt them from the card's texts
    // would change them.
    QTest::newRow("bytes that are not code page 932") << QByteArray::fromHex("a0fdfeff80");
    QTest::newRow("NUL bytes") << QByteArray(20, '\0');
}

// Record 1, on the card from the start, saved by 終了 with one field typed.
void TestDataFaults::unchangedFieldsKeepTheirBytes()
{
    QFETCH(QByteArray, field);
    // Each field is filled up with spaces to 20 bytes, and 53 of them make the 1060 bytes of
    // record 1. Every field but the typed one can thus show a change.
    const QByteArray odd = field.leftJustified(20, ' ').repeated(53);
    QVERIFY(writeFile(path(), odd + asciiRecords(2)));
    Driver driver(m_dir->path());
    QVERIFY(driver.waitForFrame());
    // Field 52 is the last of the record and starts at byte 52 * 20 = 1040, so the 1040 bytes
    // before it must come through the save unchanged.
    QVERIFY(driver.run("type 52 fine"));
    QVERIFY(driver.run("exit"));
    const Outcome outcome = driver.finish();
    QCOMPARE(outcome.messages, QStringList());
    QCOMPARE(outcome.status, 0);
    // Compared as hexadecimal text, so that a failure shows which bytes differ; most of them could
    // not be printed.
    QCOMPARE(readFile(path()).toHex(' '), (odd.left(1040) + asciiField("fine") + asciiRecords(2)).toHex(' '));
}

QTEST_MAIN(TestDataFaults)
#include "tst_datafaults.moc"
