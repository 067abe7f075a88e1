// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile.h"
#include "fieldcodec.h"
#include "filesizelimit.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fills fields 0, 1 and 3 and the forms; field 2 stays as the constructor leaves it. Two samples
// with different infinitives differ in field 0 alone, so a test that tells them apart by their
// bytes relies on the first 20 bytes of the record.
VerbRecord sampleRecord(const QString& infinitive)
{
    VerbRecord record;
    record.storeField(0, infinitive);
    record.storeField(1, QStringLiteral("parlato"));
    record.storeField(3, QStringLiteral("avere"));
    // Each form gets its own text, so forms swapped or shifted within a record would show in a
    // comparison.
    for (int j = 0; j < VerbRecord::FormCount; ++j)
        record.Forms[size_t(j)] = VerbRecord::fixedWidth(QStringLiteral("form%1").arg(j));
    return record;
}

// QVERIFY returns from the function it stands in, so a failed open leaves this helper while the
// calling test runs on, already marked as failed. The bytes are flushed when the local QFile is
// destroyed, before the caller opens the same path.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The descriptor this process holds on the file at path, as the system lists it (also once the name is gone), so
// that a test can make the file's reads fail under the open file.
int descriptorOf(const QString& path)
{
    const QFileInfo info(path);
    // Just the folder is made canonical, because canonicalFilePath() gives an empty string for a
    // name that no longer exists and the file may have been removed. The entries of /proc/self/fd
    // show resolved paths, so a temporary folder reached through a link would not match otherwise.
    const QByteArray target =
        QFile::encodeName(QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName());
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // QDir::System is needed to list links that lead nowhere, which is what the entry of a removed
    // file looks like to QDir.
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        char link[4096];
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), link, sizeof link);
        // readlink() writes no terminating zero, so the length comes from its result. A descriptor
        // closed since the listing gives -1, which becomes an empty array and matches nothing.
        const QByteArray to(link, qMax<ssize_t>(n, 0));
        // Linux appends " (deleted)" once the name is gone. After a replacement the plain name
        // belongs to the new file, and the descriptor on the old one is still found through this
        // second form.
        if (to == target || to == target + " (deleted)")
            return fd.toInt();
    }
    return -1;
}

// The journal as a save leaves it once the record is in the file: one entry's room, holding none.
bool holdsNoEntry(const QByteArray& journal)
{
    // The size is two records of 1060 bytes and 36 bytes more. Both halves matter: a journal of
    // the right size that still starts with the tag holds an entry, and one without the tag but
    // longer has not been brought back to one entry's room.
    return journal.size() == 2156 && !journal.startsWith("QJNL");
}

// Records 1 to count, each with its own infinitive.
QByteArray numberedRecords(int count)
{
    // Record n starts at byte (n - 1) * 1060. The distinct infinitives let a test see which record
    // landed in which slot after a move.
    QByteArray bytes;
    for (int n = 1; n <= count; ++n)
        bytes += recordBytes(sampleRecord(QStringLiteral("verbo%1").arg(n)));
    return bytes;
}

} // namespace

