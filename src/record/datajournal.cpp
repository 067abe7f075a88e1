// SPDX-License-Identifier: GPL-2.0-or-later
#include "datajournal.h"

#include "datafile.h"
#include "fdio.h"
#include "sidefile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char Magic[8] = {'Q', 'J', 'N', 'L', '0', '0', '0', '2'};

// The previous version's journal: the magic, the record's number and its whole new bytes, and the checksum of all
// that. It held no old bytes and no length, so it can only be completed, as that version completed it.
constexpr char PreviousMagic[8] = {'Q', 'J', 'N', 'L', '0', '0', '0', '1'};
constexpr int PreviousNumberAt = sizeof PreviousMagic;
constexpr int PreviousBytesAt = PreviousNumberAt + 4;
constexpr int PreviousChecksumAt = PreviousBytesAt + VerbRecord::RecordLength;
constexpr int PreviousLength = PreviousChecksumAt + 4;
static_assert(PreviousLength == 1076 && PreviousLength < DataJournal::EntryLength);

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

bool isWholePreviousEntry(const char* entry)
{
    return std::memcmp(entry, PreviousMagic, sizeof PreviousMagic) == 0 &&
           getNumber(entry + PreviousChecksumAt, 4) == SideFile::checksum(entry, PreviousChecksumAt);
}

qint64 lengthOf(int fd)
{
    struct stat info;
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return 0;
    return info.st_size;
}

} // namespace

void DataJournal::Entry::seal(Direction direction)
{
    putNumber(m_bytes.data() + DirectionAt, quint64(direction), 4);
    putNumber(m_bytes.data() + ChecksumAt, SideFile::checksum(m_bytes.data(), ChecksumAt), 4);
}

DataJournal::Outcome DataJournal::open(const QByteArray& path, mode_t mode)
{
    close();
    m_path = path;
    m_asideName.clear();
    const SideFile::Opened opened = SideFile::open(m_path, mode);
    switch (opened.failure) {
    case SideFile::Failure::None:
        break;
    case SideFile::Failure::NotRegular:
        return {Failure::NotRegular, 0};
    case SideFile::Failure::NotOwned:
        return {Failure::NotOwned, 0};
    case SideFile::Failure::Unusable:
        // A folder where only the data file may be written: each record goes straight to the file.
        const int error = opened.error;
        if (opened.created && (error == EACCES || error == EPERM || error == EROFS))
            return {};
        return {Failure::Unusable, error};
    }
    m_fd = opened.fd;
    m_keep = !opened.created;
    m_nameUnsynced = opened.created;
    return {};
}

DataJournal::Outcome DataJournal::replay(int dataFd)
{
    if (m_fd < 0)
        return {};
    Entry entry;
    char* const bytes = entry.m_bytes.data();
    const qint64 held = FdIo::readAt(m_fd, 0, bytes, EntryLength);
    if (held < 0)
        return {Failure::Unusable, errno};
    // An entry cut short was never followed by a write to the file: there is nothing to complete.
    int applied = 0;
    if (held == EntryLength && std::memcmp(bytes, Magic, sizeof Magic) == 0 &&
        getNumber(bytes + Entry::ChecksumAt, 4) == SideFile::checksum(bytes, Entry::ChecksumAt)) {
        m_sequence = getNumber(bytes + Entry::SequenceAt, 8);
        applied = apply(entry, dataFd);
    } else if (held >= PreviousLength && isWholePreviousEntry(bytes)) {
        applied = completePrevious(bytes, dataFd);
    }
    if (applied > 0)
        return {Failure::Replay, applied};
    // A whole entry that does not fit the file as it is (another file's journal, a change the file has since gone
    // past) is not applied, and not lost: it goes aside, and a new journal takes its place.
    if (applied < 0) {
        if (const int error = setAside())
            return {Failure::NotEmptied, error};
        return replay(dataFd);
    }
    // Applied, or not for the file as it is (a later save, another file's journal): either way it must not be
    // applied again.
    const char cleared[sizeof Magic] = {};
    if (held > 0 && std::memcmp(bytes, cleared, qMin<qint64>(held, sizeof cleared)) != 0) {
        if (const int error = empty(true))
            return {Failure::NotEmptied, error};
    }
    // Room for one entry, taken now, so that no save needs new blocks for its journal.
    struct stat info;
    if (::fstat(m_fd, &info) != 0)
        return {Failure::Unusable, errno};
    if (info.st_size > EntryLength && ::ftruncate(m_fd, EntryLength) != 0)
        return {Failure::Unusable, errno};
    if (const int error = ::posix_fallocate(m_fd, 0, EntryLength))
        return {Failure::Unusable, error};
    m_keep = false;
    return {};
}

