// SPDX-License-Identifier: GPL-2.0-or-later
#include "filereplacement.h"

#include "fdio.h"
#include "sidefile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QByteArray replacementPath(const QByteArray& target)
{
    return target + "-new";
}

} // namespace

FileReplacement::FileReplacement(const QByteArray& target) : m_target(target), m_path(replacementPath(target)) {}

FileReplacement::~FileReplacement()
{
    abandon();
}

void FileReplacement::removeLeftover(const QByteArray& target)
{
    ::unlink(replacementPath(target).constData());
}

bool FileReplacement::begin(int fileFd)
{
    // A second name of the file would keep the old bytes, and a new file would not carry the old one's access
    // list; in place, through the journal, both stay.
    struct stat data;
    if (::fstat(fileFd, &data) != 0 || !S_ISREG(data.st_mode) || data.st_nlink != 1 || m_target.isEmpty() ||
        ::fgetxattr(fileFd, "system.posix_acl_access", nullptr, 0) >= 0)
        return false;
    const char* path = m_path.constData();
    int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST && ::unlink(path) == 0)
        fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    m_fd = fd;
    // Locked before it takes the name, so that no other start can open it unlocked; owned and readable as the file
    // it replaces, or not used.
    struct stat made;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &made) != 0 ||
        ((made.st_uid != data.st_uid || made.st_gid != data.st_gid) && ::fchown(fd, data.st_uid, data.st_gid) != 0) ||
        ::fchmod(fd, data.st_mode & 07777) != 0) {
        abandon();
        return false;
    }
    return true;
}

void FileReplacement::abandon()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(m_path.constData());
}

int FileReplacement::commit(int& fileFd)
{
    int error = FdIo::sync(m_fd);
    if (error == 0 && ::rename(m_path.constData(), m_target.constData()) != 0)
        error = errno;
    if (error != 0) {
        abandon();
        return error;
    }
    // The name leads to the whole new file from here on; should the folder's sync fail, a crash finds the old
    // file, whole as well.
    ::close(fileFd);
    fileFd = m_fd;
    m_fd = -1;
    SideFile::syncDirectoryOf(m_target);
    return 0;
}