// Each test works on real files in a fresh temporary folder: it lays down a data file, and often a
// journal, byte by byte, lets DataFile open or change them, and compares the resulting bytes. A
// slot whose name ends in _data supplies the rows for the slot of the same name without it, and
// init() runs before each row. Interrupted saves are mostly imitated by writing the torn state
// directly, so the expected bytes depend on the record length of 1060 and on the layout that
// journalEntry() builds.
class TestDataFile : public QObject {
    Q_OBJECT

private slots:
    void removeRecordMovesTheRestUp_data();
    void removeRecordMovesTheRestUp();
    void openCompletesARemovalCutShort_data();
    void openCompletesARemovalCutShort();
    void removalThatNoLongerFitsIsSetAside_data();
    void removalThatNoLongerFitsIsSetAside();
    void importIsCutBackOnlyOnItsOwnFile_data();
    void importIsCutBackOnlyOnItsOwnFile();
    void importCutShortIsUndoneFromTheOtherName();
    void init();
    void recordCount_data();
    void recordCount();
    void isStored_data();
    void isStored();
    void missingFileIsCreatedEmpty();
    void writePastTheEndExtendsTheFile();
    void writeOverwritesOnlyItsSlot();
    void readPastTheEndGivesSpaces();
    void readOfAPartialSlot();
    void readOfAZeroFilledSlotGivesSpaces();
    void singleByteRecordReadsBackTheSame();
    void principalRowsMatchTheRecords_data();
    void principalRowsMatchTheRecords();
    void readRecordsVisitsEachRecordInOrder();
    void aFailedReadStopsTheReadersOfEveryRecord();
    void secondOpenFailsOnTheLock();
    void openFailsOnADirectory();
    void failedWriteLeavesTheLengthUnchanged();
    void openCompletesAWriteCutShort_data();
    void openCompletesAWriteCutShort();
    void openCompletesAPreviousVersionsSave_data();
    void openCompletesAPreviousVersionsSave();
    void noJournalStaysAfterClose();
    void abandonedStartLeavesNothingItMade_data();
    void abandonedStartLeavesNothingItMade();
    void entryThatDoesNotFitTheFileIsSetAside_data();
    void entryThatDoesNotFitTheFileIsSetAside();
    void putBackEntryRestoresTheOldRecord_data();
    void putBackEntryRestoresTheOldRecord();
    void journalNameThatIsNoFileStopsTheOpen_data();
    void journalNameThatIsNoFileStopsTheOpen();
    void journalTakesTheFilesPermissions_data();
    void journalTakesTheFilesPermissions();
    void linkPlantedWhileOpenIsNeverFollowed();
    void linkedFileKeepsItsJournalBesideTheTarget();
    void replacedOrRemovedFileIsNotWritten_data();
    void replacedOrRemovedFileIsNotWritten();
    void unchangedFieldsKeepTheirBytes_data();
    void unchangedFieldsKeepTheirBytes();
    void failedReadIsNotTakenForTheEnd();

private:
    // The name is inside the current folder, so it changes with each init(); a path kept from an
    // earlier row would point into a deleted folder.
    QString path() const { return m_dir->filePath(QStringLiteral("morvane.dat")); }
    // Owns the folder: replacing or destroying the object deletes the folder with the files in it,
    // including journals and set-aside entries a test leaves behind.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// One file under two names in two folders: an import from A killed before its end, then a start from B, which
// cuts it back as A's start would, and a new record saved there, which the next start from A keeps.
void TestDataFile::importCutShortIsUndoneFromTheOtherName()
{
    const QString inA = m_dir->filePath(QStringLiteral("A/morvane.dat"));
    const QString inB = m_dir->filePath(QStringLiteral("B/morvane.dat"));
    // Separate folders give the two names separate places for a journal, since it is looked for
    // beside the name that was opened.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("A")) && QDir(m_dir->path()).mkdir(QStringLiteral("B")));
    const QByteArray three = recordBytes(sampleRecord(QStringLiteral("vecchio"))).repeated(3);
    writeBytes(inA, three);
    // A hard link, not a symbolic one: both names are equal entries for one file, so resolving
    // either path does not lead to the other.
    QCOMPARE(::link(QFile::encodeName(inA).constData(), QFile::encodeName(inB).constData()), 0);

    // The import's process ends once its 500 records are written, before they are synced and reported done.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child leaves through _exit() on each path, so no destructor runs: DataFile cannot tidy
    // up its journal and the child cannot delete the parent's temporary folder. Status 1 means the
    // open failed, 2 that appendRecords() returned, and 0 that the progress callback was reached.
    if (child == 0) {
        DataFile fromA;
        if (!fromA.open(inA))
            ::_exit(1);
        // Record 4 is the first free number after the three stored ones, so the import begins at
        // byte 3180, right where the old file ended.
        const QByteArray rows = recordBytes(sampleRecord(QStringLiteral("importato"))).repeated(500);
        fromA.appendRecords(4, rows, [](int) -> bool { ::_exit(0); });
        ::_exit(2);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Proves that the child died with all its records in the file: 3 old and 500 imported ones,
    // 533180 bytes. Without this check the cut-back below could pass on a file that never grew.
    QCOMPARE(QFileInfo(inA).size(), 503 * 1060);

    const QByteArray added = recordBytes(sampleRecord(QStringLiteral("saved-in-B")));
    {
        DataFile fromB;
        QVERIFY(fromB.open(inB));
        // Checked before the new save, so that the cut-back is known to come from the open and not
        // from the write that follows.
        QCOMPARE(readFile(inB), three);
        QVERIFY(fromB.writeRecord(4, sampleRecord(QStringLiteral("saved-in-B"))));
        QVERIFY(fromB.close());
    }
    DataFile again;
    // This start must not cut the file back to three records again: that would drop bytes 3180 to
    // 4239, the record saved through the other name.
    QVERIFY(again.open(inA));
    again.close();
    QCOMPARE(readFile(inA), three + added);
    QVERIFY(!QFile::exists(inA + QStringLiteral("-journal")));
}

void TestDataFile::init()
{
    // The new folder exists before the assignment destroys the old one, so two rows never share a
    // folder and nothing from the previous row can affect the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The rows cover the different amounts of data to move: four records after the first of five, none
// after the last, and none at all with an empty file as the result. The row with a partial slot
// has 300 bytes behind three records, which must move up too.
void TestDataFile::removeRecordMovesTheRestUp_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("partial");
    QTest::newRow("the first of five") << 5 << 1 << 0;
    QTest::newRow("one in the middle") << 5 << 3 << 0;
    QTest::newRow("the last") << 5 << 5 << 0;
    QTest::newRow("the only one") << 1 << 1 << 0;
    QTest::newRow("before a partial last slot") << 3 << 2 << 300;
}

void TestDataFile::removeRecordMovesTheRestUp()
{
    QFETCH(int, count);
    QFETCH(int, number);
    QFETCH(int, partial);
    const QByteArray start = numberedRecords(count) + QByteArray(partial, 'x');
    writeBytes(path(), start);
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY2(file.removeRecord(number), qPrintable(file.errorString()));
    // Exactly one slot goes, whatever follows it. With three records and 300 bytes, 3480 becomes
    // 2420, so the partial slot keeps its length.
    QCOMPARE(file.length(), start.size() - 1060);
    // The journal keeps the room the moved records took, but no entry.
    QVERIFY(!readFile(path() + "-journal").startsWith("QJNL"));
    // The number asked for now lies past the stored records and must be refused. After one of five
    // is removed, number 5 no longer exists; in the row with the partial slot the number is 4,
    // while two whole records and 300 bytes remain.
    QVERIFY(!file.removeRecord(count + (partial > 0 ? 1 : 0)));
    file.close();
    QVERIFY(!QFile::exists(path() + "-journal"));
    // The expected bytes are computed by taking the slot out of the original array: for number 3
    // that is bytes 2120 to 3179, with all later bytes, whole records or not, following on.
    QCOMPARE(readFile(path()), QByteArray(start).remove((number - 1) * 1060, 1060));
}

// The states follow the order of a removal: entry written, records moved up, file cut. Direction 4
// makes the open finish the removal, and direction 5 makes it restore the six records from the
// same torn bytes.
void TestDataFile::openCompletesARemovalCutShort_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("removed");
    QTest::newRow("killed before the first byte moved") << "untouched" << 4 << true;
    QTest::newRow("killed half way through the move") << "half" << 4 << true;
    QTest::newRow("killed before the cut") << "moved" << 4 << true;
    QTest::newRow("killed after the cut") << "cut" << 4 << true;
    QTest::newRow("a failed removal half put back") << "half" << 5 << false;
}

// Record 2 of 6 is being removed; the journal holds records 3 to 6 after the entry.
void TestDataFile::openCompletesARemovalCutShort()
{
    QFETCH(QString, state);
    QFETCH(int, direction);
    QFETCH(bool, removed);
    const QByteArray start = numberedRecords(6);
    const QByteArray end = QByteArray(start).remove(1060, 1060);
    QByteArray torn = start;
    // Half way, bytes 1060 to 3059 have moved: slot 2 holds all of record 3, and slot 3 holds 940
    // bytes of record 4 followed by the rest of the old record 3. In the "moved" state slots 2 to
    // 5 are done and slot 6 still holds a second copy of record 6. "untouched" matches no branch
    // and keeps the original bytes.
    if (state == QLatin1String("half"))
        torn.replace(1060, 2000, end.mid(1060, 2000));
    else if (state == QLatin1String("moved"))
        torn.replace(1060, 4 * 1060, end.mid(1060));
    else if (state == QLatin1String("cut"))
        torn = end;
    writeBytes(path(), torn);
    // A removal has no new bytes, so zeros fill that part of the entry. The length is that of the
    // file before the removal, 6360, even where the file has already been cut to 5300.
    const QByteArray entry =
        journalEntry(2, start.size(), QByteArray(1060, '\0'), start.mid(1060, 1060), JournalDirection(direction));
    // Records 3 to 6 start at byte 2120 of the original. The copy behind the entry is what allows
    // either direction to work after the move has overwritten part of the file.
    writeBytes(path() + "-journal", entry + start.mid(2 * 1060));

    DataFile file;
    QVERIFY2(file.open(path()), qPrintable(file.errorString()));
    // The journal held four moved records more than this, so the check also shows that it shrinks
    // back to one entry's room once the removal is settled.
    QVERIFY(holdsNoEntry(readFile(path() + "-journal")));
    file.close();
    QCOMPARE(readFile(path()), removed ? end : start);
}

// Each row puts a foreign record where the interrupted removal could not have left one. Slot 3,
// for example, may hold record 3, record 4 or a mix of them, but not a third record.
void TestDataFile::removalThatNoLongerFitsIsSetAside_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("cut");
    QTest::newRow("a later save over a moved record") << 3 << false;
    QTest::newRow("a later save over the last record, before the cut") << 6 << false;
    QTest::newRow("a later save after the cut") << 4 << true;
    QTest::newRow("a later save over the slot of the removed record") << 2 << false;
}

