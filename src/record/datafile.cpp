// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile.h"

#include "fieldcodec.h"
#include "sidefile.h"
#include "systemerror.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

QString systemError(int error)
{
    return SystemError::text(error);
}

// The journal: one entry, sized at the open and rewritten in place by each save. It holds the file's length before
// the write, so that it is applied only to a file in the state the write left, and both the new and the old bytes
// of the record, so that a write that could not be undone at once is undone at the next start.
constexpr char JournalMagic[8] = {'Q', 'J', 'N', 'L', '0', '0', '0', '2'};
constexpr int SequenceAt = sizeof JournalMagic;
constexpr int NumberAt = SequenceAt + 8;
constexpr int DirectionAt = NumberAt + 4;
constexpr int LengthBeforeAt = DirectionAt + 4;
constexpr int NewBytesAt = LengthBeforeAt + 8;
constexpr int OldBytesAt = NewBytesAt + VerbRecord::RecordLength;
constexpr int ChecksumAt = OldBytesAt + VerbRecord::RecordLength;
constexpr int JournalLength = ChecksumAt + 4;
// The pending entry's room in datafile.h.
static_assert(JournalLength == 2 * VerbRecord::RecordLength + 36);

// The previous version's journal: the magic, the record's number and its whole new bytes, and the checksum of all
// that. It held no old bytes and no length, so it can only be completed, as that version completed it.
constexpr char PreviousMagic[8] = {'Q', 'J', 'N', 'L', '0', '0', '0', '1'};
constexpr int PreviousNumberAt = sizeof PreviousMagic;
constexpr int PreviousBytesAt = PreviousNumberAt + 4;
constexpr int PreviousChecksumAt = PreviousBytesAt + VerbRecord::RecordLength;
constexpr int PreviousLength = PreviousChecksumAt + 4;
static_assert(PreviousLength == 1076 && PreviousLength < JournalLength);

// What an entry does to the file: completes the new record, or puts the old bytes back.
constexpr quint64 Complete = 1;
constexpr quint64 PutBack = 2;
// An import of many records cut short: the file goes back to its length before it.
constexpr quint64 CutBack = 3;
// A record removed: the records after it, which the journal holds after the entry, move up over it; or, for a
// removal that failed, the record (the entry's old bytes) and those after it go back where they were.
constexpr quint64 Remove = 4;
constexpr quint64 RemovePutBack = 5;

