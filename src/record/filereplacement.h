// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>

// A new file written beside a file, "<file>-new", then synced and renamed over it: all of it or none, whatever
// kills the process on the way.
class FileReplacement {
public:
    // target is the file's own name, the one a link leads to.
    explicit FileReplacement(const QByteArray& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // What a replacement killed before its rename left: the file itself, as it is, holds.
    static void removeLeftover(const QByteArray& target);

    // Makes the new file, locked, with the owner and mode of the open file fileFd; false where the file cannot be
    // replaced: a second name, an access list, a folder where nothing new can be made, an owner that cannot be given.
    bool begin(int fileFd);
    int fd() const { return m_fd; }
    // Closes and removes the new file.
    void abandon();
    // Syncs the new file and renames it over the target, which fileFd then is (the old descriptor closed); 0, or
    // the error with the new file removed.
    int commit(int& fileFd);

private:
    QByteArray m_target;
    QByteArray m_path;
    int m_fd = -1;
};