// Record 2 of 6 was being removed when the program was killed; since then a save from another name of the file
// (or on another file of that length) wrote one slot. The entry must not move the records over it.
void TestDataFile::removalThatNoLongerFitsIsSetAside()
{
    QFETCH(int, slot);
    QFETCH(bool, cut);
    const QByteArray start = numberedRecords(6);
    // After the cut the file has five records, so slot 4 should hold the former record 5; before
    // the cut all six slots are in their original state apart from the later save.
    QByteArray later = cut ? QByteArray(start).remove(1060, 1060) : start;
    later.replace(qsizetype(slot - 1) * 1060, 1060, recordBytes(sampleRecord(QStringLiteral("saved-later"))));
    writeBytes(path(), later);
    const QByteArray entry =
        journalEntry(2, start.size(), QByteArray(1060, '\0'), start.mid(1060, 1060), JournalDirection(4));
    writeBytes(path() + "-journal", entry + start.mid(2 * 1060));

    DataFile file;
    QVERIFY2(file.open(path()), qPrintable(file.errorString()));
    QCOMPARE(file.journalSetAside(), path() + "-journal-aside");
    // The file is compared right after the open and once more after the close, as both are moments
    // at which the entry might be applied.
    QCOMPARE(readFile(path()), later);
    // The whole journal is kept, including the records behind the entry, so the set-aside copy
    // still holds the removed record and the ones that were to move.
    QCOMPARE(readFile(path() + "-journal-aside"), entry + start.mid(2 * 1060));
    file.close();
    QCOMPARE(readFile(path()), later);
}

void TestDataFile::importIsCutBackOnlyOnItsOwnFile_data()
{
    QTest::addColumn<bool>("ownFile");
    QTest::newRow("its own file: cut back") << true;
    QTest::newRow("another file, longer than the length it keeps: set aside") << false;
}

// An import of two records after three, killed before its end: the entry keeps the third record's bytes.
void TestDataFile::importIsCutBackOnlyOnItsOwnFile()
{
    QFETCH(bool, ownFile);
    const QByteArray three = numberedRecords(3);
    // Both files are 5300 bytes long and end in the same two imported records. The other file
    // holds records 2, 3 and 4, so its third slot has "verbo4" where the entry keeps "verbo3"; the
    // length alone could not tell them apart.
    const QByteArray file = (ownFile ? three : numberedRecords(4).mid(1060)) +
                            recordBytes(sampleRecord(QStringLiteral("importato"))).repeated(2);
    writeBytes(path(), file);
    // Number 4 is the first imported record and 3180 the length to cut back to. The old-bytes part
    // carries the last record before the import, which ties the entry to its file.
    const QByteArray entry =
        journalEntry(4, three.size(), QByteArray(1060, '\0'), three.right(1060), JournalDirection(3));
    writeBytes(path() + "-journal", entry);

    DataFile opened;
    QVERIFY2(opened.open(path()), qPrintable(opened.errorString()));
    // One comparison covers both rows: nothing is set aside for the file's own entry, and
    // something is for the other file.
    QCOMPARE(opened.journalSetAside().isEmpty(), ownFile);
    opened.close();
    QCOMPARE(readFile(path()), ownFile ? three : file);
}

// The length is divided by 1060 and rounded to the nearest whole number, with exact halves going
// to the even one: 530 gives 0, 1590 gives 2 and 2650 also gives 2. Plain rounding up would give
// 1, 2 and 3. The result is capped at 32767.
void TestDataFile::recordCount_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("count");

    QTest::newRow("empty") << qint64(0) << 0;
    QTest::newRow("half a record rounds to even zero") << qint64(530) << 0;
    QTest::newRow("just over half a record") << qint64(531) << 1;
    QTest::newRow("one record") << qint64(1060) << 1;
    QTest::newRow("one and a half rounds to even two") << qint64(1590) << 2;
    QTest::newRow("just under one and a half") << qint64(1589) << 1;
    QTest::newRow("two and a half rounds to even two") << qint64(2650) << 2;
    QTest::newRow("three records and a little") << qint64(3180 + 7) << 3;
    QTest::newRow("the limit") << qint64(32767) * 1060 << 32767;
    QTest::newRow("past the limit is capped") << qint64(40000) * 1060 << 32767;
}

void TestDataFile::recordCount()
{
    QFETCH(qint64, length);
    QFETCH(int, count);
    QCOMPARE(DataFile::recordCount(length), count);
}

// A record counts as stored when its whole slot lies in the file, which is stricter than
// recordCount(): 1590 bytes count as two records, yet record 2 would need 2120 bytes and is not
// stored.
void TestDataFile::isStored_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("stored");

    QTest::newRow("record 1 of an empty file") << 1 << qint64(0) << false;
    QTest::newRow("record 1 of one record") << 1 << qint64(1060) << true;
    QTest::newRow("record 2 of one record") << 2 << qint64(1060) << false;
    QTest::newRow("record 2 of one and a half") << 2 << qint64(1590) << false;
    QTest::newRow("the last whole record") << 3 << qint64(3180) << true;
    QTest::newRow("no record zero") << 0 << qint64(3180) << false;
    // The file is long enough for this slot, which ends at byte 34734080 of 42400000, so it is the
    // number itself that rules it out.
    QTest::newRow("past the 16-bit limit") << 32768 << qint64(40000) * 1060 << false;
}

void TestDataFile::isStored()
{
    QFETCH(int, number);
    QFETCH(qint64, length);
    QFETCH(bool, stored);
    QCOMPARE(DataFile::isStored(number, length), stored);
}

// Opening a name that does not exist is a normal start and not a failure: the file is made at
// once, with no bytes and no records.
void TestDataFile::missingFileIsCreatedEmpty()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(QFile::exists(path()));
    QCOMPARE(file.length(), 0);
    QCOMPARE(DataFile::recordCount(file.length()), 0);
}