void putNumber(char* out, quint64 value, int size)
{
    for (int i = 0; i < size; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
}

quint64 getNumber(const char* in, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value |= quint64(uchar(in[i])) << (8 * i);
    return value;
}

void seal(char* entry, quint64 direction)
{
    putNumber(entry + DirectionAt, direction, 4);
    putNumber(entry + ChecksumAt, SideFile::checksum(entry, ChecksumAt), 4);
}

bool isWholeEntry(const char* entry)
{
    return std::memcmp(entry, JournalMagic, sizeof JournalMagic) == 0 &&
           getNumber(entry + ChecksumAt, 4) == SideFile::checksum(entry, ChecksumAt);
}

bool isWholePreviousEntry(const char* entry)
{
    return std::memcmp(entry, PreviousMagic, sizeof PreviousMagic) == 0 &&
           getNumber(entry + PreviousChecksumAt, 4) == SideFile::checksum(entry, PreviousChecksumAt);
}

bool isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int writeAll(int fd, const char* bytes, qint64 size, qint64 offset, qint64* done)
{
    *done = 0;
    while (*done < size) {
        const ssize_t n = ::pwrite(fd, bytes + *done, size_t(size - *done), off_t(offset + *done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        *done += n;
    }
    return 0;
}

// size bytes from one file to another, copied by the kernel where it can; 0 or the error.
int copyBytes(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        loff_t in = loff_t(fromOffset + done);
        loff_t out = loff_t(toOffset + done);
        const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t(size - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0) {
            done += n;
            continue;
        }
        if (n == 0)
            return EIO;
        // File systems and kernels that cannot copy between these files: through a buffer instead.
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return errno;
        std::vector<char> buffer(size_t(qMin<qint64>(size - done, 1 << 20)));
        while (done < size) {
            const qint64 chunk = qMin<qint64>(qint64(buffer.size()), size - done);
            ssize_t got;
            do
                got = ::pread(from, buffer.data(), size_t(chunk), off_t(fromOffset + done));
            while (got < 0 && errno == EINTR);
            if (got <= 0)
                return got < 0 ? errno : EIO;
            qint64 written = 0;
            if (const int error = writeAll(to, buffer.data(), got, toOffset + done, &written))
                return error;
            done += got;
        }
    }
    return 0;
}

// Records read or written in one call.
constexpr int BlockRecords = 256;

// copyBytes in blocks, each handed to the disk as soon as it is copied, so that the sync after it waits for the
// last block only.
int copyWriting(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 size)
{
    constexpr qint64 Block = 4 << 20;
    for (qint64 done = 0; done < size; done += Block) {
        const qint64 block = qMin(Block, size - done);
        if (const int error = copyBytes(from, fromOffset + done, to, toOffset + done, block))
            return error;
        ::sync_file_range(to, off_t(toOffset + done), off_t(block), SYNC_FILE_RANGE_WRITE);
    }
    return 0;
}

// Whole records written from offset on in large blocks; after each block progress gets before + the records written
// so far and returns false to stop, which sets stopped. 0 or the error.
int writeRecordBlocks(int fd, const QByteArray& records, qint64 offset, int before,
                      const std::function<bool(int written)>& progress, bool* stopped)
{
    const qint64 count = records.size() / VerbRecord::RecordLength;
    *stopped = false;
    for (qint64 done = 0; done < count;) {
        const qint64 block = qMin<qint64>(BlockRecords * 16, count - done);
        qint64 written = 0;
        if (const int error =
                writeAll(fd, records.constData() + done * VerbRecord::RecordLength, block * VerbRecord::RecordLength,
                         offset + done * VerbRecord::RecordLength, &written))
            return error;
        done += block;
        if (progress && !progress(before + int(done))) {
            *stopped = true;
            return 0;
        }
    }
    return 0;
}

} // namespace

DataFile::~DataFile()
{
    close();
}

bool DataFile::fail(Failure failure, int error) const
{
    m_failure = failure;
    m_error = error != 0 ? systemError(error) : QString();
    return false;
}

bool DataFile::open(const QString& path)
{
    close();
    m_error.clear();
    m_failure = Failure::None;
    if (QString reason; !FieldCodec::openConverters(&reason)) {
        m_failure = Failure::Converters;
        m_error = reason;
        return false;
    }
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    bool created = true;
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    }
    if (fd < 0)
        return fail(Failure::Open, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error == EWOULDBLOCK ? Failure::Locked : Failure::Open, error);
    }
    m_fd = fd;
    m_name = name;
    if (!openJournal(name) || !replayJournal()) {
        // A file that this open created is still empty: nothing stays of a start that did not happen.
        if (created && length() == 0)
            ::unlink(name.constData());
        const Failure failure = m_failure;
        const QString error = m_error;
        close();
        m_failure = failure;
        m_error = error;
        return false;
    }
    m_keepJournal = false;
    m_created = created;
    // A removal killed before its rename leaves the new file it was writing: the old one, as it is, holds.
    ::unlink(m_replacementPath.constData());
    return true;
}

void DataFile::abandon()
{
    // Removed while the lock is held, and only while the name still leads to this file.
    if (m_fd >= 0 && m_created && length() == 0 && isStillNamed())
        ::unlink(m_name.constData());
    close();
}

bool DataFile::openJournal(const QByteArray& dataName)
{
    // Two names of one file share one journal: it lies beside the file a link leads to.
    char resolved[PATH_MAX];
    m_realName = ::realpath(dataName.constData(), resolved) ? QByteArray(resolved) : dataName;
    m_journalPath = m_realName + "-journal";
    m_replacementPath = m_realName + "-new";
    struct stat data;
    if (::fstat(m_fd, &data) != 0)
        return fail(Failure::Open, errno);
    const mode_t mode = data.st_mode & 0777;

    // Opened once, for the run, and never by name again.
    const SideFile::Opened journal = SideFile::open(m_journalPath, mode);
    switch (journal.failure) {
    case SideFile::Failure::None:
        break;
    case SideFile::Failure::NotRegular:
        return fail(Failure::JournalNotRegular, 0);
    case SideFile::Failure::NotOwned:
        return fail(Failure::JournalNotOwned, 0);
    case SideFile::Failure::Unusable:
        // A folder where only the data file may be written: each record goes straight to the file.
        const int error = journal.error;
        if (journal.created && (error == EACCES || error == EPERM || error == EROFS))
            return true;
        return fail(Failure::JournalUnusable, error);
    }
    m_journal = journal.fd;
    // A journal found here may hold a save cut short: it stays until it has been applied.
    m_keepJournal = !journal.created;
    return true;
}

