// SPDX-License-Identifier: GPL-2.0-or-later
#include "recoveryfile.h"

#include "datafile.h"
#include "fdio.h"
#include "sidefile.h"
#include "systemerror.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The magic, the record's number, then each text's length in bytes and its UTF-8 bytes, then the checksum of all
// that, FNV-1a as the journal's. Numbers are 4 bytes, lowest first.
constexpr char Magic[8] = {'Q', 'C', 'R', 'D', '0', '0', '0', '1'};
// 53 texts of a line edit's longest, three bytes a character, and then some: anything larger is not ours.
constexpr qint64 MaxLength = 16 * 1024 * 1024;

void putNumber(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

quint32 getNumber(const char* in)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(uchar(in[i])) << (8 * i);
    return value;
}

} // namespace

RecoveryFile::~RecoveryFile()
{
    close(false);
}

bool RecoveryFile::fail(Failure failure, int error)
{
    m_failure = failure;
    m_error = error != 0 ? SystemError::text(error) : QString();
    return false;
}

bool RecoveryFile::open(const QString& dataPath)
{
    close(false);
    m_failure = Failure::None;
    m_error.clear();
    m_found.reset();
    // Two names of one data file share one recovery file, beside the file a link leads to.
    const QByteArray name = QFile::encodeName(QFileInfo(dataPath).absoluteFilePath());
    char resolved[PATH_MAX];
    m_path = (::realpath(name.constData(), resolved) ? QByteArray(resolved) : name) + QFile::encodeName(Suffix);
    struct stat data;
    if (::stat(name.constData(), &data) != 0)
        return fail(Failure::Unusable, errno);
    const mode_t mode = data.st_mode & 0777;

    const SideFile::Opened opened = SideFile::open(m_path, mode);
    switch (opened.failure) {
    case SideFile::Failure::None:
        break;
    case SideFile::Failure::NotRegular:
        return fail(Failure::NotRegular, 0);
    case SideFile::Failure::NotOwned:
        return fail(Failure::NotOwned, 0);
    case SideFile::Failure::Unusable:
        return fail(Failure::Unusable, opened.error);
    }
    m_fd = opened.fd;
    if (opened.created)
        return true;
    struct stat info;
    if (::fstat(m_fd, &info) != 0) {
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        return fail(Failure::Unusable, error);
    }
    if (info.st_size <= 0 || info.st_size > MaxLength)
        return true;
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    // A file that cannot be read holds nothing whole.
    const qint64 held = FdIo::readAt(m_fd, 0, bytes.data(), bytes.size());
    m_found = decode(bytes.left(qMax<qint64>(held, 0)));
    return true;
}

bool RecoveryFile::write(const Edits& edits)
{
    if (m_fd < 0)
        return fail(Failure::Unusable, EBADF);
    const QByteArray bytes = encode(edits);
    qint64 done = 0;
    if (const int error = FdIo::writeAll(m_fd, bytes.constData(), bytes.size(), 0, &done))
        return fail(Failure::Unusable, error);
    if (::ftruncate(m_fd, off_t(bytes.size())) != 0 || ::fdatasync(m_fd) != 0)
        return fail(Failure::Unusable, errno);
    return true;
}

bool RecoveryFile::clear()
{
    if (m_fd < 0)
        return fail(Failure::Unusable, EBADF);
    if (::ftruncate(m_fd, 0) != 0 || ::fdatasync(m_fd) != 0)
        return fail(Failure::Unusable, errno);
    return true;
}

void RecoveryFile::close(bool remove)
{
    if (m_fd < 0)
        return;
    if (remove && FdIo::isNamedBy(m_fd, m_path.constData()))
        ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
}

QByteArray RecoveryFile::encode(const Edits& edits)
{
    QByteArray bytes(Magic, sizeof Magic);
    putNumber(bytes, quint32(edits.number));
    for (const QString& text : edits.texts) {
        const QByteArray utf8 = text.toUtf8();
        putNumber(bytes, quint32(utf8.size()));
        bytes += utf8;
    }
    putNumber(bytes, SideFile::checksum(bytes.constData(), bytes.size()));
    return bytes;
}

std::optional<RecoveryFile::Edits> RecoveryFile::decode(const QByteArray& bytes)
{
    const qsizetype body = bytes.size() - 4;
    if (body < qsizetype(sizeof Magic) + 4 || !bytes.startsWith(QByteArray::fromRawData(Magic, sizeof Magic)) ||
        getNumber(bytes.constData() + body) != SideFile::checksum(bytes.constData(), body))
        return std::nullopt;
    Edits edits;
    const quint32 number = getNumber(bytes.constData() + sizeof Magic);
    if (number < 1 || number > quint32(DataFile::MaxRecords))
        return std::nullopt;
    edits.number = int(number);
    qsizetype at = qsizetype(sizeof Magic) + 4;
    for (QString& text : edits.texts) {
        if (body - at < 4)
            return std::nullopt;
        const quint32 size = getNumber(bytes.constData() + at);
        at += 4;
        if (size > quint32(body - at))
            return std::nullopt;
        text = QString::fromUtf8(bytes.constData() + at, qsizetype(size));
        at += qsizetype(size);
    }
    if (at != body)
        return std::nullopt;
    return edits;
}
