#include "datafile.h"

#include "fieldcodec.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The journal: a magic, the record number, the record's bytes and a checksum of all that precedes it.
constexpr char JournalMagic[8] = {'Q', 'J', 'N', 'L', '0', '0', '0', '1'};
constexpr int JournalNumberAt = sizeof JournalMagic;
constexpr int JournalRecordAt = JournalNumberAt + 4;
constexpr int JournalChecksumAt = JournalRecordAt + DataFile::RecordLength;
constexpr int JournalLength = JournalChecksumAt + 4;

quint32 checksum(const char* bytes, int size)
{
    quint32 hash = 2166136261u;
    for (int i = 0; i < size; ++i)
        hash = (hash ^ uchar(bytes[i])) * 16777619u;
    return hash;
}

void putNumber(char* out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xFF);
}

quint32 getNumber(const char* in)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(uchar(in[i])) << (8 * i);
    return value;
}

// Writes all of bytes at offset; 0 or the error.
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

void syncDirectoryOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    const QByteArray dir = slash < 0 ? QByteArray(".") : path.left(qMax(slash, 1));
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

DataFile::~DataFile()
{
    close();
}

bool DataFile::open(const QString& path)
{
    close();
    m_error.clear();
    m_lockedElsewhere = false;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_error = systemError(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        m_lockedElsewhere = error == EWOULDBLOCK;
        m_error = systemError(error);
        return false;
    }
    m_fd = fd;
    m_journalPath = name + "-journal";
    replayJournal();
    return true;
}

void DataFile::close()
{
    if (m_journal >= 0) {
        ::close(m_journal);
        m_journal = -1;
    }
    if (m_fd >= 0) {
        // Every write was completed, so the journal holds nothing that the file lacks.
        ::unlink(m_journalPath.constData());
        ::close(m_fd);
        m_fd = -1;
    }
}