bool DataFile::close()
{
    int unsettled = 0;
    if (m_pending) {
        unsettled = applyIfFits(m_pendingEntry.data());
        if (unsettled == 0 && m_journal >= 0)
            unsettled = emptyJournal(true);
        if (unsettled == 0)
            m_pending = false;
    }
    const bool settled = !m_pending;
    if (m_journal >= 0) {
        // The name is removed only while it still leads to this journal, and only when it holds nothing the file
        // needs.
        struct stat open;
        struct stat named;
        if (!m_keepJournal && !m_pending && ::fstat(m_journal, &open) == 0 &&
            ::lstat(m_journalPath.constData(), &named) == 0 && isSameFile(open, named))
            ::unlink(m_journalPath.constData());
        ::close(m_journal);
        m_journal = -1;
    }
    m_pending = false;
    m_keepJournal = false;
    m_created = false;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    return settled || fail(Failure::WriteUnsettled, qMax(unsettled, 0));
}

bool DataFile::replayJournal()
{
    if (m_journal < 0)
        return true;
    char entry[JournalLength];
    qint64 held = 0;
    while (held < JournalLength) {
        const ssize_t n = ::pread(m_journal, entry + held, size_t(JournalLength - held), off_t(held));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(Failure::JournalUnusable, errno);
        if (n == 0)
            break;
        held += n;
    }
    // An entry cut short was never followed by a write to the file: there is nothing to complete.
    if (held == JournalLength && isWholeEntry(entry)) {
        m_sequence = getNumber(entry + SequenceAt, 8);
        if (const int error = applyIfFits(entry); error > 0)
            return fail(Failure::Replay, error);
    } else if (held >= PreviousLength && isWholePreviousEntry(entry)) {
        if (const int error = completePreviousEntry(entry); error > 0)
            return fail(Failure::Replay, error);
    }
    // Applied, or not for the file as it is (a later save, another file's journal): either way it must not be
    // applied again.
    const char cleared[sizeof JournalMagic] = {};
    if (held > 0 && std::memcmp(entry, cleared, qMin<qint64>(held, sizeof cleared)) != 0) {
        if (const int error = emptyJournal(true))
            return fail(Failure::JournalNotEmptied, error);
    }
    // Room for one entry, taken now, so that no save needs new blocks for its journal.
    struct stat info;
    if (::fstat(m_journal, &info) != 0)
        return fail(Failure::JournalUnusable, errno);
    if (info.st_size > JournalLength && ::ftruncate(m_journal, JournalLength) != 0)
        return fail(Failure::JournalUnusable, errno);
    if (const int error = ::posix_fallocate(m_journal, 0, JournalLength))
        return fail(Failure::JournalUnusable, error);
    return true;
}

int DataFile::applyIfFits(const char* entry)
{
    const quint64 number = getNumber(entry + NumberAt, 4);
    const quint64 direction = getNumber(entry + DirectionAt, 4);
    const qint64 before = qint64(getNumber(entry + LengthBeforeAt, 8));
    if (direction == Remove || direction == RemovePutBack)
        return applyRemoval(entry);
    if (direction == CutBack && before >= 0) {
        const qint64 now = length();
        if (now < before)
            return -1;
        return (now == before || ::ftruncate(m_fd, off_t(before)) == 0) && ::fdatasync(m_fd) == 0 ? 0 : errno;
    }
    if (number < 1 || number > quint64(MaxRecords) || (direction != Complete && direction != PutBack) || before < 0)
        return -1;
    const qint64 offset = qint64(number - 1) * VerbRecord::RecordLength;
    const qint64 now = length();
    // A write changes the length only by extending the file into its slot.
    if (now != before && (now < before || now <= offset || now > offset + VerbRecord::RecordLength))
        return -1;
    // Each byte of the slot must be the old or the new one: anything else was written after the entry.
    const char* newer = entry + NewBytesAt;
    const char* older = entry + OldBytesAt;
    const qint64 oldHeld = qBound<qint64>(0, before - offset, qint64(VerbRecord::RecordLength));
    char slot[VerbRecord::RecordLength];
    const qint64 held = readAt(offset, slot, VerbRecord::RecordLength);
    if (held < 0)
        return errno;
    for (qint64 i = 0; i < held; ++i) {
        if (slot[i] != newer[i] && slot[i] != (i < oldHeld ? older[i] : '\0'))
            return -1;
    }

    qint64 done = 0;
    int error = direction == Complete ? writeAll(m_fd, newer, VerbRecord::RecordLength, offset, &done)
                                      : writeAll(m_fd, older, oldHeld, offset, &done);
    if (error == 0 && direction == PutBack && length() > before && ::ftruncate(m_fd, off_t(before)) != 0)
        error = errno;
    if (error == 0 && ::fdatasync(m_fd) != 0)
        error = errno;
    return error;
}