void TestDataFile::writePastTheEndExtendsTheFile()
{
    DataFile file;
    QVERIFY(file.open(path()));
    const VerbRecord record = sampleRecord(QStringLiteral("parlò"));
    // Record 3 goes into an empty file, so the write starts at byte 2120 and leaves slots 1 and 2
    // as a hole.
    QVERIFY(file.writeRecord(3, record));
    QCOMPARE(file.length(), 3180);
    file.close();

    const QByteArray bytes = readFile(path());
    QCOMPARE(bytes.size(), 3180);
    QCOMPARE(bytes.mid(2120), recordBytes(record));
    // Pins the stored form of the first field: "ò" takes the two bytes f0 93, so the five
    // characters fill six bytes and fourteen spaces complete the 20. The call to left(40) keeps
    // the two hex digits of each of those bytes.
    QCOMPARE(bytes.mid(2120, 20).toHex(), QByteArray("7061726cf093202020202020202020202020202020").left(40));

    // The hole left before record 3 reads as empty fields.
    QVERIFY(file.open(path()));
    QCOMPARE(file.readRecord(1), VerbRecord());
    QCOMPARE(file.readRecord(3), record);
}

void TestDataFile::writeOverwritesOnlyItsSlot()
{
    QByteArray before;
    // The pattern repeats every 26 bytes and a slot has 1060, which leaves a remainder of 20, so
    // each slot starts at a different letter. Bytes moved from one slot to another would therefore
    // show.
    for (int i = 0; i < 3 * 1060; ++i)
        before += char('a' + i % 26);
    writeBytes(path(), before);

    DataFile file;
    QVERIFY(file.open(path()));
    const VerbRecord record = sampleRecord(QStringLiteral("credere"));
    QVERIFY(file.writeRecord(2, record));
    file.close();

    const QByteArray after = readFile(path());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.left(1060), before.left(1060));
    QCOMPARE(after.mid(1060, 1060), recordBytes(record));
    QCOMPARE(after.mid(2120), before.mid(2120));
}

void TestDataFile::readPastTheEndGivesSpaces()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, sampleRecord(QStringLiteral("dormire"))));
    // Reading past the end is answered with a blank record, equal to a default-constructed one,
    // both right after the last record and at the highest number.
    QCOMPARE(file.readRecord(2), VerbRecord());
    QCOMPARE(file.readRecord(32767), VerbRecord());
}

void TestDataFile::readOfAPartialSlot()
{
    const VerbRecord first = sampleRecord(QStringLiteral("finire"));
    // The second slot has 24 bytes: a full first field and four bytes of the next one, 1084 bytes
    // in the file altogether.
    writeBytes(path(), recordBytes(first) + QByteArray("cantare             cant"));

    DataFile file;
    QVERIFY(file.open(path()));
    QCOMPARE(file.readRecord(1), first);
    const VerbRecord partial = file.readRecord(2);
    QCOMPARE(partial.Infinitive, QStringLiteral("cantare             "));
    // The field that the end of the file cuts through keeps its four bytes and is padded to 20
    // characters, while fields with no bytes at all read as 20 spaces.
    QCOMPARE(partial.PastParticiple, QStringLiteral("cant                "));
    QCOMPARE(partial.Gerund, QString(20, ' '));
    QCOMPARE(partial.Forms[47], QString(20, ' '));
}

// Zero bytes are what the system returns for the hole a write past the end leaves, so a slot full
// of them has to read as a blank record and not as text made of NUL characters.
void TestDataFile::readOfAZeroFilledSlotGivesSpaces()
{
    writeBytes(path(), QByteArray(2 * 1060, '\0'));
    DataFile file;
    QVERIFY(file.open(path()));
    QCOMPARE(file.readRecord(1), VerbRecord());
    QCOMPARE(file.readRecord(2), VerbRecord());
}

void TestDataFile::singleByteRecordReadsBackTheSame()
{
    VerbRecord record;
    for (int k = 0; k < VerbRecord::FieldCount; ++k) {
        QString text;
        // Odd fields run through the printable ASCII characters 0x21 to 0x7E, and even ones
        // through the half-width katakana U+FF61 to U+FF9F. The field number shifts the start, so
        // field 1 begins at 0x21 + 20, which is "5". No character is a space, so lost or trimmed
        // characters cannot be hidden by the padding.
        for (int c = 0; c < 20; ++c)
            text += QChar(k % 2 ? 0x21 + (k * 20 + c) % 94 : 0xFF61 + (k + c) % 63);
        record.storeField(k, text);
    }
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, record));
    QCOMPARE(file.readRecord(1), record);
}

// The file has 300 records, so the first row asks for one past the end and the second, records 200
// to 309, for nine.
void TestDataFile::principalRowsMatchTheRecords_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("from record 1, past the last") << 1 << 301;
    QTest::newRow("from the middle, across a block and past the last") << 200 << 110;
    QTest::newRow("within the first block") << 7 << 3;
}

void TestDataFile::principalRowsMatchTheRecords()
{
    QFETCH(int, first);
    QFETCH(int, count);
    DataFile file;
    QVERIFY(file.open(path()));
    for (int n = 1; n <= 300; ++n)
        QVERIFY(file.writeRecord(n, sampleRecord(QStringLiteral("verbo%1").arg(n))));
    PrincipalRows rows;
    QVERIFY(file.readPrincipalRows(first, count, rows));
    // The row count is the number asked for, not the number stored, so a caller can index the rows
    // without knowing where the file ends.
    QCOMPARE(rows.count(), count);
    // Rows are numbered from 0, so record n is row n - first: with first 200, record 309 is row
    // 109. The reference values come from readRecord(), which makes this a check that the two ways
    // of reading agree.
    for (int n = first; n < first + count; ++n) {
        const VerbRecord record = file.readRecord(n);
        for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
            QCOMPARE(rows.text(n - first, f), n <= 300 ? record.field(f) : QString(VerbRecord::FieldLength, u' '));
    }
}

void TestDataFile::readRecordsVisitsEachRecordInOrder()
{
    DataFile file;
    QVERIFY(file.open(path()));
    // More than one block, and a last record cut short.
    for (int n = 1; n <= 600; ++n)
        QVERIFY(file.writeRecord(n, sampleRecord(QStringLiteral("verbo%1").arg(n))));
    // Cuts the file through its name while it is open. Record 600 keeps 30 bytes: its first field
    // and half of the second.
    QVERIFY(QFile::resize(path(), qint64(599) * VerbRecord::RecordLength + 30));
    QList<int> numbers;
    // The callback itself calls readRecord() on the same object, so the walk over the blocks must
    // not be disturbed by other reads made from inside it.
    const bool whole = file.readRecords(1, 600, [&](int number, const VerbRecord& record) {
        numbers << number;
        // QTest::qFail() is called directly because the QVERIFY and QCOMPARE macros contain a
        // plain return, which does not fit in a lambda that returns bool.
        if (record != file.readRecord(number))
            QTest::qFail(qPrintable(QStringLiteral("record %1 differs").arg(number)), __FILE__, __LINE__);
        return true;
    });
    QVERIFY(whole);
    // The cut-off record is visited as well, with its missing bytes as spaces, because the range
    // asked for decides the visits.
    QCOMPARE(numbers.size(), 600);
    QCOMPARE(numbers.first(), 1);
    QCOMPARE(numbers.last(), 600);

    int visited = 0;
    // A callback that returns false ends the walk at once and makes readRecords() return false.
    // The false comes at record 300, and the count of 300 shows that no further record was passed
    // on.
    QVERIFY(!file.readRecords(1, 600, [&](int number, const VerbRecord&) { return ++visited, number < 300; }));
    QCOMPARE(visited, 300);
}