int DataJournal::setAside()
{
    QByteArray aside;
    for (int n = 1;; ++n) {
        aside = m_path + (n == 1 ? QByteArray("-aside") : "-aside-" + QByteArray::number(n));
        if (!FdIo::isNamedBy(m_fd, m_path.constData()))
            return ESTALE;
        if (::link(m_path.constData(), aside.constData()) == 0)
            break;
        if (errno != EEXIST || n >= 1000)
            return errno;
    }
    if (::unlink(m_path.constData()) != 0)
        return errno;
    SideFile::syncDirectoryOf(m_path);
    const mode_t mode = [this] {
        struct stat info;
        return ::fstat(m_fd, &info) == 0 ? info.st_mode & 0777 : mode_t(0600);
    }();
    ::close(m_fd);
    m_fd = -1;
    const SideFile::Opened opened = SideFile::open(m_path, mode);
    if (opened.failure != SideFile::Failure::None)
        return opened.error != 0 ? opened.error : EEXIST;
    m_fd = opened.fd;
    m_keep = false;
    m_nameUnsynced = opened.created;
    m_asideName = aside;
    return 0;
}

void DataJournal::keepName()
{
    if (!m_nameUnsynced)
        return;
    SideFile::syncDirectoryOf(m_path);
    m_nameUnsynced = false;
}

void DataJournal::close(bool keep)
{
    if (m_fd < 0)
        return;
    // The name is removed only while it still leads to this journal, and only when it holds nothing the file needs.
    if (!keep && !m_keep && FdIo::isNamedBy(m_fd, m_path.constData()))
        ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
    m_keep = false;
}

void DataJournal::stamp(Entry& entry, Direction direction, int number, qint64 lengthBefore)
{
    char* const bytes = entry.m_bytes.data();
    std::memcpy(bytes, Magic, sizeof Magic);
    putNumber(bytes + Entry::SequenceAt, ++m_sequence, 8);
    putNumber(bytes + Entry::NumberAt, quint64(number), 4);
    putNumber(bytes + Entry::LengthBeforeAt, quint64(lengthBefore), 8);
    entry.seal(direction);
}

int DataJournal::write(const Entry& entry)
{
    const int error = FdIo::writeAndSync(m_fd, entry.m_bytes.data(), EntryLength, 0);
    if (error == 0)
        keepName();
    return error;
}

int DataJournal::empty(bool sync)
{
    const char zeros[Entry::NewBytesAt] = {};
    qint64 done = 0;
    int error = FdIo::writeAll(m_fd, zeros, sizeof zeros, 0, &done);
    if (error == 0 && sync)
        error = FdIo::sync(m_fd);
    return error;
}

void DataJournal::shrink()
{
    // Only room is given back: should that fail, the next open sizes the journal again.
    if (::ftruncate(m_fd, EntryLength) != 0)
        return;
}

int DataJournal::hold(int dataFd, qint64 offset, qint64 size)
{
    // The kernel copies them, so 34 MB never pass through this process.
    int error = FdIo::copyWriting(dataFd, offset, m_fd, EntryLength, size);
    if (error == 0)
        error = FdIo::sync(m_fd);
    if (error == 0)
        keepName();
    return error;
}

