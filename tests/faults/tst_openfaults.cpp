// SPDX-License-Identifier: GPL-2.0-or-later
#include "driverrun.h"
#include "programrun.h"

#include <QTemporaryDir>

#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

// Starts the program where its data file cannot be opened and checks that it shows one message
// with the reason, reports no window, ends with a failing status and leaves the folder unchanged.
// For cannotOpen, a table row picks what lies under the file's name, how the program is run and
// who already holds the file. The test builds that state, takes a snapshot, runs the program
// through runDriver or runHere, and compares the Outcome that both return. notARegularFile puts
// links and special files under the name instead and goes through the driver alone.
enum class Content { ThreeRecords, NoFile, Folder };
enum class Run { Driver, Unprivileged, ReadOnlyMount, InThisProcess };
enum class Holder { Nobody, ThisProcess, RunningProgram };

const QString Busy = QStringLiteral("別の Quindara がこのファイルを使っています。");
// The shell's exit status when a mount or the cd fails, before the driver starts, so that
// cannotOpen can skip the row instead of failing it.
constexpr int NoMount = 77;

Outcome runDriver(Run run, const QString& folder)
{
    QString program = QStringLiteral(PROGRAM_DRIVER);
    QStringList arguments;
    // After sh -c, the first argument following the script is $0 and the next is $1, here the
    // driver and the folder. The cd comes after the mount because a directory entered earlier
    // would still be the writable one underneath. exec replaces the shell, so the status seen at
    // the end is the driver's own.
    if (run == Run::ReadOnlyMount) {
        // The folder mounted read-only over itself, in a mount namespace of the driver's own.
        arguments = {QStringLiteral("--mount"),
                     QStringLiteral("--"),
                     QStringLiteral("sh"),
                     QStringLiteral("-c"),
                     QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\" && cd \"$1\" || "
                                    "exit %1; exec \"$0\"")
                         .arg(NoMount),
                     program,
                     folder};
        // Reassigned only now, since the arguments above already took the driver's path from this
        // variable.
        program = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (program.isEmpty())
            return {false, -1, {}, {}, QStringLiteral("unshare is missing")};
    }
    // The temporary that owns the process lives to the end of this full expression, so it outlasts
    // finish.
    return finish(*startDriver(folder, program, arguments, run == Run::Unprivileged));
}

// Runs the program inside the test process, for the row where the lock's holder and the program
// share one process. There is no child that could fail to start, so ran is simply set to true. The
// outcome is declared before the watch, whose callback writes into it.
Outcome runHere(const QString& folder)
{
    Outcome outcome;
    const WorkingDirectory here(folder);
    const WindowWatch watch([&](const QString& name) { outcome.windows << name; });
    ScriptedMessageBoxes boxes;
    outcome.status = runProgramWith(boxes, {}).status;
    outcome.ran = true;
    outcome.messages = boxes.shown;
    return outcome;
}

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace of the enums.
Q_DECLARE_METATYPE(Content)
Q_DECLARE_METATYPE(Run)
Q_DECLARE_METATYPE(Holder)

class TestOpenFaults : public QObject {
    Q_OBJECT

private slots:
    void cannotOpen_data();
    void cannotOpen();
    void notARegularFile_data();
    void notARegularFile();
};

void TestOpenFaults::cannotOpen_data()
{
    QTest::addColumn<Content>("content");
    QTest::addColumn<Run>("run");
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a folder named morvane.dat")
        << Content::Folder << Run::Driver << Holder::Nobody << systemReason(EISDIR);
    QTest::newRow("a file the user may not write")
        << Content::ThreeRecords << Run::Unprivileged << Holder::Nobody << systemReason(EACCES);
    QTest::newRow("no file, in a folder the user may not write")
        << Content::NoFile << Run::Unprivileged << Holder::Nobody << systemReason(EACCES);
    QTest::newRow("a read-only file system")
        << Content::ThreeRecords << Run::ReadOnlyMount << Holder::Nobody << systemReason(EROFS);
    // Traditional POSIX record locks never conflict within one process, so a program relying on
    // them alone would fail this row.
    QTest::newRow("locked by a second open in the same process")
        << Content::ThreeRecords << Run::InThisProcess << Holder::ThisProcess << Busy;
    QTest::newRow("locked by another process, the program started after")
        << Content::ThreeRecords << Run::Driver << Holder::ThisProcess << Busy;
    QTest::newRow("locked by a running program, a second one started")
        << Content::ThreeRecords << Run::Driver << Holder::RunningProgram << Busy;
}

