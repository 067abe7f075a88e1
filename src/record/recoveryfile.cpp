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

// The magic, the data file's device and inode (8 bytes each), the record's number, the record's bytes as stored
// (their length, then them), then each text's length in bytes and its UTF-8 bytes, then the checksum of all that,
// FNV-1a as the journal's. Numbers are 4 bytes, lowest first, but for the device and the inode.
constexpr char Magic[8] = {'Q', 'C', 'R', 'D', '0', '0', '0', '2'};
// 53 texts of a line edit's longest, three bytes a character, and then some: anything larger is not ours.
constexpr qint64 MaxLength = 16 * 1024 * 1024;

// 1060 is 0x424 and goes out as the bytes 24 04 00 00, whatever the machine's own byte order.
void putNumber(QByteArray& out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The cast to uchar matters where char is signed: a byte from 0x80 up would otherwise spread its
// sign over the higher bytes.
quint32 getNumber(const char* in)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value |= quint32(uchar(in[i])) << (8 * i);
    return value;
}

void putWide(QByteArray& out, quint64 value)
{
    putNumber(out, quint32(value & 0xFFFFFFFFu));
    putNumber(out, quint32(value >> 32));
}

// The high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
quint64 getWide(const char* in)
{
    return quint64(getNumber(in)) | quint64(getNumber(in + 4)) << 32;
}

} // namespace

// The name stays, so edits not cleared before are there for the next open.
RecoveryFile::~RecoveryFile()
{
    close(false);
}

// Returns false in every case, so that a caller can record the failure and leave in one statement.
// An error of 0 leaves the text empty.
bool RecoveryFile::fail(Failure failure, int error)
{
    m_failure = failure;
    m_error = error != 0 ? SystemError::text(error) : QString();
    return false;
}

// Succeeds with a new file, an empty one, one whose edits belong to this data file, or one whose
// contents setAside moved away. Only the third fills m_found. On failure no descriptor is kept, so
// write and clear then refuse.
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
    // stat follows links, so the device and inode are those of the data file itself, whichever
    // link named it.
    if (::stat(name.constData(), &data) != 0)
        return fail(Failure::Unusable, errno);
    const mode_t mode = data.st_mode & 0777;
    m_mode = mode;
    m_device = quint64(data.st_dev);
    m_inode = quint64(data.st_ino);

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
    // A file made just now has a name that a crash could still lose; the folder's sync waits for
    // the first write.
    m_nameUnsynced = opened.created;
    m_empty = opened.created;
    if (opened.created)
        return true;
    struct stat info;
    if (::fstat(m_fd, &info) != 0) {
        // Kept before close, which may change errno.
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        return fail(Failure::Unusable, error);
    }
    if (info.st_size <= 0) {
        m_empty = true;
        return true;
    }
    std::optional<Edits> found;
    Tie tie;
    // A larger file is not read at all: found stays empty and the file is set aside below.
    if (info.st_size <= MaxLength) {
        QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
        // A file that cannot be read holds nothing whole.
        const qint64 held = FdIo::readAt(m_fd, 0, bytes.data(), bytes.size());
        found = decode(bytes.left(qMax<qint64>(held, 0)), &tie);
    }
    // Edits made over another data file (the file copied, or the inode since reused) are never offered here.
    if (found && tie.device == m_device && tie.inode == m_inode) {
        m_found = found;
        m_foundStored = tie.stored;
        return true;
    }
    if (setAside())
        return true;
    const Failure failure = m_failure;
    const QString error = m_error;
    // setAside may fail before or after it closed the old descriptor; close does nothing when none
    // is open.
    close(false);
    m_failure = failure;
    m_error = error;
    return false;
}

// Moves the name by link and unlink, because link fails on a name already taken where rename would
// replace it. The old descriptor must be closed, as it still leads to the file set aside and a
// later write would go there. A failure after that leaves m_fd at -1.
bool RecoveryFile::setAside(QByteArray* asideName)
{
    m_found.reset();
    m_foundStored.clear();
    if (m_fd < 0)
        return fail(Failure::Unusable, EBADF);
    // Renamed only while the name still leads to this file, and never over another.
    QByteArray aside;
    // Tries "-aside", then "-aside-2" up to "-aside-1000"; only a taken name leads to another
    // round, and any other error ends the search.
    for (int n = 1;; ++n) {
        aside = m_path + (n == 1 ? QByteArray("-aside") : "-aside-" + QByteArray::number(n));
        if (!FdIo::isNamedBy(m_fd, m_path.constData()))
            return fail(Failure::Unusable, ESTALE);
        if (::link(m_path.constData(), aside.constData()) == 0)
            break;
        if (errno != EEXIST || n >= 1000)
            return fail(Failure::Unusable, errno);
    }
    ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
    SideFile::syncDirectoryOf(m_path);
    if (asideName)
        *asideName = aside;
    const SideFile::Opened opened = SideFile::open(m_path, m_mode);
    if (opened.failure != SideFile::Failure::None)
        return fail(opened.failure == SideFile::Failure::NotRegular ? Failure::NotRegular
                    : opened.failure == SideFile::Failure::NotOwned ? Failure::NotOwned
                                                                    : Failure::Unusable,
                    opened.error);
    m_fd = opened.fd;
    // A file found here rather than made may hold something, so it is not taken as empty and clear
    // will truncate it.
    m_nameUnsynced = opened.created;
    m_empty = opened.created;
    return true;
}

