// SPDX-License-Identifier: GPL-2.0-or-later
#include "journalpointer.h"

#include "fdio.h"
#include "sidefile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A journal's path, and then some.
constexpr qint64 MaxLength = 8192;

} // namespace

// The pair is what all hard links to one file share, so each of its names gives the same path.
// Device 2049 and inode 77 give a last part of "2049-77".
QByteArray JournalPointer::pathFor(dev_t device, ino_t inode)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/quindara/journals");
    return QFile::encodeName(folder) + '/' + QByteArray::number(quint64(device)) + '-' +
           QByteArray::number(quint64(inode));
}

QByteArray JournalPointer::read(const QByteArray& pointer)
{
    // O_NOFOLLOW refuses a link in the last part of the path, and O_NONBLOCK keeps the open from
    // waiting on a FIFO, which the type test below then turns away.
    const int fd = ::open(pointer.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info;
    QByteArray bytes;
    // Tested on the open descriptor, so the answers are about the very file that is read; the size
    // limit also bounds the allocation.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_size > 0 &&
        info.st_size <= MaxLength) {
        bytes.resize(qsizetype(info.st_size));
        const qint64 held = FdIo::readAt(fd, 0, bytes.data(), bytes.size());
        // A failed read leaves no bytes, which the test for the line's end refuses.
        bytes.truncate(qMax<qint64>(held, 0));
    }
    ::close(fd);
    // A whole pointer ends with its line's end: one cut short names nothing.
    if (!bytes.endsWith('\n'))
        return {};
    bytes.chop(1);
    return bytes;
}

bool JournalPointer::write(const QByteArray& pointer, const QByteArray& journal, mode_t mode)
{
    const QByteArray folder = pointer.left(pointer.lastIndexOf('/'));
    if (!QDir().mkpath(QFile::decodeName(folder)))
        return false;
    // SideFile::open does not truncate a file it finds, so a longer line left by a killed write
    // would keep its tail behind the new one.
    const QByteArray fresh = pointer + ".new";
    ::unlink(fresh.constData());
    const SideFile::Opened opened = SideFile::open(fresh, mode);
    if (opened.failure != SideFile::Failure::None)
        return false;
    const QByteArray line = journal + '\n';
    // Synced before the rename, so that the pointer's name does not come to lead to bytes that a
    // crash could still lose.
    const bool written = FdIo::writeAndSync(opened.fd, line.constData(), line.size(), 0) == 0;
    ::close(opened.fd);
    if (!written || ::rename(fresh.constData(), pointer.constData()) != 0) {
        ::unlink(fresh.constData());
        return false;
    }
    SideFile::syncDirectoryOf(pointer);
    return true;
}

void JournalPointer::remove(const QByteArray& pointer, const QByteArray& journal)
{
    if (read(pointer) == journal)
        ::unlink(pointer.constData());
}