// Unreadable bytes are not blank records: an export or a search over them must fail, not go on with spaces.
void TestDataFile::aFailedReadStopsTheReadersOfEveryRecord()
{
    DataFile file;
    QVERIFY(file.open(path()));
    // With a record stored, a read that fails cannot be mistaken for the blank answer given past
    // the end of the file.
    QVERIFY(file.writeRecord(1, sampleRecord(QStringLiteral("parlare"))));
    // The descriptor goes bad under the file, as an I/O error would leave every read.
    const int fd = descriptorOf(path());
    QVERIFY(fd >= 0);
    // The duplicate keeps the open file reachable while its original number is closed. Nothing may
    // be opened before the dup2() below, since the system hands out the lowest free number and
    // could reuse this one.
    const int saved = ::dup(fd);
    QVERIFY(saved >= 0);
    QVERIFY(::close(fd) == 0);
    int visited = 0;
    // The callback would return true, so the false result can only come from the failed read, and
    // the count checked further down shows that the callback got no record made of spaces.
    QVERIFY(!file.readRecords(1, 1, [&](int, const VerbRecord&) { return ++visited, true; }));
    QCOMPARE(file.failure(), DataFile::Failure::Read);
    // The text is the Japanese message for a bad file descriptor, so the reason given by the
    // system reaches the caller and not just the kind of failure.
    QCOMPARE(file.errorString(), QStringLiteral("ファイル記述子が不正です"));
    QVERIFY(!file.readRecordBytes(1, 1, [&](int, const char*) { return ++visited, true; }));
    QCOMPARE(file.failure(), DataFile::Failure::Read);
    QCOMPARE(visited, 0);
    // The file closes its own descriptor at the end.
    QVERIFY(::dup2(saved, fd) == fd);
    ::close(saved);
}

// The lock works between two objects of one process too, which is what lets this test do without a
// second process. Closing the first releases it, and an object whose open failed can be opened
// again.
void TestDataFile::secondOpenFailsOnTheLock()
{
    DataFile first;
    QVERIFY(first.open(path()));
    DataFile second;
    QVERIFY(!second.open(path()));
    QCOMPARE(second.failure(), DataFile::Failure::Locked);
    QVERIFY(!second.isOpen());
    first.close();
    QVERIFY(second.open(path()));
}

void TestDataFile::openFailsOnADirectory()
{
    // The folder takes the very name that open() is given.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("morvane.dat")));
    DataFile file;
    QVERIFY(!file.open(path()));
    QVERIFY(!file.errorString().isEmpty());
}

void TestDataFile::failedWriteLeavesTheLengthUnchanged()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, sampleRecord(QStringLiteral("amare"))));
    // Taken as the reference after the first save, when the file is 1060 bytes long.
    const QByteArray before = readFile(path());

    // A file-size limit just past the present length lets the write start and then fail.
    bool written;
    QString error;
    {
        // The limit is 1560 bytes while record 2 would end at 2120, so the save cannot complete.
        // The block ends the limit's lifetime before the checks, which need normal writes again.
        const FileSizeLimit limit(before.size() + 500);
        QVERIFY(limit.ok());
        written = file.writeRecord(2, sampleRecord(QStringLiteral("temere")));
        // Read directly after the failed save, before a later call on the object can change it.
        error = file.errorString();
    }

    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(file.length(), before.size());
    QCOMPARE(readFile(path()), before);
    // The same save succeeds once there is room, so a failed one must leave the object and its
    // journal usable without reopening.
    QVERIFY(file.writeRecord(2, sampleRecord(QStringLiteral("temere"))));
    QCOMPARE(file.length(), 2120);
}

// An entry that is whole finishes the save, whether it replaces a stored record or adds one. An
// entry that is itself cut short cannot be trusted to hold the new bytes, so even the torn record
// stays as it is.
void TestDataFile::openCompletesAWriteCutShort_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("entryWhole");

    QTest::newRow("record half new, half old") << 2 << true;
    QTest::newRow("new record cut off at the end") << 4 << true;
    QTest::newRow("entry cut short: the file is left as it is") << 2 << false;
}

void TestDataFile::openCompletesAWriteCutShort()
{
    QFETCH(int, number);
    QFETCH(bool, entryWhole);

    const QByteArray older = recordBytes(sampleRecord(QStringLiteral("vecchio")));
    const QByteArray newer = recordBytes(sampleRecord(QStringLiteral("nuovo")));
    // For number 2 the first 500 bytes of the slot are new and the other 560 old. For number 4 the
    // file grows by 300 bytes to 3480, less than a slot.
    QByteArray torn = older.repeated(3);
    // A kill stops a write between two pages.
    if (number <= 3)
        torn.replace((number - 1) * 1060, 500, newer.left(500));
    else
        torn += newer.left(300);
    writeBytes(path(), torn);
    // The length is the one before the save, 3180 in each row. A record added at the end has no
    // old bytes, hence the empty array.
    const QByteArray entry = journalEntry(quint32(number), 3 * 1060, newer, number <= 3 ? older : QByteArray());
    writeBytes(path() + "-journal", entryWhole ? entry : entry.left(700));

    DataFile file;
    QVERIFY(file.open(path()));
    // The entry must be gone as soon as the open returns; left in place, it could be applied once
    // more over a later save.
    QVERIFY(holdsNoEntry(readFile(path() + "-journal")));
    file.close();
    QVERIFY(!QFile::exists(path() + "-journal"));
    const QByteArray bytes = readFile(path());
    if (entryWhole) {
        QCOMPARE(bytes.mid((number - 1) * 1060, 1060), newer);
        // Replacing record 2 leaves three records, and completing record 4 makes it 4240 bytes:
        // the slot is filled up, not just the 300 bytes that were there.
        QCOMPARE(bytes.size(), qMax(3, number) * 1060);
    } else {
        QCOMPARE(bytes, torn);
    }
    QCOMPARE(bytes.left(1060), number == 1 ? newer : older);
}

// Each kind of save is given once partly written and once not begun. With nothing written the file
// looks intact, and only the entry shows that a save was under way.
void TestDataFile::openCompletesAPreviousVersionsSave_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("newBytesWritten");
    QTest::newRow("a stored record, half new") << 2 << 530;
    QTest::newRow("a stored record, not written yet") << 2 << 0;
    QTest::newRow("a new record cut off at the end") << 4 << 300;
    QTest::newRow("a new record not written yet") << 4 << 0;
}

