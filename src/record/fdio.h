// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QtGlobal>

struct stat;

// Positioned reads and writes on a descriptor, each carried on through EINTR and short counts; 0 or the error
// where not said otherwise.
namespace FdIo {

// The bytes read, or -1 with errno set; fewer than size only at the end of the file.
qint64 readAt(int fd, qint64 offset, char* buffer, qint64 size);
// done gets the bytes that reached the file; a write that takes nothing is ENOSPC.
int writeAll(int fd, const char* bytes, qint64 size, qint64 offset, qint64* done);
// writeAll, then fdatasync.
int writeAndSync(int fd, const char* bytes, qint64 size, qint64 offset);
// fdatasync.
int sync(int fd);
// size bytes from one file to another, copied by the kernel where it can.
int copyBytes(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 size);
// copyBytes in blocks, each handed to the disk as soon as it is copied, so that the sync after it waits for the
// last block only.
int copyWriting(int from, qint64 fromOffset, int to, qint64 toOffset, qint64 size);

bool isSameFile(const struct stat& a, const struct stat& b);
// path, not following a link, still names the open file fd.
bool isNamedBy(int fd, const char* path);

} // namespace FdIo
