// SPDX-License-Identifier: GPL-2.0-or-later
#include "recoveryfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Exercises the file beside a data file that keeps unsaved edits, from opening and writing to
// clearing and closing, on real files in a temporary folder. The helpers spell out an entry byte
// by byte on their own, so the tests can both check what RecoveryFile writes and plant entries for
// it to find. An entry is tied to its data file by device and inode, which the tests must read
// from the file just made. An object is opened first, then asked what it found, written or
// cleared, and closed with a flag that says whether the file goes. The later tests cover names
// that must not be touched, permissions and ownership.
RecoveryFile::Edits sampleEdits(int number)
{
    RecoveryFile::Edits edits;
    edits.number = number;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        edits.texts[size_t(k)] = VerbRecord::fixedWidth(QStringLiteral("r%1 f%2").arg(number).arg(k));
    // These texts replace some of the plain ones: accents, Japanese, an empty text, outer spaces
    // and a character that code page 932 lacks. They must come back exactly, so the file can
    // neither use the field's encoding nor trim or pad.
    edits.texts[0] = QStringLiteral("parlò");
    edits.texts[5] = QStringLiteral("話す");
    edits.texts[6] = QString();
    edits.texts[7] = QStringLiteral("  spazi  ");
    edits.texts[8] = QStringLiteral("😀 non in 932");
    return edits;
}

// The bytes and their checksum, FNV-1a as the journal's.
QByteArray sealed(const QByteArray& bytes)
{
    // Unsigned 32-bit arithmetic wraps around, and the hash counts on that.
    quint32 hash = 2166136261u;
    // The cast to uchar matters for bytes from 0x80 up: a signed char would be extended with ones
    // and change the upper bits of the hash.
    for (const char c : bytes)
        hash = (hash ^ uchar(c)) * 16777619u;
    return bytes + littleEndian(hash, 4);
}

// What edits were made over: the data file's identity (none in a table's rows, see identified()) and a record.
const QByteArray StoredRecordBytes = QByteArray(1060, 'r');

RecoveryFile::Tie tieOf(const QString& dataPath)
{
    // stat follows links, so a linked data file gives the identity of its target.
    // linkedDataFileKeepsItBesideTheTarget reads the target directly and expects the same tie in
    // the entry.
    struct stat info;
    if (::stat(QFile::encodeName(dataPath).constData(), &info) != 0)
        return {};
    return {quint64(info.st_dev), quint64(info.st_ino), StoredRecordBytes};
}

// The entry as the file must hold it, spelled out byte by byte, without its checksum.
QByteArray entryBody(const RecoveryFile::Edits& edits, const RecoveryFile::Tie& tie = {0, 0, StoredRecordBytes})
{
    // The fixed part is 32 bytes: format at 0, device at 8, inode at 16, record number at 24, size
    // of the stored record at 28. The stored record starts at 32 and, being 1060 bytes long, puts
    // the first text's length at 1092. Rows that damage single places use these offsets.
    QByteArray bytes = QByteArray("QCRD0002") + littleEndian(tie.device, 8) + littleEndian(tie.inode, 8) +
                       littleEndian(quint64(edits.number), 4) + littleEndian(quint64(tie.stored.size()), 4) +
                       tie.stored;
    // The length counts UTF-8 bytes, not characters: "parlò" has five characters and is written
    // with length 6. An empty text is four zero bytes and nothing more.
    for (const QString& text : edits.texts)
        bytes += littleEndian(quint64(text.toUtf8().size()), 4) + text.toUtf8();
    return bytes;
}

QByteArray entryBytes(const RecoveryFile::Edits& edits, const RecoveryFile::Tie& tie = {0, 0, StoredRecordBytes})
{
    return sealed(entryBody(edits, tie));
}