// The previous version journalled each save as the record's number and new bytes; a save it left cut short is
// completed as that version completed it.
void TestDataFile::openCompletesAPreviousVersionsSave()
{
    QFETCH(int, number);
    QFETCH(int, newBytesWritten);
    // Every field differs, so that each byte of the record tells the old from the new.
    QStringList oldFields;
    QStringList newFields;
    for (int k = 0; k < VerbRecord::FieldCount; ++k) {
        oldFields << QStringLiteral("vecchio%1").arg(k);
        newFields << QStringLiteral("nuovo%1").arg(k);
    }
    // Takes the texts as a list, in field order. With sampleRecord() most fields would be equal in
    // both records, and a mix of old and new bytes could pass unnoticed.
    const QByteArray older = recordBytes(oldFields);
    const QByteArray newer = recordBytes(newFields);
    QByteArray torn = older.repeated(3);
    if (number <= 3)
        torn.replace((number - 1) * 1060, newBytesWritten, newer.left(newBytesWritten));
    else
        torn += newer.left(newBytesWritten);
    writeBytes(path(), torn);
    const QByteArray entry = previousJournalEntry(quint32(number), newer);
    // This older entry is the record's 1060 bytes and 16 more. It has no room for the old bytes,
    // so it can only be completed and not put back.
    QCOMPARE(entry.size(), 1076);
    writeBytes(path() + "-journal", entry);

    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(holdsNoEntry(readFile(path() + "-journal")));
    QByteArray expected = older.repeated(3);
    if (number <= 3)
        expected.replace((number - 1) * 1060, 1060, newer);
    else
        expected += newer;
    QCOMPARE(readFile(path()), expected);
    // Saves go on through the journal of this version.
    QVERIFY(file.writeRecord(1, sampleRecord(QStringLiteral("dopo"))));
    file.close();
    QVERIFY(!QFile::exists(path() + "-journal"));
    QCOMPARE(readFile(path()), expected.replace(0, 1060, recordBytes(sampleRecord(QStringLiteral("dopo")))));
}

void TestDataFile::noJournalStaysAfterClose()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, sampleRecord(QStringLiteral("amare"))));
    // While the file is open the journal stays in the folder between saves, without an entry; it
    // is the close that removes it.
    QVERIFY(holdsNoEntry(readFile(path() + "-journal")));
    file.close();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"morvane.dat"});
}

// What abandon() leaves depends on who made the file and on whether it was used: an empty file
// made by this open goes, an empty one that was there before stays, and one that received a record
// stays even though the open created it.
void TestDataFile::abandonedStartLeavesNothingItMade_data()
{
    QTest::addColumn<bool>("existed");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("created by the open") << false << false << QStringList();
    QTest::newRow("there before, empty") << true << false << QStringList{"morvane.dat"};
    QTest::newRow("created, then a record written") << false << true << QStringList{"morvane.dat"};
}

void TestDataFile::abandonedStartLeavesNothingItMade()
{
    QFETCH(bool, existed);
    QFETCH(bool, written);
    QFETCH(QStringList, left);
    if (existed)
        writeBytes(path(), QByteArray());
    DataFile file;
    QVERIFY(file.open(path()));
    if (written)
        QVERIFY(file.writeRecord(1, sampleRecord(QStringLiteral("amare"))));
    file.abandon();
    QVERIFY(!file.isOpen());
    // Hidden and System are included so that a leftover with a leading dot or a link that leads
    // nowhere would be listed too.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System), left);
}

// The file these entries meet has three records. Applying the one for 32767 would stretch it to
// over 34 million bytes, and the one for record 5 would leave a gap at record 4. The entry made
// for four records disagrees with the length of 3180, and the one "which a later save has changed"
// fits the length but finds neither its old nor its new bytes in slot 2.
void TestDataFile::entryThatDoesNotFitTheFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("entry");
    const QByteArray older = recordBytes(sampleRecord(QStringLiteral("vecchio")));
    const QByteArray newer = recordBytes(sampleRecord(QStringLiteral("nuovo")));

    QTest::newRow("an entry of the previous version for record 32767") << previousJournalEntry(32767, newer);
    QTest::newRow("an entry of the previous version for the record after the next") << previousJournalEntry(5, newer);
    // One byte short of the full 1076.
    QTest::newRow("an entry of the previous version cut short") << previousJournalEntry(2, newer).left(1075);
    QTest::newRow("an entry of the previous version whose checksum does not match")
        << previousJournalEntry(2, newer).replace(40, 1, "X");
    QTest::newRow("record 32767, written when the file was empty") << journalEntry(32767, 0, newer, QByteArray());
    QTest::newRow("record 2, written when the file held four records") << journalEntry(2, 4 * 1060, newer, older);
    QTest::newRow("record 2, which a later save has changed") << journalEntry(2, 3 * 1060, newer, older);
    QTest::newRow("a checksum that does not match") << journalEntry(2, 3 * 1060, newer, older).replace(40, 1, "X");
}

// Each record of the file is "vecchio" but record 2, which a save after the entry made "dopo".
void TestDataFile::entryThatDoesNotFitTheFileIsSetAside()
{
    QFETCH(QByteArray, entry);
    const QByteArray older = recordBytes(sampleRecord(QStringLiteral("vecchio")));
    const QByteArray later = recordBytes(sampleRecord(QStringLiteral("dopo")));
    const QByteArray three = older + later + older;
    writeBytes(path(), three);
    writeBytes(path() + "-journal", entry);

    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(holdsNoEntry(readFile(path() + "-journal")));
    QCOMPARE(readFile(path()), three);
    // A whole entry is set aside, unapplied; one cut short or damaged was never followed by a write, and goes.
    const QByteArrayView tag(QTest::currentDataTag());
    // The expectation is taken from the name of the row, so "cut short" and "checksum" are part of
    // the test: a renamed row, or a new one that uses these words, changes what is expected of it.
    const bool whole = !tag.contains("cut short") && !tag.contains("checksum");
    QCOMPARE(file.journalSetAside().isEmpty(), !whole);
    if (whole) {
        QCOMPARE(file.journalSetAside(), path() + "-journal-aside");
        // The copy is byte for byte the entry found, so the record it holds can still be recovered
        // by hand.
        QCOMPARE(readFile(path() + "-journal-aside"), entry);
    } else {
        QVERIFY(!QFile::exists(path() + "-journal-aside"));
    }
    file.close();
    QCOMPARE(readFile(path()), three);
    QVERIFY(!QFile::exists(path() + "-journal"));
}

// In the first row the new record is complete in the file, and the old one must come back all the
// same: the direction in the entry decides, not how far the write got. In the last row 700 bytes
// have to be cut off again.
void TestDataFile::putBackEntryRestoresTheOldRecord_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("newBytesWritten");
    QTest::newRow("a stored record, all new") << 2 << 1060;
    QTest::newRow("a stored record, half new") << 2 << 530;
    QTest::newRow("a new record past the end") << 4 << 700;
}