int DataJournal::putHeld(int dataFd, qint64 offset, qint64 size)
{
    return FdIo::copyWriting(m_fd, EntryLength, dataFd, offset, size);
}

int DataJournal::apply(const Entry& entry, int dataFd) const
{
    const char* const bytes = entry.m_bytes.data();
    const quint64 number = getNumber(bytes + Entry::NumberAt, 4);
    const quint64 direction = getNumber(bytes + Entry::DirectionAt, 4);
    const qint64 before = qint64(getNumber(bytes + Entry::LengthBeforeAt, 8));
    if (direction == quint64(Direction::Remove) || direction == quint64(Direction::RemovePutBack))
        return applyRemoval(entry, dataFd);
    if (direction == quint64(Direction::CutBack) && before >= 0) {
        const qint64 now = lengthOf(dataFd);
        if (now < before || number < 1 || number > quint64(DataFile::MaxRecords))
            return -1;
        // The bytes before the import must be those the entry keeps: another file's journal cuts nothing.
        const qint64 end = qMin(before, qint64(number - 1) * VerbRecord::RecordLength);
        const qint64 from = qMax<qint64>(0, end - VerbRecord::RecordLength);
        char tail[VerbRecord::RecordLength];
        const qint64 held = FdIo::readAt(dataFd, from, tail, end - from);
        if (held < 0)
            return errno;
        if (held != end - from || std::memcmp(tail, entry.oldBytes(), size_t(held)) != 0)
            return -1;
        return (now == before || ::ftruncate(dataFd, off_t(before)) == 0) && ::fdatasync(dataFd) == 0 ? 0 : errno;
    }
    if (number < 1 || number > quint64(DataFile::MaxRecords) ||
        (direction != quint64(Direction::Complete) && direction != quint64(Direction::PutBack)) || before < 0)
        return -1;
    const qint64 offset = qint64(number - 1) * VerbRecord::RecordLength;
    const qint64 now = lengthOf(dataFd);
    // A write changes the length only by extending the file into its slot.
    if (now != before && (now < before || now <= offset || now > offset + VerbRecord::RecordLength))
        return -1;
    // Each byte of the slot must be the old or the new one: anything else was written after the entry.
    const char* newer = entry.newBytes();
    const char* older = entry.oldBytes();
    const qint64 oldHeld = qBound<qint64>(0, before - offset, qint64(VerbRecord::RecordLength));
    char slot[VerbRecord::RecordLength];
    const qint64 held = FdIo::readAt(dataFd, offset, slot, VerbRecord::RecordLength);
    if (held < 0)
        return errno;
    for (qint64 i = 0; i < held; ++i) {
        if (slot[i] != newer[i] && slot[i] != (i < oldHeld ? older[i] : '\0'))
            return -1;
    }

    qint64 done = 0;
    int error = direction == quint64(Direction::Complete)
                    ? FdIo::writeAll(dataFd, newer, VerbRecord::RecordLength, offset, &done)
                    : FdIo::writeAll(dataFd, older, oldHeld, offset, &done);
    if (error == 0 && direction == quint64(Direction::PutBack) && lengthOf(dataFd) > before &&
        ::ftruncate(dataFd, off_t(before)) != 0)
        error = errno;
    if (error == 0)
        error = FdIo::sync(dataFd);
    return error;
}

int DataJournal::completePrevious(const char* entry, int dataFd)
{
    // Only a record that a save can have written: a stored one, or the one after the last.
    const quint64 number = getNumber(entry + PreviousNumberAt, 4);
    if (number < 1 || number > quint64(DataFile::MaxRecords) ||
        number > quint64(DataFile::recordCount(lengthOf(dataFd))) + 1)
        return -1;
    return FdIo::writeAndSync(dataFd, entry + PreviousBytesAt, VerbRecord::RecordLength,
                              qint64(number - 1) * VerbRecord::RecordLength);
}