void TestOpenFaults::cannotOpen()
{
    QFETCH(Content, content);
    QFETCH(Run, run);
    QFETCH(Holder, holder);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(RecordController::DataFileName);
    if (content == Content::ThreeRecords)
        QVERIFY(writeFile(path, asciiRecords(3)));
    if (content == Content::Folder) {
        QVERIFY(QDir(dir.path()).mkdir(RecordController::DataFileName));
        QVERIFY(writeFile(path + QStringLiteral("/inside"), "kept"));
    }

    std::optional<QFile::Permissions> restore;
    if (run == Run::Unprivileged) {
        const QFile::Permissions readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions enterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        if (asNobody()) {
            // Nobody may enter the folder and read the file, but write neither.
            QVERIFY(QFile::setPermissions(dir.path(), readable | enterable | QFile::WriteOwner));
        } else {
            // Here the test takes the write permission from its own user, so the old value is kept
            // for putting back.
            restore = QFile::permissions(dir.path());
            QVERIFY(QFile::setPermissions(dir.path(), readable | enterable));
            if (content == Content::ThreeRecords)
                QVERIFY(QFile::setPermissions(path, readable));
        }
    }
    // Declared after dir and so run before its destructor, also on an early return below: deleting
    // the entries needs write permission on the folder, though not on the file.
    const auto permissionsBack = qScopeGuard([&] {
        if (restore)
            QFile::setPermissions(dir.path(), *restore);
    });

    // Taken before anyone holds the file. The later snapshot, before, includes what a holder
    // added, so the refused run is compared with that one and the holder's own exit with this one.
    const QStringList initial = snapshot(dir.path());
    DataFile heldHere;
    std::unique_ptr<QProcess> first;
    if (holder == Holder::ThisProcess)
        QVERIFY(heldHere.open(path));
    if (holder == Holder::RunningProgram) {
        first = startDriver(dir.path(), QStringLiteral(PROGRAM_DRIVER));
        // Waiting for the first program's window keeps the second from starting early and getting
        // the file itself.
        QVERIFY(waitForReport(*first, [](const DriverReport& r) { return r.windows.contains("mdiMain"); }));
    }

    const QStringList before = snapshot(dir.path());
    const Outcome outcome = run == Run::InThisProcess ? runHere(dir.path()) : runDriver(run, dir.path());
    if (!outcome.ran && outcome.status == NoMount)
        QSKIP("no read-only mount can be made here");
    // Running unprivileged or in a mount namespace depends on the machine, so failing to start
    // that way skips the row; a plain driver that does not start is a failure.
    if (!outcome.ran && run != Run::Driver)
        QSKIP(qPrintable(QStringLiteral("the driver could not be run that way: ") + outcome.whyNot));
    QVERIFY2(outcome.ran, qPrintable(outcome.whyNot));

    QCOMPARE(outcome.messages, QStringList{cannotOpenMessage(reason)});
    QVERIFY(outcome.status != 0);
    QCOMPARE(outcome.windows, QStringList());
    QCOMPARE(snapshot(dir.path()), before);

    if (first) {
        // The program that held the file goes on as if nothing happened, and its frame's close saves nothing.
        const Outcome firstOutcome = finish(*first);
        QCOMPARE(firstOutcome.messages, QStringList());
        QCOMPARE(firstOutcome.windows, QStringList{QStringLiteral("mdiMain")});
        QCOMPARE(firstOutcome.status, 0);
        // Its journal goes with it.
        QCOMPARE(snapshot(dir.path()), initial);
    }
}

enum class Odd { LinkToDevZero, Fifo, Socket, LinkToFolder };
Q_DECLARE_METATYPE(Odd)

void TestOpenFaults::notARegularFile_data()
{
    QTest::addColumn<Odd>("odd");
    QTest::addColumn<QString>("reason");
    const QString notRegular = QStringLiteral("morvane.dat は通常のファイルではありません。");
    QTest::newRow("a link to /dev/zero") << Odd::LinkToDevZero << notRegular;
    QTest::newRow("a FIFO") << Odd::Fifo << notRegular;
    QTest::newRow("a socket") << Odd::Socket << notRegular;
    // The system follows the link, so the reason is the one a real folder gives.
    QTest::newRow("a link to a folder") << Odd::LinkToFolder << systemReason(EISDIR);
}

void TestOpenFaults::notARegularFile()
{
    QFETCH(Odd, odd);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(RecordController::DataFileName);
    const QByteArray name = QFile::encodeName(path);
    int socketFd = -1;
    const auto closeSocket = qScopeGuard([&] {
        if (socketFd >= 0)
            ::close(socketFd);
    });
    switch (odd) {
    case Odd::LinkToDevZero:
        // Checked first, so that finding this file at the end means the run created it.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/dev/zero-journal")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
    case Odd::Fifo:
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        break;
    case Odd::Socket: {
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(socketFd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less, so at least one zero byte of the cleared address is left to end the name:
        // with a 108-byte sun_path, 107 bytes still fit.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        break;
    }
    case Odd::LinkToFolder:
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("folder")), path));
        break;
    }
    // QDir::System is needed to list FIFOs and sockets, which entryList otherwise leaves out.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    const Outcome outcome = runDriver(Run::Driver, dir.path());
    QVERIFY2(outcome.ran, qPrintable(outcome.whyNot));
    QCOMPARE(outcome.messages, QStringList{cannotOpenMessage(reason)});
    QCOMPARE(outcome.status, 1);
    QCOMPARE(outcome.windows, QStringList());
    // No side file beside the name, nor beside what it leads to.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
    // The listing above does not descend, so the link's target is looked into separately; for the
    // other kinds the second condition lets the check pass.
    QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty() || odd != Odd::LinkToFolder);
    QVERIFY(!QFileInfo::exists(QStringLiteral("/dev/zero-journal")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/dev/zero-card")));
}

QTEST_MAIN(TestOpenFaults)
#include "tst_openfaults.moc"
