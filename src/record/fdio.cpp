// SPDX-License-Identifier: GPL-2.0-or-later
#include "fdio.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Keeps reading until size bytes are in or the file ends, so a count below size means end of file,
// not a partial read. On -1, errno is still the one pread set.
qint64 FdIo::readAt(int fd, qint64 offset, char* buffer, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, buffer + done, size_t(size - done), off_t(offset + done));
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

// *done counts the bytes already written even when an error is returned, so a caller can tell how
// far a failed write got.
int FdIo::writeAll(int fd, const char* bytes, qint64 size, qint64 offset, qint64* done)
{
    *done = 0;
    while (*done < size) {
        const ssize_t n = ::pwrite(fd, bytes + *done, size_t(size - *done), off_t(offset + *done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing without an error would repeat forever, so it ends as ENOSPC.
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        *done += n;
    }
    return 0;
}

int FdIo::writeAndSync(int fd, const char* bytes, qint64 size, qint64 offset)
{
    qint64 done = 0;
    if (const int error = writeAll(fd, bytes, size, offset, &done))
        return error;
    return sync(fd);
}

int FdIo::sync(int fd)
{
    return ::fdatasync(fd) != 0 ? errno : 0;
}

int FdIo::copyBytes(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        // The call advances these copies, not the descriptors' own positions; each round sets them
        // again from done.
        loff_t in = loff_t(fromOffset + done);
        loff_t out = loff_t(toOffset + done);
        const ssize_t n = ::copy_file_range(from, &in, to, &out, size_t(size - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n > 0) {
            done += n;
            continue;
        }
        // The source ended before size bytes were copied.
        if (n == 0)
            return EIO;
        // File systems and kernels that cannot copy between these files: through a buffer instead.
        if (errno != EXDEV && errno != ENOSYS && errno != EOPNOTSUPP && errno != EINVAL)
            return errno;
        // Carries on from done, keeping what the kernel already copied, and finishes the rest, so
        // the outer loop ends too.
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

// Copies 10 MiB as 4, 4 and 2 MiB, starting write-back after each block so that less is left for a
// later sync. That promises nothing about durability: the caller must still sync.
int FdIo::copyWriting(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 size)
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

// Inode numbers are unique only within one device, so both must match.
bool FdIo::isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// lstat does not follow a symbolic link, so a link at path that leads to the open file gives
// false, as does a missing name.
bool FdIo::isNamedBy(int fd, const char* path)
{
    struct stat open;
    struct stat named;
    return ::fstat(fd, &open) == 0 && ::lstat(path, &named) == 0 && isSameFile(open, named);
}