// A table row's entry made over the data file of tie: the identity put in, sealed again where it was sealed.
QByteArray identified(QByteArray bytes, const RecoveryFile::Tie& tie)
{
    // Rows of another format or too short to hold the identity go through unchanged.
    if (!bytes.startsWith("QCRD0002") || bytes.size() < 28)
        return bytes;
    // The last four bytes are tested as the checksum of the rest. A row that was damaged on
    // purpose is not sealed again, or it would turn into a good entry.
    const bool wasSealed = sealed(bytes.chopped(4)) == bytes;
    bytes.replace(8, 16, littleEndian(tie.device, 8) + littleEndian(tie.inode, 8));
    return wasSealed ? sealed(bytes.chopped(4)) : bytes;
}

mode_t modeOf(const QString& path)
{
    struct stat info;
    // lstat looks at the name itself, not at what a link leads to. A name that is missing gives 0,
    // which no test expects as a mode.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

} // namespace

// Each test has a folder of its own, so what one leaves behind cannot be found by the next.
class TestRecoveryFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void writtenEditsAreFoundAtTheNextOpen();
    void fileHoldsTheEntryByteByByte();
    void clearedFileHoldsNothing();
    void clearEmptiesWhatTheFileHeld_data();
    void clearEmptiesWhatTheFileHeld();
    void onlyAWholeEntryIsFound_data();
    void onlyAWholeEntryIsFound();
    void removedOnlyWhileTheNameLeadsToIt_data();
    void removedOnlyWhileTheNameLeadsToIt();
    void nameThatIsNoFileIsLeftAlone_data();
    void nameThatIsNoFileIsLeftAlone();
    void takesTheDataFilesPermissions_data();
    void takesTheDataFilesPermissions();
    void linkedDataFileKeepsItBesideTheTarget();
    void anotherUsersFileIsNotUsed();

private:
    QString dataPath() const { return m_dir->filePath(QStringLiteral("morvane.dat")); }
    // The name is the data file's with "-card" added; a file set aside gets "-aside" on top of
    // that.
    QString cardPath() const { return dataPath() + QStringLiteral("-card"); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QTest runs this before each test and each row of a table. Replacing the pointer deletes the
// folder of the run before, with its files.
void TestRecoveryFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The data file must exist before open, as the tie is taken from its device and inode.
    QVERIFY(writeFile(dataPath(), QByteArray(1060, ' ')));
}

void TestRecoveryFile::writtenEditsAreFoundAtTheNextOpen()
{
    {
        RecoveryFile file;
        QVERIFY(file.open(dataPath()));
        QVERIFY(!file.found());
        QVERIFY(file.write(sampleEdits(2), StoredRecordBytes));
        // Written again, shorter: nothing of the longer entry stays behind.
        QVERIFY(file.write(sampleEdits(1), StoredRecordBytes));
        // False keeps the file, as an end with edits still unsaved would. The block then destroys
        // the object, so that the second one starts from the disk alone.
        file.close(false);
    }
    RecoveryFile again;
    QVERIFY(again.open(dataPath()));
    QVERIFY(again.found());
    QCOMPARE(again.found()->number, 1);
    QCOMPARE(again.found()->texts, sampleEdits(1).texts);
    QCOMPARE(again.foundStored(), StoredRecordBytes);
}

void TestRecoveryFile::fileHoldsTheEntryByteByByte()
{
    RecoveryFile file;
    QVERIFY(file.open(dataPath()));
    QVERIFY(file.write(sampleEdits(32767), StoredRecordBytes));
    // 32767 is one below the number that onlyAWholeEntryIsFound expects to be refused, so the
    // upper end of the range is written here.
    QCOMPARE(readFile(cardPath()), entryBytes(sampleEdits(32767), tieOf(dataPath())));
}

void TestRecoveryFile::clearedFileHoldsNothing()
{
    RecoveryFile file;
    QVERIFY(file.open(dataPath()));
    QVERIFY(file.write(sampleEdits(3), StoredRecordBytes));
    QVERIFY(file.clear());
    // Clearing empties the file but leaves it in place, and the next open must take an empty file
    // for no edits, not for a damaged entry.
    QCOMPARE(readFile(cardPath()), QByteArray());
    file.close(false);
    QVERIFY(QFileInfo::exists(cardPath()));
    RecoveryFile again;
    QVERIFY(again.open(dataPath()));
    QVERIFY(!again.found());
}