int DataFile::completePreviousEntry(const char* entry)
{
    // Only a record that a save can have written: a stored one, or the one after the last.
    const quint64 number = getNumber(entry + PreviousNumberAt, 4);
    if (number < 1 || number > quint64(MaxRecords) || number > quint64(recordCount(length())) + 1)
        return -1;
    qint64 done = 0;
    int error = writeAll(m_fd, entry + PreviousBytesAt, VerbRecord::RecordLength,
                         qint64(number - 1) * VerbRecord::RecordLength, &done);
    if (error == 0 && ::fdatasync(m_fd) != 0)
        error = errno;
    return error;
}

int DataFile::applyRemoval(const char* entry)
{
    const quint64 number = getNumber(entry + NumberAt, 4);
    const qint64 before = qint64(getNumber(entry + LengthBeforeAt, 8));
    const qint64 offset = qint64(number - 1) * VerbRecord::RecordLength;
    if (m_journal < 0 || number < 1 || number > quint64(MaxRecords) || offset + VerbRecord::RecordLength > before)
        return -1;
    // The file is as long as before the removal, or one record shorter once it was cut; anything else came later.
    const qint64 now = length();
    if (now != before && now != before - VerbRecord::RecordLength)
        return -1;
    const qint64 moved = before - offset - VerbRecord::RecordLength;
    struct stat journal;
    if (::fstat(m_journal, &journal) != 0)
        return errno;
    if (journal.st_size < JournalLength + moved)
        return -1;
    int error = 0;
    if (getNumber(entry + DirectionAt, 4) == Remove) {
        error = copyBytes(m_journal, JournalLength, m_fd, offset, moved);
        if (error == 0 && ::ftruncate(m_fd, off_t(before - VerbRecord::RecordLength)) != 0)
            error = errno;
    } else {
        qint64 done = 0;
        error = writeAll(m_fd, entry + OldBytesAt, VerbRecord::RecordLength, offset, &done);
        if (error == 0)
            error = copyBytes(m_journal, JournalLength, m_fd, offset + VerbRecord::RecordLength, moved);
    }
    if (error == 0 && ::fdatasync(m_fd) != 0)
        error = errno;
    return error;
}

bool DataFile::removeRecord(int number)
{
    m_error.clear();
    m_failure = Failure::None;
    const qint64 before = length();
    if (m_fd < 0 || !isStored(number, before))
        return fail(Failure::Write, m_fd < 0 ? EBADF : EINVAL);
    if (!readyToWrite())
        return false;
    const qint64 offset = qint64(number - 1) * VerbRecord::RecordLength;
    const qint64 moved = before - offset - VerbRecord::RecordLength;
    char entry[JournalLength] = {};
    if (readAt(offset, entry + OldBytesAt, VerbRecord::RecordLength) != VerbRecord::RecordLength)
        return fail(Failure::Read, errno != 0 ? errno : EIO);
    switch (removeByReplacing(offset, before)) {
    case Replaced::Done:
        return true;
    case Replaced::Failed:
        return false;
    case Replaced::NotPossible:
        break;
    }
    if (m_journal < 0)
        return removeWithoutJournal(offset, moved, entry + OldBytesAt);

    // The records that move are in the journal, synced, before the entry that moves them; the kernel copies them,
    // so 34 MB never pass through this process.
    int error = copyWriting(m_fd, offset + VerbRecord::RecordLength, m_journal, JournalLength, moved);
    if (error == 0 && ::fdatasync(m_journal) != 0)
        error = errno;
    std::memcpy(entry, JournalMagic, sizeof JournalMagic);
    putNumber(entry + SequenceAt, ++m_sequence, 8);
    putNumber(entry + NumberAt, quint64(number), 4);
    putNumber(entry + LengthBeforeAt, quint64(before), 8);
    seal(entry, Remove);
    if (error == 0)
        error = writeEntry(entry);
    if (error != 0) {
        const bool emptied = emptyJournal(true) == 0;
        shrinkJournal();
        return fail(emptied ? Failure::Write : Failure::WriteUnsettled, error);
    }

    error = copyWriting(m_journal, JournalLength, m_fd, offset, moved);
    if (error == 0 && ::ftruncate(m_fd, off_t(before - VerbRecord::RecordLength)) != 0)
        error = errno;
    if (error == 0 && ::fdatasync(m_fd) != 0)
        error = errno;
    if (error == 0) {
        // Left behind by a crash, the entry would only move what has moved already. The journal keeps its room for
        // the run, so a second removal finds its blocks; the next open gives them back.
        emptyJournal(false);
        return true;
    }

    // Every byte from the record on goes back, from the journal; the file is as long as it was.
    seal(entry, RemovePutBack);
    if (applyRemoval(entry) == 0) {
        const bool emptied = emptyJournal(true) == 0;
        shrinkJournal();
        return fail(emptied ? Failure::Write : Failure::WriteUnsettled, error);
    }
    // The journal puts the bytes back before the next save, at the close or at the next start.
    writeEntry(entry);
    std::memcpy(m_pendingEntry.data(), entry, JournalLength);
    m_pending = true;
    return fail(Failure::WriteUnsettled, error);
}

