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

} // namespace

DataFile::~DataFile()
{
    close();
}

bool DataFile::open(const QString& path)
{
    close();
    m_error.clear();
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        m_error = systemError(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        m_error = error == EWOULDBLOCK ? QStringLiteral("別の Quindara がこのファイルを使っています。") : systemError(error);
        return false;
    }
    m_fd = fd;
    return true;
}

void DataFile::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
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
    const qint64 held = readAt(qint64(number - 1) * RecordLength, bytes, RecordLength);
    for (int k = 0; k < VerbRecord::FieldCount; ++k) {
        const qint64 start = qint64(k) * VerbRecord::FieldLength;
        if (start >= held)
            break;
        record.field(k) = FieldCodec::decode(bytes + start, qMin<qint64>(VerbRecord::FieldLength, held - start));
    }
    return record;
}

std::vector<PrincipalBytes> DataFile::readPrincipalBytes(int count) const
{
    std::vector<PrincipalBytes> rows(size_t(qMax(count, 0)));
    constexpr int BlockRecords = 256;
    std::vector<char> block(size_t(BlockRecords) * RecordLength);
    for (int first = 0; first < count; first += BlockRecords) {
        const int records = qMin(BlockRecords, count - first);
        const qint64 held = readAt(qint64(first) * RecordLength, block.data(), qint64(records) * RecordLength);
        for (int i = 0; i < records; ++i) {
            PrincipalBytes& row = rows[size_t(first + i)];
            const qint64 start = qint64(i) * RecordLength;
            const qint64 avail = qBound<qint64>(0, held - start, qint64(row.size()));
            std::memcpy(row.data(), block.data() + start, size_t(avail));
            std::memset(row.data() + avail, ' ', row.size() - size_t(avail));
        }
    }
    return rows;
}

bool DataFile::writeRecord(int number, const VerbRecord& record)
{
    m_error.clear();
    if (m_fd < 0 || number < 1) {
        m_error = systemError(EBADF);
        return false;
    }
    char bytes[RecordLength];
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        FieldCodec::encodeInto(record.field(k), bytes + k * VerbRecord::FieldLength);

    const qint64 oldLength = length();
    const qint64 offset = qint64(number - 1) * RecordLength;
    qint64 done = 0;
    int error = 0;
    while (done < RecordLength) {
        const ssize_t n = ::pwrite(m_fd, bytes + done, size_t(RecordLength - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (error == 0 && ::fdatasync(m_fd) != 0)
        error = errno;
    if (error != 0) {
        // No partial record may stay behind the old end.
        if (offset + done > oldLength && ::ftruncate(m_fd, off_t(oldLength)) == 0)
            ::fdatasync(m_fd);
        m_error = systemError(error);
        return false;
    }
    return true;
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