// A save whose old bytes could not be put back leaves an entry that puts them back at the next start.
void TestDataFile::putBackEntryRestoresTheOldRecord()
{
    QFETCH(int, number);
    QFETCH(int, newBytesWritten);
    const QByteArray older = recordBytes(sampleRecord(QStringLiteral("vecchio")));
    const QByteArray newer = recordBytes(sampleRecord(QStringLiteral("nuovo")));
    const QByteArray three = older.repeated(3);
    QByteArray torn = three;
    if (number <= 3)
        torn.replace((number - 1) * 1060, newBytesWritten, newer.left(newBytesWritten));
    else
        torn += newer.left(newBytesWritten);
    writeBytes(path(), torn);
    // For record 4 the old-bytes part is empty and the length of 3180 says where the file ended,
    // which is enough to undo an added record.
    writeBytes(path() + "-journal", journalEntry(quint32(number), three.size(), newer,
                                                 number <= 3 ? older : QByteArray(), JournalDirection::PutBack));

    DataFile file;
    QVERIFY(file.open(path()));
    QCOMPARE(readFile(path()), three);
    QVERIFY(holdsNoEntry(readFile(path() + "-journal")));
}

// Whatever stands under the journal's name has to be a regular file of the current user. The rows
// differ in what following or opening the name would do: reach a file elsewhere, create one at the
// end of a dangling link, fail on a loop, or wait on a FIFO.
void TestDataFile::journalNameThatIsNoFileStopsTheOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<DataFile::Failure>("failure");
    QTest::newRow("a link to a file outside the folder") << "link" << DataFile::Failure::JournalNotRegular;
    QTest::newRow("a link that leads nowhere") << "dangling" << DataFile::Failure::JournalNotRegular;
    QTest::newRow("a link to itself") << "loop" << DataFile::Failure::JournalNotRegular;
    QTest::newRow("a folder") << "folder" << DataFile::Failure::JournalNotRegular;
    QTest::newRow("a FIFO") << "fifo" << DataFile::Failure::JournalNotRegular;
    QTest::newRow("a file of another user") << "foreign" << DataFile::Failure::JournalNotOwned;
}

void TestDataFile::journalNameThatIsNoFileStopsTheOpen()
{
    QFETCH(QString, kind);
    QFETCH(DataFile::Failure, failure);
    const QByteArray three = recordBytes(sampleRecord(QStringLiteral("amare"))).repeated(3);
    writeBytes(path(), three);
    const QString journal = path() + "-journal";
    // A second temporary folder, so the file the link points to lies outside the one that holds
    // the data file.
    const QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString victim = outside.filePath(QStringLiteral("victim"));
    writeBytes(victim, "precious");
    const QByteArray journalName = QFile::encodeName(journal);
    if (kind == "link")
        QVERIFY(QFile::link(victim, journal));
    if (kind == "dangling")
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("none")), journal));
    if (kind == "loop")
        QVERIFY(::symlink(journalName.constData(), journalName.constData()) == 0);
    if (kind == "folder")
        QVERIFY(QDir().mkdir(journal));
    // An open of a FIFO for reading or for writing alone can wait for the other end, so this row
    // also requires that the open comes back at all.
    if (kind == "fifo")
        QVERIFY(::mkfifo(journalName.constData(), 0600) == 0);
    if (kind == "foreign") {
        // Giving a file away needs root; for other users the row is reported as skipped and not as
        // passed. The other kinds run for any user.
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        writeBytes(journal, QByteArray());
        QVERIFY(::chown(journalName.constData(), 65534, 65534) == 0);
    }

    DataFile file;
    QVERIFY(!file.open(path()));
    QCOMPARE(file.failure(), failure);
    QVERIFY(!file.isOpen());
    // A refused open must change nothing: neither the records, nor the file behind the link, nor
    // the object under the journal's name.
    QCOMPARE(readFile(path()), three);
    QCOMPARE(readFile(victim), QByteArray("precious"));
    // The link is tested first because exists() follows links and answers false for one that leads
    // nowhere or to itself.
    QVERIFY(QFileInfo(journal).isSymLink() || QFileInfo::exists(journal));
    // The lock went with the failed open.
    QVERIFY(QFile::remove(journal) || QDir().rmdir(journal));
    // With the obstacle gone the same object opens the same file, so the failed attempt kept
    // neither a lock nor a half-open state.
    QVERIFY(file.open(path()));
}

void TestDataFile::journalTakesTheFilesPermissions_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("the owner's only") << 0600;
    QTest::newRow("readable by the group") << 0640;
    QTest::newRow("readable by all") << 0644;
}

void TestDataFile::journalTakesTheFilesPermissions()
{
    QFETCH(int, mode);
    writeBytes(path(), QByteArray());
    QVERIFY(::chmod(QFile::encodeName(path()).constData(), mode_t(mode)) == 0);
    // With no mask the mode seen is the one the journal was given. Under a mask such as 077, a
    // journal created with wider permissions would come out as 0600 and pass the first row by
    // accident.
    const mode_t oldMask = ::umask(0);
    // The mask belongs to the whole process, and a failed QVERIFY returns early, so a guard puts
    // it back on each way out.
    const auto back = qScopeGuard([oldMask] { ::umask(oldMask); });
    DataFile file;
    QVERIFY(file.open(path()));
    struct stat info;
    QVERIFY(::stat(QFile::encodeName(path() + "-journal").constData(), &info) == 0);
    // Just the nine permission bits are compared; st_mode also carries the file type.
    QCOMPARE(int(info.st_mode & 0777), mode);
}

// The journal is opened once, so a link put in its place later leads the saves nowhere.
void TestDataFile::linkPlantedWhileOpenIsNeverFollowed()
{
    const QTemporaryDir outside;
    QVERIFY(outside.isValid());
    const QString victim = outside.filePath(QStringLiteral("victim"));
    writeBytes(victim, "precious");
    DataFile file;
    QVERIFY(file.open(path()));
    const QString journal = path() + "-journal";
    QVERIFY(QFile::remove(journal));
    // The name beside the data file now leads to the victim, while the descriptor DataFile holds
    // still refers to the removed journal.
    QVERIFY(QFile::link(victim, journal));

    const VerbRecord record = sampleRecord(QStringLiteral("cantare"));
    QVERIFY(file.writeRecord(1, record));
    file.close();
    QCOMPARE(readFile(victim), QByteArray("precious"));
    QCOMPARE(readFile(path()), recordBytes(record));
    // The close must not delete what it finds under the name: the link is not the journal that
    // this object made.
    QVERIFY(QFileInfo(journal).isSymLink());
}