// Overwrites in place from the start, so a crash midway can leave a mix of old and new bytes,
// which decode's checksum is there to refuse.
bool RecoveryFile::write(const Edits& edits, const QByteArray& stored)
{
    if (m_fd < 0)
        return fail(Failure::Unusable, EBADF);
    const QByteArray bytes = encode(edits, {m_device, m_inode, stored});
    // Set before the first byte goes out: even a failed write may leave some, and clear must not
    // skip them.
    m_empty = false;
    qint64 done = 0;
    if (const int error = FdIo::writeAll(m_fd, bytes.constData(), bytes.size(), 0, &done))
        return fail(Failure::Unusable, error);
    // Cuts the tail of a longer entry: after 1500 bytes, a new entry of 1400 would leave 100
    // behind it and decode would take the wrong four bytes as the checksum.
    if (::ftruncate(m_fd, off_t(bytes.size())) != 0 || ::fdatasync(m_fd) != 0)
        return fail(Failure::Unusable, errno);
    if (m_nameUnsynced) {
        SideFile::syncDirectoryOf(m_path);
        m_nameUnsynced = false;
    }
    return true;
}

bool RecoveryFile::clear()
{
    if (m_fd < 0)
        return fail(Failure::Unusable, EBADF);
    if (m_empty)
        return true;
    if (::ftruncate(m_fd, 0) != 0 || ::fdatasync(m_fd) != 0)
        return fail(Failure::Unusable, errno);
    // Set only once the truncation is synced, so that a clear that failed is tried in full again.
    m_empty = true;
    return true;
}

void RecoveryFile::close(bool remove)
{
    if (m_fd < 0)
        return;
    // Another file may have taken the name since the open; that one is not removed.
    if (remove && FdIo::isNamedBy(m_fd, m_path.constData()))
        ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
}

// With 1060 stored bytes and 53 empty texts the entry takes 8 + 16 + 4 + 4 + 1060 + 212 + 4 = 1308
// bytes.
QByteArray RecoveryFile::encode(const Edits& edits, const Tie& tie)
{
    QByteArray bytes(Magic, sizeof Magic);
    putWide(bytes, tie.device);
    putWide(bytes, tie.inode);
    putNumber(bytes, quint32(edits.number));
    putNumber(bytes, quint32(tie.stored.size()));
    bytes += tie.stored;
    for (const QString& text : edits.texts) {
        const QByteArray utf8 = text.toUtf8();
        putNumber(bytes, quint32(utf8.size()));
        bytes += utf8;
    }
    putNumber(bytes, SideFile::checksum(bytes.constData(), bytes.size()));
    return bytes;
}

// Every length read is checked against what is left before it is used, and tie is written only
// when the whole entry holds.
std::optional<RecoveryFile::Edits> RecoveryFile::decode(const QByteArray& bytes, Tie* tie)
{
    // Signed, so fewer than four bytes give a negative body, which the size test refuses before
    // anything is read.
    const qsizetype body = bytes.size() - 4;
    constexpr qsizetype NumberAt = qsizetype(sizeof Magic) + 16;
    if (body < NumberAt + 8 || !bytes.startsWith(QByteArray::fromRawData(Magic, sizeof Magic)) ||
        getNumber(bytes.constData() + body) != SideFile::checksum(bytes.constData(), body))
        return std::nullopt;
    Edits edits;
    const quint32 number = getNumber(bytes.constData() + NumberAt);
    // Compared while unsigned: 0xFFFFFFFF is refused here instead of becoming -1 in the cast.
    if (number < 1 || number > quint32(DataFile::MaxRecords))
        return std::nullopt;
    edits.number = int(number);
    const quint32 storedSize = getNumber(bytes.constData() + NumberAt + 4);
    qsizetype at = NumberAt + 8;
    // Compares with the remainder rather than adding to at: with body 100 and at 32, a size up to
    // 68 passes.
    if (storedSize > quint32(body - at))
        return std::nullopt;
    Tie read{getWide(bytes.constData() + sizeof Magic), getWide(bytes.constData() + sizeof Magic + 8),
             bytes.mid(at, qsizetype(storedSize))};
    at += qsizetype(storedSize);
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
    // Bytes left over after the last text mean that this is not one whole entry.
    if (at != body)
        return std::nullopt;
    if (tie)
        *tie = std::move(read);
    return edits;
}
