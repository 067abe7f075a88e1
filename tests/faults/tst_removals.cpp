// SPDX-License-Identifier: GPL-2.0-or-later
#include "faultfixture.h"

#include "datafile.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <tuple>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// With records of 1060 bytes this makes a file of 3,180,000 bytes, for the kills to strike while
// records are being copied or moved.
constexpr int Records = 3000;

QString strace()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// The records' numbers as the fixture wrote them, in file order; -1 for a slot that is no whole record of it.
QList<int> recordsIn(const QByteArray& bytes)
{
    QList<int> numbers;
    // A file cut off inside a record still gives a last, shorter slot, which matches no record and
    // counts as -1.
    for (qsizetype at = 0; at < bytes.size(); at += VerbRecord::RecordLength) {
        const QByteArray slot = bytes.mid(at, VerbRecord::RecordLength);
        // The number stands between the first character and the first space: with a space at place
        // 3, the two characters at places 1 and 2 are taken.
        const int n = slot.mid(1, slot.indexOf(' ') - 1).toInt();
        // A number that can be read proves little, since a torn slot may begin well and end in
        // another record. The slot counts when it equals, byte for byte, the record the fixture
        // makes for that number.
        numbers << (slot == asciiRecord(n) ? n : -1);
    }
    return numbers;
}

QList<int> numbersUpTo(int count)
{
    QList<int> numbers;
    for (int n = 1; n <= count; ++n)
        numbers << n;
    return numbers;
}

// The next start's open, which completes or undoes what the journal holds.
QByteArray reopened(const QString& path)
{
    // Closes the file before reading it, so the bytes are those a finished start leaves. If the
    // open fails, its reason comes back in place of the bytes; it matches no expected content, and
    // a comparison of bytes prints it.
    DataFile next;
    if (!next.open(path))
        return "open failed: " + next.errorString().toUtf8();
    next.close();
    return readFile(path);
}

} // namespace

// The tests with a driver break off or spoil a removal in another process and then use reopened()
// for the next start. The last three call DataFile directly, for unusual things at the file's name
// or beside it and for what a removal must carry over.
class TestRemovals : public QObject {
    Q_OBJECT

private slots:
    void killedRemovalsLeaveWholeRecords_data();
    void killedRemovalsLeaveWholeRecords();
    void killedRemovalIsCompletedFromTheOtherName_data();
    void killedRemovalIsCompletedFromTheOtherName();
    void failedWriteLeavesTheFileAsItWas_data();
    void failedWriteLeavesTheFileAsItWas();
    void somethingUnderTheNewFilesName_data();
    void somethingUnderTheNewFilesName();
    void fileReachedThroughALink();
    void fileWithAnAccessList();
};

void TestRemovals::killedRemovalsLeaveWholeRecords_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("linked");
    // QUINDARA_KILLS sets the number of rows for a longer run; unset or not above zero it gives
    // 12.
    const int kills = qEnvironmentVariableIntValue("QUINDARA_KILLS");
    QRandomGenerator* random = QRandomGenerator::global();
    // Every third run with a second name for the file, which makes the removal move the records in place.
    for (int i = 0; i < (kills > 0 ? kills : 12); ++i) {
        // Rows 0, 4 and 8 are killed within 30 ms, perhaps before the first removal; the others
        // after 30 to 399 ms.
        const int delay = i % 4 == 0 ? random->bounded(0, 30) : random->bounded(30, 400);
        const quint32 seed = random->generate();
        // Rows 2, 5, 8 and 11 of the twelve; row 8 is thus both linked and killed early.
        const bool linked = i % 3 == 2;
        QTest::addRow("%s, killed after %d ms, seed %u", linked ? "in place" : "replaced", delay, seed)
            << seed << delay << linked;
    }
}