void TestRecoveryFile::clearEmptiesWhatTheFileHeld_data()
{
    // Edits in the file at the open; how many writes follow the open, each after a clear.
    QTest::addColumn<bool>("foundEdits");
    QTest::addColumn<int>("writes");

    QTest::newRow("edits found at the open") << true << 0;
    QTest::newRow("edits written into a file found empty") << false << 1;
    QTest::newRow("edits written again after a clear") << false << 2;
    QTest::newRow("edits written over edits found") << true << 1;
}

// An object can learn in two ways that the file holds something: from the open or from its own
// write. Clearing has to work after either, so a row covers each and their mixtures.
void TestRecoveryFile::clearEmptiesWhatTheFileHeld()
{
    QFETCH(bool, foundEdits);
    QFETCH(int, writes);

    // The entry carries the real identity of the data file, or the open would set it aside and
    // find nothing.
    if (foundEdits)
        QVERIFY(writeFile(cardPath(), entryBytes(sampleEdits(2), tieOf(dataPath()))));
    RecoveryFile file;
    QVERIFY(file.open(dataPath()));
    QCOMPARE(bool(file.found()), foundEdits);
    for (int i = 0; i < writes; ++i) {
        // With two writes the order is write, clear, write, clear, so the second clear meets a
        // file that was emptied once already.
        if (i > 0)
            QVERIFY(file.clear());
        QVERIFY(file.write(sampleEdits(3), StoredRecordBytes));
    }
    QVERIFY(file.clear());
    QCOMPARE(readFile(cardPath()), QByteArray());
    // Cleared twice, it stays empty.
    QVERIFY(file.clear());
    QCOMPARE(readFile(cardPath()), QByteArray());
}

void TestRecoveryFile::onlyAWholeEntryIsFound_data()
{
    // Built with device and inode 0, because the rows are also needed as plain bytes before a test
    // knows its file; identified() puts the true ones in later.
    const QByteArray body = entryBody(sampleEdits(4));
    const QByteArray whole = sealed(body);
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    QTest::newRow("a whole entry") << whole << true;
    QTest::newRow("cut short by a crash") << whole.left(whole.size() - 9) << false;
    QTest::newRow("a checksum that does not match") << QByteArray(whole).replace(20, 1, "X") << false;
    // The rest with checksums that match.
    QTest::newRow("another format") << sealed(QByteArray(body).replace(7, 1, "3")) << false;
    // Slicing off 24 bytes takes away the format and the identity, so the record number follows
    // the old format name at once.
    QTest::newRow("the last version's format, which names no data file")
        << sealed(QByteArray("QCRD0001") + body.sliced(24)) << false;
    QTest::newRow("another data file's: another inode") << sealed(QByteArray(body).replace(16, 1, "\x01")) << false;
    QTest::newRow("another data file's: another device") << sealed(QByteArray(body).replace(8, 1, "\x01")) << false;
    QTest::newRow("record 0") << entryBytes(sampleEdits(0)) << false;
    QTest::newRow("a record past the limit") << entryBytes(sampleEdits(32768)) << false;
    QTest::newRow("bytes after the last text") << sealed(body + "x") << false;
    // Offset 1092 is the length of the first text. It claims 16,777,215 bytes with a valid
    // checksum, so the reader has to hold each length against the bytes left.
    QTest::newRow("a text longer than the entry")
        << sealed(QByteArray(body).replace(32 + 1060, 4, littleEndian(0xFFFFFF, 4))) << false;
    QTest::newRow("a stored record longer than the entry")
        << sealed(QByteArray(body).replace(28, 4, littleEndian(0xFFFFFF, 4))) << false;
    // The last text of this sample is "r4 f52", six bytes, and its length takes four more: cutting
    // ten bytes leaves a body that ends cleanly but one text short.
    QTest::newRow("52 texts") << sealed(body.left(body.size() - 4 - sampleEdits(4).texts[52].toUtf8().size())) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestRecoveryFile::onlyAWholeEntryIsFound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);
    // The rows are made over no file: the identity of this one goes in, but for the rows of another's.
    const RecoveryFile::Tie tie = tieOf(dataPath());
    // The row's name decides which half of the identity is put out by one, so renaming these rows
    // changes what they test.
    const bool another = QByteArrayView(QTest::currentDataTag()).startsWith("another data file");
    RecoveryFile::Tie written = tie;
    if (another) {
        written.device = tie.device + (QByteArrayView(QTest::currentDataTag()).endsWith("device") ? 1 : 0);
        written.inode = tie.inode + (QByteArrayView(QTest::currentDataTag()).endsWith("inode") ? 1 : 0);
    }
    bytes = identified(bytes, written);
    QVERIFY(writeFile(cardPath(), bytes));
    RecoveryFile file;
    QVERIFY(file.open(dataPath()));
    // The entry was there before the open, which alone has to judge it.
    QCOMPARE(bool(file.found()), found);
    if (found) {
        QVERIFY(*file.found() == sampleEdits(4));
        QCOMPARE(file.foundStored(), StoredRecordBytes);
        // Opening changes nothing; what to do with it is the caller's.
        QCOMPARE(readFile(cardPath()), bytes);
        QVERIFY(!QFileInfo::exists(cardPath() + QStringLiteral("-aside")));
        return;
    }
    // Anything else is set aside unread, beside it, and the file starts empty.
    QCOMPARE(readFile(cardPath()), QByteArray());
    // An empty file holds nothing worth keeping, so nothing is set aside for it.
    QCOMPARE(QFileInfo::exists(cardPath() + QStringLiteral("-aside")), !bytes.isEmpty());
    if (!bytes.isEmpty())
        QCOMPARE(readFile(cardPath() + QStringLiteral("-aside")), bytes);
}