int DataFile::openReplacement()
{
    // A second name of the file would keep the old bytes, and a new file would not carry the old one's access
    // list; in place, through the journal, both stay.
    struct stat data;
    if (::fstat(m_fd, &data) != 0 || !S_ISREG(data.st_mode) || data.st_nlink != 1 || m_replacementPath.isEmpty() ||
        ::fgetxattr(m_fd, "system.posix_acl_access", nullptr, 0) >= 0)
        return -1;
    const char* path = m_replacementPath.constData();
    int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(path) == 0)
        fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // Locked before it takes the name, so that no other start can open it unlocked; owned and readable as the file
    // it replaces, or not used.
    struct stat made;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &made) != 0 ||
        ((made.st_uid != data.st_uid || made.st_gid != data.st_gid) && ::fchown(fd, data.st_uid, data.st_gid) != 0) ||
        ::fchmod(fd, data.st_mode & 07777) != 0) {
        abandonReplacement(fd);
        return -1;
    }
    return fd;
}

void DataFile::abandonReplacement(int fd)
{
    ::close(fd);
    ::unlink(m_replacementPath.constData());
}

int DataFile::commitReplacement(int fd)
{
    int error = ::fdatasync(fd) != 0 ? errno : 0;
    if (error == 0 && ::rename(m_replacementPath.constData(), m_realName.constData()) != 0)
        error = errno;
    if (error != 0) {
        abandonReplacement(fd);
        return error;
    }
    // The name leads to the whole new file from here on; should the folder's sync fail, a crash finds the old
    // file, whole as well.
    ::close(m_fd);
    m_fd = fd;
    SideFile::syncDirectoryOf(m_realName);
    return 0;
}

DataFile::Replaced DataFile::removeByReplacing(qint64 offset, qint64 before)
{
    const int fd = openReplacement();
    if (fd < 0)
        return Replaced::NotPossible;
    const qint64 moved = before - offset - VerbRecord::RecordLength;
    int error = copyWriting(m_fd, 0, fd, 0, offset);
    if (error == 0)
        error = copyWriting(m_fd, offset + VerbRecord::RecordLength, fd, offset, moved);
    if (error != 0)
        abandonReplacement(fd);
    else
        error = commitReplacement(fd);
    if (error != 0) {
        fail(Failure::Write, error);
        return Replaced::Failed;
    }
    return Replaced::Done;
}

DataFile::Replaced DataFile::replaceRecords(const std::vector<Rewrite>& rewrites, int first, const QByteArray& appended,
                                            const std::function<bool(int written)>& progress)
{
    m_error.clear();
    m_failure = Failure::None;
    const qint64 before = length();
    const qint64 count = appended.size() / VerbRecord::RecordLength;
    const bool fits = std::all_of(rewrites.begin(), rewrites.end(), [before](const Rewrite& r) {
        return isStored(r.number, before) && r.bytes.size() == VerbRecord::RecordLength;
    });
    if (m_fd < 0 || !fits || first < 1 || appended.size() % VerbRecord::RecordLength != 0 ||
        first - 1 + count > MaxRecords) {
        fail(Failure::Write, m_fd < 0 ? EBADF : EINVAL);
        return Replaced::Failed;
    }
    if (!readyToWrite())
        return Replaced::Failed;
    const int fd = openReplacement();
    if (fd < 0)
        return Replaced::NotPossible;

    int error = copyWriting(m_fd, 0, fd, 0, before);
    bool stopped = false;
    int done = 0;
    for (const Rewrite& rewrite : rewrites) {
        if (error != 0 || stopped)
            break;
        qint64 written = 0;
        error = writeAll(fd, rewrite.bytes.constData(), VerbRecord::RecordLength,
                         qint64(rewrite.number - 1) * VerbRecord::RecordLength, &written);
        stopped = error == 0 && progress && !progress(++done);
    }
    if (error == 0 && !stopped)
        error = writeRecordBlocks(fd, appended, qint64(first - 1) * VerbRecord::RecordLength, done, progress, &stopped);
    if (error != 0 || stopped)
        abandonReplacement(fd);
    else
        error = commitReplacement(fd);
    if (error != 0 || stopped) {
        fail(Failure::Write, error);
        return Replaced::Failed;
    }
    return Replaced::Done;
}

