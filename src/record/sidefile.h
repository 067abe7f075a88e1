// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>

#include <sys/types.h>

// The files kept beside the data file, its journal and the card's recovery file: opened once for the run, never
// through a link or onto anything but a regular file of the user's, with the data file's mode.
namespace SideFile {

// FNV-1a over the bytes, the checksum their entries end with.
quint32 checksum(const char* bytes, qsizetype size);

// The folder that holds path, synced, so that a file made there lasts.
void syncDirectoryOf(const QByteArray& path);

enum class Failure { None, NotRegular, NotOwned, Unusable };
struct Opened {
    int fd = -1;
    // Made by this open, not found.
    bool created = false;
    Failure failure = Failure::None;
    int error = 0;
};
// Opens path for reading and writing without following a link or blocking, making it with mode when missing, and
// checks what it found: a regular file of the user's, given mode. On a failure nothing stays open. The name of a file
// it made lasts a crash only once its folder is synced (syncDirectoryOf), which the owner does before the file first
// holds anything: a start that writes nothing waits for no disk.
Opened open(const QByteArray& path, mode_t mode);

} // namespace SideFile