void TestRemovals::killedRemovalsLeaveWholeRecords()
{
    QFETCH(quint32, seed);
    QFETCH(int, delay);
    QFETCH(bool, linked);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(RecordController::DataFileName);
    QVERIFY(writeFile(path, asciiRecords(Records)));
    const QString otherName = dir.filePath(QStringLiteral("other-name"));
    if (linked)
        QCOMPARE(::link(qPrintable(path), qPrintable(otherName)), 0);

    QProcess driver;
    driver.setWorkingDirectory(dir.path());
    driver.start(QStringLiteral(REMOVING_DRIVER), {QStringLiteral("kill"), QString::number(seed)});
    QVERIFY(driver.waitForStarted());
    QTest::qWait(delay);
    driver.kill();
    QVERIFY(driver.waitForFinished());

    // The driver names places in the file as it stands, counted from 1, so the list is shortened
    // step by step: from 1, 2, 3, 4, two removals of place 2 leave 1 and 4.
    QList<int> done = numbersUpTo(Records);
    std::optional<int> underWay;
    for (const QByteArray& line : driver.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2)
            continue;
        if (words[0] == "begin") {
            underWay = words[1].toInt();
        } else if (words[0] == "done") {
            done.removeAt(words[1].toInt() - 1);
            underWay.reset();
        }
    }
    // Without a removal under way this stays equal to done, and a single result is accepted. With
    // one, the file may show it finished or undone, but nothing in between.
    QList<int> after = done;
    if (underWay)
        after.removeAt(*underWay - 1);
    // The bytes are read after an open, since a removal in place may have stopped with some
    // records moved and others not, and the journal is what makes the file whole again.
    const QByteArray bytes = reopened(path);
    QCOMPARE(bytes.size() % VerbRecord::RecordLength, 0);
    const QList<int> found = recordsIn(bytes);
    QVERIFY2(
        found == done || found == after,
        qPrintable(
            QStringLiteral("%1 records, %2 after the last removal reported done").arg(found.size()).arg(done.size())));
    // A new file that the kill left half written must not outlive the next open.
    QVERIFY(!QFile::exists(path + QStringLiteral("-new")));
    if (linked)
        QCOMPARE(readFile(otherName), bytes);
}

void TestRemovals::killedRemovalIsCompletedFromTheOtherName_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("delay");
    QRandomGenerator* random = QRandomGenerator::global();
    // A fixed number of rows, and no delay below 30 ms, so that more of the kills find a removal
    // at work.
    for (int i = 0; i < 30; ++i) {
        const int delay = random->bounded(30, 400);
        const quint32 seed = random->generate();
        QTest::addRow("killed after %d ms, seed %u", delay, seed) << seed << delay;
    }
}

// One file under two names in two folders: removals in place from A killed part way, then a start from B and a save
// there, then a start from A. B finds A's change and completes it, and A's start never undoes B's save.
void TestRemovals::killedRemovalIsCompletedFromTheOtherName()
{
    QFETCH(quint32, seed);
    QFETCH(int, delay);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two folders, because the journal stands beside the name the file was opened by: a start from
    // B has to discover a journal that lies in A.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("A")) && QDir(dir.path()).mkdir(QStringLiteral("B")));
    const QString inA = dir.filePath(QStringLiteral("A/") + RecordController::DataFileName);
    const QString inB = dir.filePath(QStringLiteral("B/") + RecordController::DataFileName);
    QVERIFY(writeFile(inA, asciiRecords(Records)));
    QCOMPARE(::link(qPrintable(inA), qPrintable(inB)), 0);

    QProcess driver;
    driver.setWorkingDirectory(dir.filePath(QStringLiteral("A")));
    driver.start(QStringLiteral(REMOVING_DRIVER), {QStringLiteral("kill"), QString::number(seed)});
    QVERIFY(driver.waitForStarted());
    QTest::qWait(delay);
    driver.kill();
    QVERIFY(driver.waitForFinished());
    QList<int> done = numbersUpTo(Records);
    std::optional<int> underWay;
    for (const QByteArray& line : driver.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == "begin")
            underWay = words[1].toInt();
        if (words.size() == 2 && words[0] == "done") {
            done.removeAt(words[1].toInt() - 1);
            underWay.reset();
        }
    }
    QList<int> after = done;
    if (underWay)
        after.removeAt(*underWay - 1);

    // Declared outside the block, as the comparisons need it after the file from B is closed.
    QByteArray saved;
    {
        DataFile fromB;
        QVERIFY(fromB.open(inB));
        // Read while B has the file open but before B saves, so it shows what B's open made of A's
        // interrupted change.
        const QList<int> found = recordsIn(readFile(inB));
        QVERIFY2(found == done || found == after,
                 qPrintable(QStringLiteral("B found %1 records, %2 after the last removal reported done")
                                .arg(found.size())
                                .arg(done.size())));
        // The first field begins the record, and record 1 begins the file, so the save can be
        // recognised by the file's first ten bytes.
        VerbRecord record = fromB.readRecord(1);
        record.field(0) = padded(QStringLiteral("saved-in-B"));
        QVERIFY(fromB.writeRecord(1, record));
        QVERIFY(fromB.close());
        saved = readFile(inB);
    }
    QCOMPARE(saved.left(10), QByteArray("saved-in-B"));
    // A journal still valid for A would now put old records over B's save, so the bytes must come
    // back unchanged from this open.
    QCOMPARE(reopened(inA), saved);
    QCOMPARE(readFile(inB), saved);
    // Neither folder may keep a journal that a later start could apply to a file that has changed
    // since.
    QVERIFY(!QFile::exists(inA + QStringLiteral("-journal")));
    QVERIFY(!QFile::exists(inB + QStringLiteral("-journal")));
}

