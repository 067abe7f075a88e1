// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>

#include <sys/types.h>

// Where the journal of a data file with more than one name lies, kept under the user's cache folder by the file's
// device and inode: a start from any of its names finds the journal the last program on the file wrote, and
// completes what it left, before its own journal (beside the name it was started from) is used.
namespace JournalPointer {

// "<cache>/quindara/journals/<device>-<inode>".
QByteArray pathFor(dev_t device, ino_t inode);
// The journal the pointer names; empty when there is none, or it is no regular file of the user's.
QByteArray read(const QByteArray& pointer);
// Names journal, written beside and renamed over it, synced; false when it could not be.
bool write(const QByteArray& pointer, const QByteArray& journal, mode_t mode);
// Removed while it still names journal.
void remove(const QByteArray& pointer, const QByteArray& journal);

} // namespace JournalPointer