void TestDataFile::linkedFileKeepsItsJournalBesideTheTarget()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("real")));
    const QString target = m_dir->filePath(QStringLiteral("real/verbs.dat"));
    writeBytes(target, QByteArray());
    // The name given to open() is itself a symbolic link here, in another folder and with another
    // file name than its target.
    QVERIFY(QFile::link(target, path()));

    DataFile file;
    QVERIFY(file.open(path()));
    // Placing the journal by the resolved name means that a start through the link and one through
    // the target look for an interrupted save in the same place.
    QVERIFY(QFileInfo::exists(target + "-journal"));
    QVERIFY(!QFileInfo::exists(path() + "-journal"));
    QVERIFY(file.writeRecord(1, sampleRecord(QStringLiteral("dormire"))));
    QCOMPARE(readFile(target), recordBytes(sampleRecord(QStringLiteral("dormire"))));
    DataFile second;
    // Opening the target directly meets the same lock, so the two names cannot be used side by
    // side.
    QVERIFY(!second.open(target));
    QCOMPARE(second.failure(), DataFile::Failure::Locked);
    file.close();
    QVERIFY(!QFileInfo::exists(target + "-journal"));
}

void TestDataFile::replacedOrRemovedFileIsNotWritten_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("replaced by a copy") << true;
    QTest::newRow("removed") << false;
}

void TestDataFile::replacedOrRemovedFileIsNotWritten()
{
    QFETCH(bool, replaced);
    const QByteArray two =
        recordBytes(sampleRecord(QStringLiteral("uno"))) + recordBytes(sampleRecord(QStringLiteral("due")));
    writeBytes(path(), two);
    DataFile file;
    QVERIFY(file.open(path()));
    const QString copy = m_dir->filePath(QStringLiteral("copy"));
    // The copy has the same bytes and length as the original, so a check of the contents could not
    // notice the exchange; the file under the name has to be recognised as a different one.
    QVERIFY(QFile::copy(path(), copy));
    // The descriptor keeps the removed file alive, so a write to it would seem to work and its
    // data would be lost at the close.
    QVERIFY(QFile::remove(path()));
    if (replaced)
        QVERIFY(QFile::rename(copy, path()));

    QVERIFY(!file.writeRecord(1, sampleRecord(QStringLiteral("nuovo"))));
    // A name that is gone is reported with the same failure as one that leads to a different file.
    QCOMPARE(file.failure(), DataFile::Failure::Replaced);
    // The orphaned file too is as it was.
    QCOMPARE(readFile(QStringLiteral("/proc/self/fd/%1").arg(descriptorOf(path()))), two);
    // Neither the file that took over the name nor, after a plain removal, a newly written one may
    // receive the record.
    QCOMPARE(readFile(path()), replaced ? two : QByteArray());
}

// Each row is a field whose bytes would change if it were decoded and encoded again. NUL bytes,
// for example, read as spaces, and the last row ends in 0x82 after 19 letters, the first half of a
// character that has no second half.
void TestDataFile::unchangedFieldsKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("an NEC code that code page 932 also has as an IBM code") << QByteArray::fromHex("ed40");
    QTest::newRow("an NEC row 13 code with a JIS twin") << QByteArray::fromHex("8790");
    QTest::newRow("an NEC-selected IBM code") << QByteArray::fromHex("eeef");
    QTest::newRow("bytes that are not code page 932") << QByteArray::fromHex("a0fdfeff");
    QTest::newRow("NUL bytes") << QByteArray(20, '\0');
    QTest::newRow("a double-byte character cut by the field's end") << QByteArray("abcdefghijklmnopqrs") + char(0x82);
}

void TestDataFile::unchangedFieldsKeepTheirBytes()
{
    QFETCH(QByteArray, field);
    // Every field of record 2 holds the bytes; record 1 and 3 are plain.
    const QByteArray plain = recordBytes(sampleRecord(QStringLiteral("piano")));
    // The bytes are padded with spaces to a field of 20, and 53 such fields make up the 1060 bytes
    // of the record.
    const QByteArray odd = field.leftJustified(20, ' ').repeated(53);
    writeBytes(path(), plain + odd + plain);

    DataFile file;
    QVERIFY(file.open(path()));
    StoredRecord stored;
    // This form of readRecord() gives the texts together with the bytes they came from; without
    // the bytes a later save could not know what an unchanged field looked like.
    QVERIFY(file.readRecord(2, stored));
    VerbRecord edited = stored.record;
    edited.storeField(1, QStringLiteral("cambiato"));
    // Passing the earlier read lets the save compare texts field by field: field 1 differs and is
    // encoded anew, while the others keep their stored bytes.
    QVERIFY(file.writeRecord(2, edited, &stored));
    QByteArray expected = odd;
    // Field 1 takes bytes 20 to 39 of the record.
    expected.replace(20, 20, QByteArray("cambiato").leftJustified(20, ' '));
    QCOMPARE(readFile(path()).mid(1060, 1060).toHex(' '), expected.toHex(' '));

    // Read bytes of another record are not taken for this one's.
    QVERIFY(file.writeRecord(3, edited, &stored));
    // The bytes read came from record 2, so in slot 3 the field must be encoded from its text even
    // though that text is the same.
    QCOMPARE(readFile(path()).mid(2120, 20), FieldCodec::encode(stored.record.field(0)));
}

void TestDataFile::failedReadIsNotTakenForTheEnd()
{
    const QByteArray two = recordBytes(sampleRecord(QStringLiteral("uno"))).repeated(2);
    writeBytes(path(), two);
    DataFile file;
    QVERIFY(file.open(path()));
    StoredRecord stored;
    // Record 3 of a file with two is past the end, which counts as a successful read: the texts
    // are blank and the raw bytes are spaces, not zeros.
    QVERIFY(file.readRecord(3, stored));
    QCOMPARE(stored.record, VerbRecord());
    QCOMPARE(QByteArray(stored.bytes.data(), 1060), QByteArray(1060, ' '));

    // A descriptor on which every read fails, as a disk's I/O error makes it.
    const int folder = ::open(QFile::encodeName(m_dir->path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folder >= 0);
    const int fd = descriptorOf(path());
    QVERIFY(fd >= 0);
    const int saved = ::dup(fd);
    // Puts the folder under the number that DataFile uses, in one step, so the number is at no
    // point free for something else.
    QVERIFY(::dup2(folder, fd) >= 0);
    // The results are stored first and checked after the descriptor is restored: a QVERIFY that
    // failed in between would return and leave DataFile to close the folder in place of its own
    // file.
    const bool read = file.readRecord(1, stored);
    const DataFile::Failure failure = file.failure();
    const QString reason = file.errorString();
    QVERIFY(::dup2(saved, fd) >= 0);
    ::close(saved);
    ::close(folder);

    QVERIFY(!read);
    QCOMPARE(failure, DataFile::Failure::Read);
    // The Japanese message for "is a directory", the reason this particular read fails.
    QCOMPARE(reason, QStringLiteral("ディレクトリです"));
    QCOMPARE(readFile(path()), two);
}

// Runs the slots with a QCoreApplication and no display, which is enough for tests that touch
// files alone. The .moc include after it is needed because the class with Q_OBJECT is defined in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