void TestRemovals::failedWriteLeavesTheFileAsItWas_data()
{
    // The file whose calls are traced: the data file, its journal or the new file that replaces it.
    QTest::addColumn<QString>("traced");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("inject");
    QTest::newRow("copying into the new file") << "" << false << "copy_file_range:error=ENOSPC:when=1";
    QTest::newRow("copying the records after it") << "" << false << "copy_file_range:error=EIO:when=2";
    QTest::newRow("syncing the new file") << "-new" << false << "fdatasync:error=EIO:when=1";
    QTest::newRow("renaming it") << "-new" << false << "rename:error=EIO:when=1";
    QTest::newRow("in place, the records into the journal") << "" << true << "copy_file_range:error=ENOSPC:when=1";
    QTest::newRow("in place, moving the records") << "" << true << "copy_file_range:error=ENOSPC:when=2";
    // With "2+" the copies that would put the records back fail as well, so the driver ends with a
    // damaged file and just the next open can restore it from the journal.
    QTest::newRow("in place, moving them, and putting them back") << "" << true << "copy_file_range:error=EIO:when=2+";
    QTest::newRow("in place, cutting the file") << "" << true << "ftruncate:error=EIO:when=1";
    QTest::newRow("in place, syncing the file") << "" << true << "fdatasync:error=EIO:when=1";
    QTest::newRow("in place, syncing the journal") << "-journal" << true << "fdatasync:error=EIO:when=1";
    QTest::newRow("in place, the entry into the journal") << "-journal" << true << "pwrite64:error=ENOSPC:when=1";
}

void TestRemovals::failedWriteLeavesTheFileAsItWas()
{
    QFETCH(QString, traced);
    QFETCH(bool, linked);
    QFETCH(QString, inject);
    if (strace().isEmpty())
        QSKIP("strace is missing");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString path = folder + QLatin1Char('/') + RecordController::DataFileName;
    const QByteArray start = asciiRecords(300);
    QVERIFY(writeFile(path, start));
    const QString otherName = folder + QStringLiteral("/other-name");
    if (linked)
        QCOMPARE(::link(qPrintable(path), qPrintable(otherName)), 0);

    QProcess driver;
    driver.setWorkingDirectory(folder);
    QStringList arguments{QStringLiteral("-f"),        QStringLiteral("-qq"), QStringLiteral("-o"),
                          QStringLiteral("/dev/null"), QStringLiteral("-P"),  path + traced};
    // The call to trace is the part before the first colon: "rename:error=EIO:when=1" gives
    // "rename".
    arguments << QStringLiteral("-e") << QStringLiteral("trace=") + inject.section(QLatin1Char(':'), 0, 0)
              << QStringLiteral("-e") << QStringLiteral("inject=") + inject;
    // LeakSanitizer cannot work under ptrace: in the sanitizer build the traced driver checks for leaks no more.
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    arguments << QStringLiteral("-E")
              << QStringLiteral("ASAN_OPTIONS=") + (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) +
                     QStringLiteral("detect_leaks=0");
    arguments << QStringLiteral("--") << QStringLiteral(REMOVING_DRIVER) << QStringLiteral("once")
              << QStringLiteral("2");
    driver.start(strace(), arguments);
    QVERIFY(driver.waitForFinished());
    // strace ends with the exit code of the program it ran, so 0 means that the driver reported
    // the fault and ended normally instead of crashing.
    QCOMPARE(driver.exitCode(), 0);
    // This also proves that the fault struck: had no call matched the injection, the removal would
    // have gone through and the driver would have said "ok".
    QCOMPARE(driver.readAllStandardOutput(), QByteArray("failed\n"));
    // Checked before the next open, so the failed removal itself has to clear its new file away.
    QVERIFY(!QFile::exists(path + QStringLiteral("-new")));
    // What the failed removal could not put back at once, the next open does.
    QCOMPARE(reopened(path), start);

    // Without the fault, the same removal goes through, under both names where there are two.
    QProcess again;
    again.setWorkingDirectory(folder);
    again.start(QStringLiteral(REMOVING_DRIVER), {QStringLiteral("once"), QStringLiteral("2")});
    QVERIFY(again.waitForFinished());
    QCOMPARE(again.readAllStandardOutput(), QByteArray("ok\n"));
    // Record 2 is gone, bytes 1060 to 2119, and the records before and after it are unchanged.
    QCOMPARE(readFile(path), QByteArray(start).remove(1060, 1060));
    QVERIFY(!QFile::exists(path + QStringLiteral("-new")));
    if (linked)
        QCOMPARE(readFile(otherName), QByteArray(start).remove(1060, 1060));
}

void TestRemovals::somethingUnderTheNewFilesName_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder: the records move in place") << true;
    QTest::newRow("a link: only the link goes") << false;
}