bool DataFile::removeWithoutJournal(qint64 offset, qint64 moved, const char* removed)
{
    // Where no journal can be made, the records that move are kept here to be put back should a write fail.
    QByteArray tail(moved, Qt::Uninitialized);
    if (readAt(offset + VerbRecord::RecordLength, tail.data(), moved) != moved)
        return fail(Failure::Read, errno != 0 ? errno : EIO);
    const qint64 before = offset + VerbRecord::RecordLength + moved;
    qint64 done = 0;
    int error = writeAll(m_fd, tail.constData(), moved, offset, &done);
    if (error == 0 && ::ftruncate(m_fd, off_t(before - VerbRecord::RecordLength)) != 0)
        error = errno;
    if (error == 0 && ::fdatasync(m_fd) != 0)
        error = errno;
    if (error == 0)
        return true;
    const bool putBack = writeAll(m_fd, removed, VerbRecord::RecordLength, offset, &done) == 0 &&
                         writeAll(m_fd, tail.constData(), moved, offset + VerbRecord::RecordLength, &done) == 0 &&
                         ::fdatasync(m_fd) == 0;
    return fail(putBack ? Failure::Write : Failure::WriteUnsettled, error);
}

void DataFile::shrinkJournal()
{
    // Only room is given back: should that fail, the next open sizes the journal again.
    if (::ftruncate(m_journal, JournalLength) != 0)
        return;
}

int DataFile::writeEntry(const char* entry)
{
    qint64 done = 0;
    int error = writeAll(m_journal, entry, JournalLength, 0, &done);
    if (error == 0 && ::fdatasync(m_journal) != 0)
        error = errno;
    return error;
}

int DataFile::emptyJournal(bool sync)
{
    const char zeros[NewBytesAt] = {};
    qint64 done = 0;
    int error = writeAll(m_journal, zeros, sizeof zeros, 0, &done);
    if (error == 0 && sync && ::fdatasync(m_journal) != 0)
        error = errno;
    return error;
}

bool DataFile::isStillNamed() const
{
    struct stat open;
    struct stat named;
    return ::fstat(m_fd, &open) == 0 && ::stat(m_name.constData(), &named) == 0 && isSameFile(open, named);
}

qint64 DataFile::length() const
{
    struct stat info;
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return 0;
    return info.st_size;
}