int DataJournal::removalFits(const Entry& entry, int dataFd, qint64 offset, qint64 moved, bool uncut) const
{
    // Slot i holds, byte by byte, its record before the removal (the removed one, or the i-th held) or after it
    // (the (i + 1)-th held); while the file is not cut, the last slot still holds the last record. Anything else
    // was written after the entry.
    const qint64 records = moved / VerbRecord::RecordLength;
    constexpr qint64 Block = 256;
    std::vector<char> held(size_t(Block) * VerbRecord::RecordLength);
    std::vector<char> inFile(size_t(Block) * VerbRecord::RecordLength);
    QByteArray before(entry.oldBytes(), VerbRecord::RecordLength);
    for (qint64 first = 0; first < records; first += Block) {
        const qint64 count = qMin(Block, records - first);
        const qint64 size = count * VerbRecord::RecordLength;
        const qint64 at = first * VerbRecord::RecordLength;
        if (FdIo::readAt(m_fd, EntryLength + at, held.data(), size) != size)
            return errno != 0 ? errno : EIO;
        if (FdIo::readAt(dataFd, offset + at, inFile.data(), size) != size)
            return -1;
        for (qint64 i = 0; i < count; ++i) {
            const char* after = held.data() + i * VerbRecord::RecordLength;
            const char* slot = inFile.data() + i * VerbRecord::RecordLength;
            for (int j = 0; j < VerbRecord::RecordLength; ++j) {
                if (slot[j] != after[j] && slot[j] != before[j])
                    return -1;
            }
            before = QByteArray(after, VerbRecord::RecordLength);
        }
    }
    if (uncut && records > 0) {
        char last[VerbRecord::RecordLength];
        if (FdIo::readAt(dataFd, offset + moved, last, VerbRecord::RecordLength) != VerbRecord::RecordLength ||
            std::memcmp(last, before.constData(), VerbRecord::RecordLength) != 0)
            return -1;
    }
    return 0;
}

int DataJournal::applyRemoval(const Entry& entry, int dataFd) const
{
    const char* const bytes = entry.m_bytes.data();
    const quint64 number = getNumber(bytes + Entry::NumberAt, 4);
    const qint64 before = qint64(getNumber(bytes + Entry::LengthBeforeAt, 8));
    const qint64 offset = qint64(number - 1) * VerbRecord::RecordLength;
    if (m_fd < 0 || number < 1 || number > quint64(DataFile::MaxRecords) || offset + VerbRecord::RecordLength > before)
        return -1;
    // The file is as long as before the removal, or one record shorter once it was cut; anything else came later.
    const qint64 now = lengthOf(dataFd);
    if (now != before && now != before - VerbRecord::RecordLength)
        return -1;
    const qint64 moved = before - offset - VerbRecord::RecordLength;
    struct stat journal;
    if (::fstat(m_fd, &journal) != 0)
        return errno;
    if (journal.st_size < EntryLength + moved)
        return -1;
    if (const int fits = removalFits(entry, dataFd, offset, moved, now == before); fits != 0)
        return fits;
    int error = 0;
    if (getNumber(bytes + Entry::DirectionAt, 4) == quint64(Direction::Remove)) {
        error = FdIo::copyBytes(m_fd, EntryLength, dataFd, offset, moved);
        if (error == 0 && ::ftruncate(dataFd, off_t(before - VerbRecord::RecordLength)) != 0)
            error = errno;
    } else {
        qint64 done = 0;
        error = FdIo::writeAll(dataFd, entry.oldBytes(), VerbRecord::RecordLength, offset, &done);
        if (error == 0)
            error = FdIo::copyBytes(m_fd, EntryLength, dataFd, offset + VerbRecord::RecordLength, moved);
    }
    if (error == 0)
        error = FdIo::sync(dataFd);
    return error;
}