void TestRemovals::somethingUnderTheNewFilesName()
{
    QFETCH(bool, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(RecordController::DataFileName);
    const QByteArray start = asciiRecords(30);
    QVERIFY(writeFile(path, start));
    const QString newName = path + QStringLiteral("-new");
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    // The link row points the new file's name here. If the removal wrote through the link instead
    // of taking it away, "kept" would be overwritten.
    QVERIFY(writeFile(elsewhere, "kept"));
    QVERIFY(folder ? QDir().mkdir(newName) : QFile::link(elsewhere, newName));

    DataFile file;
    QVERIFY(file.open(path));
    // Record 5 goes before record 1, so neither number is shifted by the other removal. The
    // expected bytes are cut in the same order, first at 4240 and then at 0, which leaves 28 of
    // the 30 records.
    QVERIFY(file.removeRecord(5));
    QVERIFY(file.removeRecord(1));
    file.close();
    QCOMPARE(readFile(path), QByteArray(start).remove(4 * 1060, 1060).remove(0, 1060));
    QCOMPARE(readFile(elsewhere), QByteArray("kept"));
    // The folder must still be there, as it is not the removal's to delete; in the link row no
    // folder may have appeared.
    QCOMPARE(QFileInfo(newName).isDir(), folder);
}

void TestRemovals::fileReachedThroughALink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString real = dir.filePath(QStringLiteral("kept/morvane.dat"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("kept"))));
    const QByteArray start = asciiRecords(10);
    QVERIFY(writeFile(real, start));
    // Mode 0640, set explicitly so that the umask has no say. A file newly made by the removal
    // would not have it by itself.
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString path = dir.filePath(RecordController::DataFileName);
    QVERIFY(QFile::link(real, path));

    DataFile file;
    QVERIFY(file.open(path));
    QVERIFY(file.removeRecord(3));
    QCOMPARE(DataFile::recordCount(file.length()), 9);
    file.close();
    // A removal that renamed its new file onto the link's own name would leave a plain file there
    // and the old records in the folder "kept".
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(readFile(real), QByteArray(start).remove(2 * 1060, 1060));
    struct stat info;
    QCOMPARE(::stat(qPrintable(real), &info), 0);
    // The mask drops the file type and keeps the permission bits with the set-id and sticky bits,
    // so an extra bit would be noticed too.
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
}

void TestRemovals::fileWithAnAccessList()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(RecordController::DataFileName);
    const QByteArray start = asciiRecords(10);
    QVERIFY(writeFile(path, start));
    // The kernel's form of "user::rw-, user:12345:r--, group::r--, mask::r--, other::---".
    QByteArray acl;
    // Appends the lowest size bytes of value, least significant first, whatever the machine's own
    // order: 12345 is 0x3039, so put(12345, 4) appends 39 30 00 00.
    auto put = [&acl](quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            acl.append(char((value >> (8 * i)) & 0xFF));
    };
    // The version of the format, four bytes, followed by five entries of eight bytes each: 44
    // bytes in all.
    put(2, 4);
    // Tag, permissions and id, in rising order of the tags, which the kernel insists on. The id
    // counts just for the named user; elsewhere ~0u stands for no id.
    for (const auto& [tag, permissions, id] :
         {std::tuple{0x01u, 6u, ~0u}, std::tuple{0x02u, 4u, 12345u}, std::tuple{0x04u, 4u, ~0u},
          std::tuple{0x10u, 4u, ~0u}, std::tuple{0x20u, 0u, ~0u}}) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    const QByteArray name = QFile::encodeName(path);
    if (::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
        QSKIP("this file system keeps no access lists");
    // Taken once the list is set and before the removal, to hold the file's inode number for the
    // last check.
    struct stat before;
    QCOMPARE(::stat(name.constData(), &before), 0);

    DataFile file;
    QVERIFY(file.open(path));
    QVERIFY(file.removeRecord(1));
    file.close();
    QCOMPARE(readFile(path), QByteArray(start).remove(0, 1060));
    // As long as the list that was set. If the file now had a longer one, getxattr would fail and
    // return -1; a shorter one would show in the returned size.
    QByteArray kept(acl.size(), '\0');
    QCOMPARE(::getxattr(name.constData(), "system.posix_acl_access", kept.data(), size_t(kept.size())),
             ssize_t(acl.size()));
    QCOMPARE(kept, acl);
    struct stat after;
    QCOMPARE(::stat(name.constData(), &after), 0);
    // The same inode means that the records were moved within the file. A file put in its place
    // would have a new number, and its access list would have to be made afresh.
    QCOMPARE(after.st_ino, before.st_ino);
}

QTEST_GUILESS_MAIN(TestRemovals)
#include "tst_removals.moc"
