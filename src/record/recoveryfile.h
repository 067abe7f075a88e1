// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <sys/types.h>

// The card's unsaved edits beside the data file, so that a crash costs no typed text: "<data file>-card" holds
// the data file's device and inode, the card's record number, the record's bytes as stored when the edits began and
// the 53 texts as typed (UTF-8), with a checksum, or nothing. As the journal, it lies
// beside the file a link leads to, is opened or created once, never following a link, must be a regular file of
// the user's and takes the data file's permission bits; it is never opened by name again.
class RecoveryFile {
public:
    static inline const QString Suffix = QStringLiteral("-card");

    struct Edits {
        int number = 0;
        std::array<QString, VerbRecord::FieldCount> texts;
        friend bool operator==(const Edits& a, const Edits& b) = default;
    };

    // What the edits were made over: the data file and the record's bytes as stored (spaces for a record not yet
    // stored).
    struct Tie {
        quint64 device = 0;
        quint64 inode = 0;
        QByteArray stored;
    };

    enum class Failure {
        None,
        // The name is taken by a link, a folder, a FIFO: the file is left alone.
        NotRegular,
        // Another user's file.
        NotOwned,
        // No room or no permission; in a folder where only the data file may be written there is no recovery.
        Unusable,
    };

    RecoveryFile() = default;
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    // dataPath is the data file, open and locked by this process. What the file holds is read once, here.
    bool open(const QString& dataPath);
    bool isOpen() const { return m_fd >= 0; }
    Failure failure() const { return m_failure; }
    QString errorString() const { return m_error; }
    // The edits the file held when it was opened, made over this data file; anything else it held (cut short,
    // another format, another data file's) has been set aside unread.
    const std::optional<Edits>& found() const { return m_found; }
    // The record's bytes the found edits were made over.
    const QByteArray& foundStored() const { return m_foundStored; }
    // What the file holds goes, unread, to a name of its own beside it ("-card-aside", "-card-aside-2", ...), and
    // the file starts empty; false when it could not be renamed. asideName gets the name it went to.
    bool setAside(QByteArray* asideName = nullptr);

    // Replaces what the file holds with the edits made over stored, and syncs it; on failure the file may hold
    // nothing whole.
    bool write(const Edits& edits, const QByteArray& stored);
    // Leaves the file empty, synced.
    bool clear();
    // Closes it; with remove, the name goes too, while it still leads to this file.
    void close(bool remove);

    static QByteArray encode(const Edits& edits, const Tie& tie);
    // None unless bytes are one whole entry; tie gets what it was made over.
    static std::optional<Edits> decode(const QByteArray& bytes, Tie* tie = nullptr);

private:
    bool fail(Failure failure, int error);

    int m_fd = -1;
    QByteArray m_path;
    // Holding nothing, as made or as found: emptying it again syncs nothing.
    bool m_empty = false;
    // Made by this run and not yet synced into its folder, which its first write does.
    bool m_nameUnsynced = false;
    mode_t m_mode = 0600;
    quint64 m_device = 0;
    quint64 m_inode = 0;
    std::optional<Edits> m_found;
    QByteArray m_foundStored;
    Failure m_failure = Failure::None;
    QString m_error;
};
