// SPDX-License-Identifier: GPL-2.0-or-later
#include "datafile.h"

#include "fdio.h"
#include "fieldcodec.h"
#include "filereplacement.h"
#include "journalpointer.h"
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
#include <unistd.h>
#include <vector>

namespace {

using FdIo::writeAll;
using Direction = DataJournal::Direction;

// Records read or written in one call.
constexpr int BlockRecords = 256;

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
    m_error = error != 0 ? SystemError::text(error) : QString();
    return false;
}

bool DataFile::failJournal(const DataJournal::Outcome& outcome)
{
    switch (outcome.failure) {
    case DataJournal::Failure::None:
        return true;
    case DataJournal::Failure::NotRegular:
        return fail(Failure::JournalNotRegular, outcome.error);
    case DataJournal::Failure::NotOwned:
        return fail(Failure::JournalNotOwned, outcome.error);
    case DataJournal::Failure::Unusable:
        return fail(Failure::JournalUnusable, outcome.error);
    case DataJournal::Failure::Replay:
        return fail(Failure::Replay, outcome.error);
    case DataJournal::Failure::NotEmptied:
        return fail(Failure::JournalNotEmptied, outcome.error);
    }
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
    // Without blocking, so that a FIFO of that name is refused at once rather than waited on.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd < 0)
        return fail(errno == ENXIO ? Failure::NotRegular : Failure::Open, errno == ENXIO ? 0 : errno);
    // A device, a FIFO or a socket is no run of records, and nothing is made beside it.
    struct stat info;
    const int statError = ::fstat(fd, &info) != 0 ? errno : 0;
    if (statError != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(statError != 0 ? Failure::Open : Failure::NotRegular, statError);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error == EWOULDBLOCK ? Failure::Locked : Failure::Open, error);
    }
    m_fd = fd;
    m_name = name;
    if (!openJournal(name) || !failJournal(m_journal.replay(m_fd))) {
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
    m_created = created;
    // From now on this journal is the one every name's start must look at.
    if (!m_pointer.isEmpty() && m_journal.isOpen())
        JournalPointer::write(m_pointer, m_realName + "-journal", info.st_mode & 0777);
    // A replacement killed before its rename leaves the new file it was writing: the old one, as it is, holds.
    FileReplacement::removeLeftover(m_realName);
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
    struct stat data;
    if (::fstat(m_fd, &data) != 0)
        return fail(Failure::Open, errno);
    const QByteArray journal = m_realName + "-journal";
    if (data.st_nlink > 1) {
        // A program started from another name of the file kept its journal beside that name: what it left is
        // completed first, so that nothing written from here is undone by it later.
        m_pointer = JournalPointer::pathFor(data.st_dev, data.st_ino);
        const QByteArray elsewhere = JournalPointer::read(m_pointer);
        struct stat found;
        if (!elsewhere.isEmpty() && elsewhere != journal && ::lstat(elsewhere.constData(), &found) == 0 &&
            S_ISREG(found.st_mode)) {
            DataJournal other;
            DataJournal::Outcome outcome = other.open(elsewhere, data.st_mode & 0777);
            if (outcome.failure == DataJournal::Failure::None && other.isOpen())
                outcome = other.replay(m_fd);
            if (outcome.failure == DataJournal::Failure::Replay || outcome.failure == DataJournal::Failure::NotEmptied)
                return failJournal(outcome);
        }
    }
    // Opened once, for the run, and never by name again.
    return failJournal(m_journal.open(journal, data.st_mode & 0777));
}