void TestRecoveryFile::removedOnlyWhileTheNameLeadsToIt_data()
{
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("a clean end removes it") << true << false;
    QTest::newRow("any other end keeps it") << false << false;
    QTest::newRow("a file put in its place is not removed") << true << true;
}

// The third row is the delicate one: the name exists at the close but leads to a different file,
// so the name alone is not enough to decide on removal.
void TestRecoveryFile::removedOnlyWhileTheNameLeadsToIt()
{
    QFETCH(bool, remove);
    QFETCH(bool, replaced);
    RecoveryFile file;
    QVERIFY(file.open(dataPath()));
    QVERIFY(file.write(sampleEdits(1), StoredRecordBytes));
    if (replaced) {
        QVERIFY(QFile::remove(cardPath()));
        QVERIFY(writeFile(cardPath(), "someone else's"));
    }
    file.close(remove);
    // The file is gone in one case, when removal was asked for and nobody replaced it.
    QCOMPARE(QFileInfo::exists(cardPath()), !remove || replaced);
    if (replaced)
        QCOMPARE(readFile(cardPath()), QByteArray("someone else's"));
}

void TestRecoveryFile::nameThatIsNoFileIsLeftAlone_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a link to another file") << QStringLiteral("link");
    QTest::newRow("a dangling link") << QStringLiteral("dangling");
    QTest::newRow("a folder") << QStringLiteral("folder");
    QTest::newRow("a FIFO") << QStringLiteral("fifo");
}

