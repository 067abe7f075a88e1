// SPDX-License-Identifier: GPL-2.0-or-later
#include "sidefile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Gives files kept beside another their checksum, their lasting names and their opening. open
// creates or finds the file, then judges type, owner and mode on that one descriptor, so what it
// hands back is what it checked. syncDirectoryOf reports no failure, so callers cannot tell
// whether the folder was synced.
quint32 SideFile::checksum(const char* bytes, qsizetype size)
{
    quint32 hash = 2166136261u;
    for (qsizetype i = 0; i < size; ++i)
        hash = (hash ^ uchar(bytes[i])) * 16777619u;
    return hash;
}

void SideFile::syncDirectoryOf(const QByteArray& path)
{
    const int slash = path.lastIndexOf('/');
    // "/a" has its slash at 0 and still gives "/"; a bare name gives the current folder.
    const QByteArray dir = slash < 0 ? QByteArray(".") : path.left(qMax(slash, 1));
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

SideFile::Opened SideFile::open(const QByteArray& path, mode_t mode)
{
    // Opened by the descriptor from here on: a link or a FIFO planted later changes nothing.
    constexpr int Flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    Opened opened;
    opened.created = true;
    // O_EXCL makes the kernel tell a new file from a found one, which created reports.
    int fd = ::open(path.constData(), Flags | O_CREAT | O_EXCL, mode);
    if (fd < 0 && errno == EEXIST) {
        opened.created = false;
        fd = ::open(path.constData(), Flags);
    }
    // Callers pass errno as an argument, so it is read before the close here can change it.
    const auto refuse = [&](Failure failure, int error) {
        if (fd >= 0)
            ::close(fd);
        opened.failure = failure;
        opened.error = error;
        return opened;
    };
    if (fd < 0) {
        const int error = errno;
        // What open reports for a link under O_NOFOLLOW, a folder opened for writing, or a socket
        // or device that cannot be opened.
        if (error == ELOOP || error == EISDIR || error == ENXIO || error == ENODEV)
            return refuse(Failure::NotRegular, 0);
        return refuse(Failure::Unusable, error);
    }
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return refuse(Failure::Unusable, errno);
    if (!S_ISREG(info.st_mode))
        return refuse(Failure::NotRegular, 0);
    if (info.st_uid != ::geteuid())
        return refuse(Failure::NotOwned, 0);
    // It holds what the user typed, so no one may read it who may not read the data file.
    if ((info.st_mode & 0777) != mode && ::fchmod(fd, mode) != 0)
        return refuse(Failure::Unusable, errno);
    opened.fd = fd;
    return opened;
}