bool DataFile::close()
{
    int unsettled = 0;
    if (m_pending) {
        unsettled = m_journal.apply(m_pendingEntry, m_fd);
        if (unsettled == 0 && m_journal.isOpen())
            unsettled = m_journal.empty(true);
        if (unsettled == 0)
            m_pending = false;
    }
    const bool settled = !m_pending;
    const bool journalled = m_journal.isOpen();
    m_journal.close(m_pending);
    // The pointer stays while the journal holds what the next start must apply.
    if (!m_pointer.isEmpty() && journalled && settled)
        JournalPointer::remove(m_pointer, m_realName + "-journal");
    m_pointer.clear();
    m_pending = false;
    m_created = false;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    return settled || fail(Failure::WriteUnsettled, qMax(unsettled, 0));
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
    DataJournal::Entry entry;
    if (readAt(offset, entry.oldBytes(), VerbRecord::RecordLength) != VerbRecord::RecordLength)
        return fail(Failure::Read, errno != 0 ? errno : EIO);
    switch (removeByReplacing(offset, before)) {
    case Replaced::Done:
        return true;
    case Replaced::Failed:
        return false;
    case Replaced::NotPossible:
        break;
    }
    if (!m_journal.isOpen())
        return removeWithoutJournal(offset, moved, entry.oldBytes());

    // The records that move are in the journal, synced, before the entry that moves them.
    int error = m_journal.hold(m_fd, offset + VerbRecord::RecordLength, moved);
    m_journal.stamp(entry, Direction::Remove, number, before);
    if (error == 0)
        error = m_journal.write(entry);
    if (error != 0) {
        const bool emptied = m_journal.empty(true) == 0;
        m_journal.shrink();
        return fail(emptied ? Failure::Write : Failure::WriteUnsettled, error);
    }

    error = m_journal.putHeld(m_fd, offset, moved);
    if (error == 0 && ::ftruncate(m_fd, off_t(before - VerbRecord::RecordLength)) != 0)
        error = errno;
    if (error == 0)
        error = FdIo::sync(m_fd);
    if (error == 0) {
        // Left behind by a crash, the entry would only move what has moved already. The journal keeps its room for
        // the run, so a second removal finds its blocks; the next open gives them back.
        m_journal.empty(false);
        return true;
    }

    // Every byte from the record on goes back, from the journal; the file is as long as it was.
    entry.seal(Direction::RemovePutBack);
    if (m_journal.apply(entry, m_fd) == 0) {
        const bool emptied = m_journal.empty(true) == 0;
        m_journal.shrink();
        return fail(emptied ? Failure::Write : Failure::WriteUnsettled, error);
    }
    // The journal puts the bytes back before the next save, at the close or at the next start.
    m_journal.write(entry);
    m_pendingEntry = entry;
    m_pending = true;
    return fail(Failure::WriteUnsettled, error);
}

DataFile::Replaced DataFile::removeByReplacing(qint64 offset, qint64 before)
{
    FileReplacement replacement(m_realName);
    if (!replacement.begin(m_fd))
        return Replaced::NotPossible;
    const qint64 moved = before - offset - VerbRecord::RecordLength;
    int error = FdIo::copyWriting(m_fd, 0, replacement.fd(), 0, offset);
    if (error == 0)
        error = FdIo::copyWriting(m_fd, offset + VerbRecord::RecordLength, replacement.fd(), offset, moved);
    if (error != 0)
        replacement.abandon();
    else
        error = replacement.commit(m_fd);
    if (error != 0) {
        fail(Failure::Write, error);
        return Replaced::Failed;
    }
    return Replaced::Done;
}
DataFile::Replaced DataFile::insertRecord(int number, const QByteArray& bytes)
{
    m_error.clear();
    m_failure = Failure::None;
    const qint64 before = length();
    const qint64 offset = qint64(number - 1) * VerbRecord::RecordLength;
    if (m_fd < 0 || number < 1 || offset > before || bytes.size() != VerbRecord::RecordLength ||
        recordCount(before) >= MaxRecords) {
        fail(Failure::Write, m_fd < 0 ? EBADF : EINVAL);
        return Replaced::Failed;
    }
    if (!readyToWrite())
        return Replaced::Failed;
    FileReplacement replacement(m_realName);
    if (!replacement.begin(m_fd))
        return Replaced::NotPossible;
    int error = FdIo::copyWriting(m_fd, 0, replacement.fd(), 0, offset);
    qint64 written = 0;
    if (error == 0)
        error = writeAll(replacement.fd(), bytes.constData(), VerbRecord::RecordLength, offset, &written);
    if (error == 0)
        error = FdIo::copyWriting(m_fd, offset, replacement.fd(), offset + VerbRecord::RecordLength, before - offset);
    if (error != 0)
        replacement.abandon();
    else
        error = replacement.commit(m_fd);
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
    FileReplacement replacement(m_realName);
    if (!replacement.begin(m_fd))
        return Replaced::NotPossible;
    const int fd = replacement.fd();

    int error = FdIo::copyWriting(m_fd, 0, fd, 0, before);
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
        replacement.abandon();
    else
        error = replacement.commit(m_fd);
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
    if (error == 0)
        error = FdIo::sync(m_fd);
    if (error == 0)
        return true;
    const bool putBack = writeAll(m_fd, removed, VerbRecord::RecordLength, offset, &done) == 0 &&
                         writeAll(m_fd, tail.constData(), moved, offset + VerbRecord::RecordLength, &done) == 0 &&
                         ::fdatasync(m_fd) == 0;
    return fail(putBack ? Failure::Write : Failure::WriteUnsettled, error);
}

bool DataFile::isStillNamed() const
{
    struct stat open;
    struct stat named;
    return ::fstat(m_fd, &open) == 0 && ::stat(m_name.constData(), &named) == 0 && FdIo::isSameFile(open, named);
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
    return FdIo::readAt(m_fd, offset, buffer, size);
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
    char bytes[VerbRecord::RecordLength];
    const qint64 held =
        number < 1 ? 0 : readAt(qint64(number - 1) * VerbRecord::RecordLength, bytes, VerbRecord::RecordLength);
    if (held < 0)
        return fail(Failure::Read, errno);
    stored.number = number;
    std::memcpy(stored.bytes.data(), bytes, size_t(held));
    std::memset(stored.bytes.data() + held, ' ', size_t(VerbRecord::RecordLength - held));
    decodeRecord(stored.bytes.data(), held, stored.record);
    return true;
}