// Each case puts something other than a regular file under the name. Following a link would write
// into a file that has nothing to do with the edits, and a dangling one would create it.
void TestRecoveryFile::nameThatIsNoFileIsLeftAlone()
{
    QFETCH(QString, what);
    const QString victim = m_dir->filePath(QStringLiteral("victim"));
    if (what == QLatin1String("link")) {
        QVERIFY(writeFile(victim, "precious"));
        QVERIFY(QFile::link(victim, cardPath()));
    } else if (what == QLatin1String("dangling")) {
        QVERIFY(QFile::link(victim, cardPath()));
    } else if (what == QLatin1String("folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("morvane.dat-card")));
    } else {
        // Nothing holds the other end of the FIFO, so an open that waits for a partner would hang
        // the test instead of failing.
        QVERIFY(::mkfifo(QFile::encodeName(cardPath()).constData(), 0600) == 0);
    }
    RecoveryFile file;
    QVERIFY(!file.open(dataPath()));
    QCOMPARE(file.failure(), RecoveryFile::Failure::NotRegular);
    QVERIFY(!file.isOpen());
    // After a failed open the object must refuse to write, and the close that asks for removal
    // must leave the name alone.
    QVERIFY(!file.write(sampleEdits(1), StoredRecordBytes));
    file.close(true);
    if (what == QLatin1String("link"))
        QCOMPARE(readFile(victim), QByteArray("precious"));
    if (what == QLatin1String("dangling"))
        QVERIFY(!QFileInfo::exists(victim));
    // exists() follows links and is false for a dangling one, so the link itself is asked for
    // first.
    QVERIFY(QFileInfo(cardPath()).isSymLink() || QFileInfo::exists(cardPath()));
}

void TestRecoveryFile::takesTheDataFilesPermissions_data()
{
    QTest::addColumn<bool>("existed");
    QTest::newRow("created") << false;
    QTest::newRow("found with other permissions") << true;
}

void TestRecoveryFile::takesTheDataFilesPermissions()
{
    QFETCH(bool, existed);
    // Set with chmod because the mode of a newly created file also depends on the umask of whoever
    // runs the test.
    QVERIFY(::chmod(QFile::encodeName(dataPath()).constData(), 0640) == 0);
    if (existed) {
        QVERIFY(writeFile(cardPath(), QByteArray()));
        // Wider than the data file's on purpose: an old file that others could read or write has
        // to be narrowed to 0640 at the open.
        QVERIFY(::chmod(QFile::encodeName(cardPath()).constData(), 0666) == 0);
    }
    RecoveryFile file;
    QVERIFY(file.open(dataPath()));
    QCOMPARE(modeOf(cardPath()), mode_t(0640));
}

void TestRecoveryFile::linkedDataFileKeepsItBesideTheTarget()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("real")));
    const QString target = m_dir->filePath(QStringLiteral("real/verbs.dat"));
    // The data file moves into the subfolder and a link takes its old name, so open is given a
    // path whose folder is not the one the data lives in.
    QVERIFY(QFile::rename(dataPath(), target));
    QVERIFY(QFile::link(target, dataPath()));
    RecoveryFile file;
    QVERIFY(file.open(dataPath()));
    QVERIFY(file.write(sampleEdits(1), StoredRecordBytes));
    // Beside the target the same file is found whichever link the data is opened through.
    QCOMPARE(readFile(target + QStringLiteral("-card")), entryBytes(sampleEdits(1), tieOf(target)));
    QVERIFY(!QFileInfo::exists(cardPath()));
    file.close(true);
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("-card")));
}

void TestRecoveryFile::anotherUsersFileIsNotUsed()
{
    // Giving a file away needs root, so for other users the test is skipped, not failed.
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const QByteArray theirs = entryBytes(sampleEdits(1));
    QVERIFY(writeFile(cardPath(), theirs));
    // The running user is 0 here, so another number makes the file a stranger's.
    QVERIFY(::chown(QFile::encodeName(cardPath()).constData(), 65534, 65534) == 0);
    RecoveryFile file;
    QVERIFY(!file.open(dataPath()));
    QCOMPARE(file.failure(), RecoveryFile::Failure::NotOwned);
    QVERIFY(!file.found());
    file.close(true);
    // Refused means left whole: neither emptied, set aside nor removed, even by a close that asks
    // for removal.
    QCOMPARE(readFile(cardPath()), theirs);
}

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "tst_recoveryfile.moc"