qint64 DataFile::readAt(qint64 offset, char* buffer, qint64 size) const
{
    if (m_fd < 0) {
        errno = EBADF;
        return -1;
    }
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, buffer + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

VerbRecord DataFile::readRecord(int number) const
{
    VerbRecord record;
    if (number < 1)
        return record;
    char bytes[VerbRecord::RecordLength];
    decodeRecord(
        bytes, qMax<qint64>(0, readAt(qint64(number - 1) * VerbRecord::RecordLength, bytes, VerbRecord::RecordLength)),
        record);
    return record;
}

bool DataFile::readRecord(int number, StoredRecord& stored)
{
    m_error.clear();
    m_failure = Failure::None;
    StoredRecord read;
    read.number = number;
    const qint64 held =
        number < 1 ? 0
                   : readAt(qint64(number - 1) * VerbRecord::RecordLength, read.bytes.data(), VerbRecord::RecordLength);
    if (held < 0)
        return fail(Failure::Read, errno);
    std::memset(read.bytes.data() + held, ' ', size_t(VerbRecord::RecordLength - held));
    decodeRecord(read.bytes.data(), held, read.record);
    stored = std::move(read);
    return true;
}

void DataFile::decodeRecord(const char* bytes, qint64 held, VerbRecord& record)
{
    const QString blank(VerbRecord::FieldLength, QLatin1Char(' '));
    for (int k = 0; k < VerbRecord::FieldCount; ++k) {
        const qint64 start = qint64(k) * VerbRecord::FieldLength;
        record.field(k) = start < held
                              ? FieldCodec::decode(bytes + start, qMin<qint64>(VerbRecord::FieldLength, held - start))
                              : blank;
    }
}

PrincipalRows DataFile::readPrincipalRows(int count) const
{
    PrincipalRows rows;
    readPrincipalRows(count, rows);
    return rows;
}

bool DataFile::readPrincipalRows(int count, PrincipalRows& read) const
{
    std::vector<PrincipalRows::Bytes> rows(size_t(qMax(count, 0)));
    std::vector<char> block(size_t(BlockRecords) * VerbRecord::RecordLength);
    int error = 0;
    for (int first = 0; first < count; first += BlockRecords) {
        const int records = qMin(BlockRecords, count - first);
        const qint64 held = error ? -1
                                  : readAt(qint64(first) * VerbRecord::RecordLength, block.data(),
                                           qint64(records) * VerbRecord::RecordLength);
        if (held < 0 && !error)
            error = errno;
        for (int i = 0; i < records; ++i) {
            PrincipalRows::Bytes& row = rows[size_t(first + i)];
            const qint64 start = qint64(i) * VerbRecord::RecordLength;
            const qint64 avail = qBound<qint64>(0, held - start, qint64(row.size()));
            std::memcpy(row.data(), block.data() + start, size_t(avail));
            std::memset(row.data() + avail, ' ', row.size() - size_t(avail));
        }
    }
    read = PrincipalRows(std::move(rows));
    return !error || fail(Failure::Read, error);
}

bool DataFile::readRecords(int first, int count,
                           const std::function<bool(int number, const VerbRecord& record)>& visit) const
{
    std::vector<char> block(size_t(BlockRecords) * VerbRecord::RecordLength);
    VerbRecord record;
    for (int done = 0; done < count; done += BlockRecords) {
        const int records = qMin(BlockRecords, count - done);
        const qint64 held = readAt(qint64(first - 1 + done) * VerbRecord::RecordLength, block.data(),
                                   qint64(records) * VerbRecord::RecordLength);
        // Bytes that could not be read are not spaces: whoever reads every record must not go on with blanks.
        if (held < 0)
            return fail(Failure::Read, errno);
        for (int i = 0; i < records; ++i) {
            const qint64 start = qint64(i) * VerbRecord::RecordLength;
            decodeRecord(block.data() + start, held - start, record);
            if (!visit(first + done + i, record))
                return false;
        }
    }
    return true;
}

bool DataFile::readyToWrite()
{
    // A file replaced or removed by name would take the records where no one will find them.
    if (!isStillNamed())
        return fail(Failure::Replaced, 0);
    // A failed save whose old bytes could not be put back is undone before anything else is written.
    if (m_pending) {
        if (const int error = applyIfFits(m_pendingEntry.data()); error > 0)
            return fail(Failure::WriteUnsettled, error);
        m_pending = false;
    }
    return true;
}

bool DataFile::writeRecord(int number, const VerbRecord& record, StoredRecord* asRead)
{
    m_error.clear();
    m_failure = Failure::None;
    if (m_fd < 0 || number < 1 || number > MaxRecords)
        return fail(Failure::Write, m_fd < 0 ? EBADF : EINVAL);
    if (!readyToWrite())
        return false;

    char entry[JournalLength] = {};
    char* bytes = entry + NewBytesAt;
    char* oldBytes = entry + OldBytesAt;
    if (asRead && asRead->number == number)
        asRead->encodeInto(record, bytes);
    else
        StoredRecord().encodeInto(record, bytes);
    const qint64 before = length();
    const qint64 offset = qint64(number - 1) * VerbRecord::RecordLength;
    const qint64 held = readAt(offset, oldBytes, VerbRecord::RecordLength);
    if (held < 0)
        return fail(Failure::Read, errno);

    std::memcpy(entry, JournalMagic, sizeof JournalMagic);
    putNumber(entry + SequenceAt, ++m_sequence, 8);
    putNumber(entry + NumberAt, quint64(number), 4);
    putNumber(entry + LengthBeforeAt, quint64(before), 8);
    seal(entry, Complete);
    if (m_journal >= 0) {
        if (const int error = writeEntry(entry)) {
            // The file is untouched, and an entry that reached the journal must not complete the save later.
            return fail(emptyJournal(true) == 0 ? Failure::Write : Failure::WriteUnsettled, error);
        }
    }

    qint64 done = 0;
    int error = writeAll(m_fd, bytes, VerbRecord::RecordLength, offset, &done);
    if (error == 0 && ::fdatasync(m_fd) != 0)
        error = errno;
    if (error == 0) {
        // Left behind by a crash, the entry would only write what the file already holds.
        if (m_journal >= 0)
            emptyJournal(false);
        if (asRead) {
            asRead->number = number;
            asRead->record = record;
            std::memcpy(asRead->bytes.data(), bytes, VerbRecord::RecordLength);
        }
        return true;
    }

    // A write that stops part way must not leave the record half new: its old bytes go back, and no partial
    // record stays behind the old end.
    qint64 restored = 0;
    const bool putBack = writeAll(m_fd, oldBytes, qMin(done, held), offset, &restored) == 0 &&
                         (offset + done <= before || ::ftruncate(m_fd, off_t(before)) == 0) && ::fdatasync(m_fd) == 0;
    if (putBack)
        return fail(m_journal < 0 || emptyJournal(true) == 0 ? Failure::Write : Failure::WriteUnsettled, error);
    // The record may be half new. The entry now puts the old bytes back: before the next save, at the close, or
    // at the next start.
    seal(entry, PutBack);
    if (m_journal >= 0)
        writeEntry(entry);
    std::memcpy(m_pendingEntry.data(), entry, JournalLength);
    m_pending = true;
    return fail(Failure::WriteUnsettled, error);
}

int DataFile::recordCount(qint64 length)
{
    if (length <= 0)
        return 0;
    qint64 count = length / VerbRecord::RecordLength;
    const qint64 twiceRest = (length % VerbRecord::RecordLength) * 2;
    if (twiceRest > VerbRecord::RecordLength || (twiceRest == VerbRecord::RecordLength && count % 2 == 1))
        ++count;
    return int(qMin<qint64>(count, MaxRecords));
}

int DataFile::slotCount(qint64 length)
{
    return int((length + VerbRecord::RecordLength - 1) / VerbRecord::RecordLength);
}

bool DataFile::isStored(int number, qint64 length)
{
    return number >= 1 && number <= MaxRecords && qint64(number) * VerbRecord::RecordLength <= length;
}

bool DataFile::readRecordBytes(int first, int count,
                               const std::function<bool(int number, const char* bytes)>& visit) const
{
    std::vector<char> block(size_t(BlockRecords) * VerbRecord::RecordLength);
    for (int done = 0; done < count; done += BlockRecords) {
        const int records = qMin(BlockRecords, count - done);
        const qint64 size = qint64(records) * VerbRecord::RecordLength;
        const qint64 held = readAt(qint64(first - 1 + done) * VerbRecord::RecordLength, block.data(), size);
        if (held < 0)
            return fail(Failure::Read, errno);
        std::memset(block.data() + held, ' ', size_t(size - held));
        for (int i = 0; i < records; ++i) {
            if (!visit(first + done + i, block.data() + qint64(i) * VerbRecord::RecordLength))
                return false;
        }
    }
    return true;
}

bool DataFile::appendRecords(int first, const QByteArray& records, const std::function<bool(int written)>& progress)
{
    m_error.clear();
    m_failure = Failure::None;
    const qint64 count = records.size() / VerbRecord::RecordLength;
    if (m_fd < 0 || first < 1 || records.size() % VerbRecord::RecordLength != 0 || first - 1 + count > MaxRecords)
        return fail(Failure::Write, m_fd < 0 ? EBADF : EINVAL);
    if (!readyToWrite())
        return false;
    const qint64 oldLength = length();
    const qint64 offset = qint64(first - 1) * VerbRecord::RecordLength;
    // A kill or a crash part way leaves this entry, which cuts the records written so far at the next start.
    char entry[JournalLength] = {};
    if (m_journal >= 0) {
        std::memcpy(entry, JournalMagic, sizeof JournalMagic);
        putNumber(entry + SequenceAt, ++m_sequence, 8);
        putNumber(entry + NumberAt, quint64(first), 4);
        putNumber(entry + LengthBeforeAt, quint64(oldLength), 8);
        seal(entry, CutBack);
        if (const int error = writeEntry(entry))
            return fail(emptyJournal(true) == 0 ? Failure::Write : Failure::WriteUnsettled, error);
    }
    bool stopped = false;
    int error = writeRecordBlocks(m_fd, records, offset, 0, progress, &stopped);
    if (error == 0 && !stopped && ::fdatasync(m_fd) != 0)
        error = errno;
    if (error != 0 || stopped) {
        // Should the cut fail, the entry still undoes the import before the next save, at the close or at the next
        // start.
        const bool cut = truncate(oldLength);
        if (cut && m_journal >= 0)
            emptyJournal(true);
        if (!cut && m_journal >= 0) {
            std::memcpy(m_pendingEntry.data(), entry, JournalLength);
            m_pending = true;
        }
        return fail(cut ? Failure::Write : Failure::WriteUnsettled, error);
    }
    // Synced, so that no later start cuts an import that was reported done.
    if (m_journal >= 0) {
        if (const int cleared = emptyJournal(true)) {
            truncate(oldLength);
            return fail(Failure::JournalNotEmptied, cleared);
        }
    }
    return true;
}

bool DataFile::truncate(qint64 length)
{
    if (m_fd < 0)
        return fail(Failure::Write, EBADF);
    if (::ftruncate(m_fd, off_t(length)) != 0 || ::fdatasync(m_fd) != 0)
        return fail(Failure::Write, errno);
    return true;
}