void DataFile::decodeRecord(const char* bytes, qint64 held, VerbRecord& record)
{
    for (int k = 0; k < VerbRecord::FieldCount; ++k) {
        const qint64 start = qint64(k) * VerbRecord::FieldLength;
        FieldCodec::decodeInto(bytes + start, qBound(qint64(0), held - start, qint64(FieldCodec::FieldBytes)),
                               record.field(k));
    }
}

PrincipalRows DataFile::readPrincipalRows(int count) const
{
    PrincipalRows rows;
    readPrincipalRows(count, rows);
    return rows;
}

bool DataFile::readPrincipalRows(int firstNumber, int count, PrincipalRows& read) const
{
    const qint64 base = qint64(qMax(firstNumber, 1) - 1) * VerbRecord::RecordLength;
    std::vector<PrincipalRows::Bytes> rows(size_t(qMax(count, 0)));
    std::vector<char> block(size_t(BlockRecords) * VerbRecord::RecordLength);
    int error = 0;
    for (int first = 0; first < count; first += BlockRecords) {
        const int records = qMin(BlockRecords, count - first);
        const qint64 held = error ? -1
                                  : readAt(base + qint64(first) * VerbRecord::RecordLength, block.data(),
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
        if (const int error = m_journal.apply(m_pendingEntry, m_fd); error > 0)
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

    DataJournal::Entry entry;
    char* bytes = entry.newBytes();
    char* oldBytes = entry.oldBytes();
    if (asRead && asRead->number == number)
        asRead->encodeInto(record, bytes);
    else
        StoredRecord().encodeInto(record, bytes);
    const qint64 before = length();
    const qint64 offset = qint64(number - 1) * VerbRecord::RecordLength;
    const qint64 held = readAt(offset, oldBytes, VerbRecord::RecordLength);
    if (held < 0)
        return fail(Failure::Read, errno);

    m_journal.stamp(entry, Direction::Complete, number, before);
    if (m_journal.isOpen()) {
        if (const int error = m_journal.write(entry)) {
            // The file is untouched, and an entry that reached the journal must not complete the save later.
            return fail(m_journal.empty(true) == 0 ? Failure::Write : Failure::WriteUnsettled, error);
        }
    }

    qint64 done = 0;
    int error = writeAll(m_fd, bytes, VerbRecord::RecordLength, offset, &done);
    if (error == 0)
        error = FdIo::sync(m_fd);
    if (error == 0) {
        // Left behind by a crash, the entry would only write what the file already holds.
        if (m_journal.isOpen())
            m_journal.empty(false);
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
        return fail(!m_journal.isOpen() || m_journal.empty(true) == 0 ? Failure::Write : Failure::WriteUnsettled,
                    error);
    // The record may be half new. The entry now puts the old bytes back: before the next save, at the close, or
    // at the next start.
    entry.seal(Direction::PutBack);
    if (m_journal.isOpen())
        m_journal.write(entry);
    m_pendingEntry = entry;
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
    DataJournal::Entry entry;
    if (m_journal.isOpen()) {
        // The bytes just before the import, so that the entry cuts back only the file it was written for.
        const qint64 end = qMin(oldLength, offset);
        const qint64 from = qMax<qint64>(0, end - VerbRecord::RecordLength);
        if (readAt(from, entry.oldBytes(), end - from) != end - from)
            return fail(Failure::Read, errno != 0 ? errno : EIO);
        m_journal.stamp(entry, Direction::CutBack, first, oldLength);
        if (const int error = m_journal.write(entry))
            return fail(m_journal.empty(true) == 0 ? Failure::Write : Failure::WriteUnsettled, error);
    }
    bool stopped = false;
    int error = writeRecordBlocks(m_fd, records, offset, 0, progress, &stopped);
    if (error == 0 && !stopped)
        error = FdIo::sync(m_fd);
    if (error != 0 || stopped) {
        // Should the cut fail, the entry still undoes the import before the next save, at the close or at the next
        // start.
        const bool cut = truncate(oldLength);
        if (cut && m_journal.isOpen())
            m_journal.empty(true);
        if (!cut && m_journal.isOpen()) {
            m_pendingEntry = entry;
            m_pending = true;
        }
        return fail(cut ? Failure::Write : Failure::WriteUnsettled, error);
    }
    // Synced, so that no later start cuts an import that was reported done.
    if (m_journal.isOpen()) {
        if (const int cleared = m_journal.empty(true)) {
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