void DataFile::replayJournal()
{
    const int fd = ::open(m_journalPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    char entry[JournalLength];
    qint64 held = 0;
    while (held < JournalLength) {
        const ssize_t n = ::pread(fd, entry + held, size_t(JournalLength - held), off_t(held));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        held += n;
    }
    ::close(fd);
    // An entry cut short was never followed by a write to the file: there is nothing to complete.
    const bool whole = held == JournalLength && std::memcmp(entry, JournalMagic, sizeof JournalMagic) == 0 &&
                       getNumber(entry + JournalChecksumAt) == checksum(entry, JournalChecksumAt);
    const quint32 number = getNumber(entry + JournalNumberAt);
    if (whole && number >= 1 && number <= quint32(MaxRecords)) {
        if (writeSlot(int(number), entry + JournalRecordAt) != 0)
            return;
    }
    ::unlink(m_journalPath.constData());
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
    qint64 done = 0;
    while (m_fd >= 0 && done < size) {
        const ssize_t n = ::pread(m_fd, buffer + done, size_t(size - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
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
    char bytes[RecordLength];
    decodeRecord(bytes, readAt(qint64(number - 1) * RecordLength, bytes, RecordLength), record);
    return record;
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

namespace {
constexpr int BlockRecords = 256;
} // namespace

PrincipalRows DataFile::readPrincipalRows(int count) const
{
    std::vector<PrincipalRows::Bytes> rows(size_t(qMax(count, 0)));
    std::vector<char> block(size_t(BlockRecords) * RecordLength);
    for (int first = 0; first < count; first += BlockRecords) {
        const int records = qMin(BlockRecords, count - first);
        const qint64 held = readAt(qint64(first) * RecordLength, block.data(), qint64(records) * RecordLength);
        for (int i = 0; i < records; ++i) {
            PrincipalRows::Bytes& row = rows[size_t(first + i)];
            const qint64 start = qint64(i) * RecordLength;
            const qint64 avail = qBound<qint64>(0, held - start, qint64(row.size()));
            std::memcpy(row.data(), block.data() + start, size_t(avail));
            std::memset(row.data() + avail, ' ', row.size() - size_t(avail));
        }
    }
    return PrincipalRows(std::move(rows));
}

bool DataFile::readRecords(int first, int count,
                           const std::function<bool(int number, const VerbRecord& record)>& visit) const
{
    std::vector<char> block(size_t(BlockRecords) * RecordLength);
    VerbRecord record;
    for (int done = 0; done < count; done += BlockRecords) {
        const int records = qMin(BlockRecords, count - done);
        const qint64 held =
            readAt(qint64(first - 1 + done) * RecordLength, block.data(), qint64(records) * RecordLength);
        for (int i = 0; i < records; ++i) {
            const qint64 start = qint64(i) * RecordLength;
            decodeRecord(block.data() + start, held - start, record);
            if (!visit(first + done + i, record))
                return false;
        }
    }
    return true;
}

bool DataFile::writeRecord(int number, const VerbRecord& record)
{
    m_error.clear();
    if (m_fd < 0 || number < 1 || number > MaxRecords) {
        m_error = systemError(m_fd < 0 ? EBADF : EINVAL);
        return false;
    }
    char bytes[RecordLength];
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        FieldCodec::encodeInto(record.field(k), bytes + k * VerbRecord::FieldLength);

    // Where no journal can be kept (a folder the user may not write), the record still goes to the file.
    writeJournal(number, bytes);
    const int error = writeSlot(number, bytes);
    // Done or failed, the entry must not be replayed later: a failed record was reported as not saved.
    clearJournal();
    if (error != 0) {
        m_error = systemError(error);
        return false;
    }
    return true;
}

bool DataFile::writeJournal(int number, const char* bytes)
{
    if (m_journal < 0) {
        m_journal = ::open(m_journalPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_journal < 0)
            return false;
        syncDirectoryOf(m_journalPath);
    }
    char entry[JournalLength];
    std::memcpy(entry, JournalMagic, sizeof JournalMagic);
    putNumber(entry + JournalNumberAt, quint32(number));
    std::memcpy(entry + JournalRecordAt, bytes, RecordLength);
    putNumber(entry + JournalChecksumAt, checksum(entry, JournalChecksumAt));
    qint64 done = 0;
    return writeAll(m_journal, entry, JournalLength, 0, &done) == 0 && ::fdatasync(m_journal) == 0;
}

void DataFile::clearJournal()
{
    if (m_journal >= 0)
        ::ftruncate(m_journal, 0);
}

int DataFile::writeSlot(int number, const char* bytes)
{
    const qint64 oldLength = length();
    const qint64 offset = qint64(number - 1) * RecordLength;
    // A write that stops part way must not leave the record half new: its old bytes go back.
    char oldBytes[RecordLength];
    const qint64 held = readAt(offset, oldBytes, RecordLength);
    qint64 done = 0;
    int error = writeAll(m_fd, bytes, RecordLength, offset, &done);
    if (error == 0 && ::fdatasync(m_fd) != 0)
        error = errno;
    if (error != 0) {
        qint64 restored = 0;
        writeAll(m_fd, oldBytes, qMin(done, held), offset, &restored);
        // No partial record may stay behind the old end.
        if (offset + done > oldLength)
            ::ftruncate(m_fd, off_t(oldLength));
        ::fdatasync(m_fd);
    }
    return error;
}

int DataFile::recordCount(qint64 length)
{
    if (length <= 0)
        return 0;
    qint64 count = length / RecordLength;
    const qint64 twiceRest = (length % RecordLength) * 2;
    if (twiceRest > RecordLength || (twiceRest == RecordLength && count % 2 == 1))
        ++count;
    return int(qMin<qint64>(count, MaxRecords));
}

bool DataFile::isStored(int number, qint64 length)
{
    return number >= 1 && number <= MaxRecords && qint64(number) * RecordLength <= length;
}

bool DataFile::readRecordBytes(int first, int count,
                               const std::function<bool(int number, const char* bytes)>& visit) const
{
    std::vector<char> block(size_t(BlockRecords) * RecordLength);
    for (int done = 0; done < count; done += BlockRecords) {
        const int records = qMin(BlockRecords, count - done);
        const qint64 size = qint64(records) * RecordLength;
        const qint64 held = qMax<qint64>(0, readAt(qint64(first - 1 + done) * RecordLength, block.data(), size));
        std::memset(block.data() + held, ' ', size_t(size - held));
        for (int i = 0; i < records; ++i) {
            if (!visit(first + done + i, block.data() + qint64(i) * RecordLength))
                return false;
        }
    }
    return true;
}

bool DataFile::appendRecords(int first, const QByteArray& records, const std::function<bool(int written)>& progress)
{
    m_error.clear();
    const qint64 count = records.size() / RecordLength;
    if (m_fd < 0 || first < 1 || records.size() % RecordLength != 0 || first - 1 + count > MaxRecords) {
        m_error = systemError(m_fd < 0 ? EBADF : EINVAL);
        return false;
    }
    const qint64 oldLength = length();
    const qint64 offset = qint64(first - 1) * RecordLength;
    int error = 0;
    bool stopped = false;
    for (qint64 done = 0; done < count && error == 0 && !stopped;) {
        const qint64 block = qMin<qint64>(BlockRecords * 16, count - done);
        qint64 written = 0;
        error = writeAll(m_fd, records.constData() + done * RecordLength, block * RecordLength,
                         offset + done * RecordLength, &written);
        done += block;
        stopped = error == 0 && progress && !progress(int(done));
    }
    if (error == 0 && !stopped && ::fdatasync(m_fd) != 0)
        error = errno;
    if (error != 0 || stopped) {
        truncate(oldLength);
        if (error != 0)
            m_error = systemError(error);
        return false;
    }
    return true;
}

bool DataFile::truncate(qint64 length)
{
    int error = 0;
    if (m_fd < 0)
        error = EBADF;
    else if (::ftruncate(m_fd, off_t(length)) != 0 || ::fdatasync(m_fd) != 0)
        error = errno;
    if (error != 0) {
        m_error = systemError(error);
        return false;
    }
    return true;
}
