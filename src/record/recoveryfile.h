// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The card's unsaved edits beside the data file, so that a crash costs no typed text: "<data file>-card" holds
// the card's record number and its 53 texts as typed (UTF-8), with a checksum, or nothing. As the journal, it lies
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
    // The edits the file held when it was opened; none when it was empty or not whole (cut short, another format).
    const std::optional<Edits>& found() const { return m_found; }

    // Replaces what the file holds, and syncs it; on failure the file may hold nothing whole.
    bool write(const Edits& edits);
    // Leaves the file empty, synced.
    bool clear();
    // Closes it; with remove, the name goes too, while it still leads to this file.
    void close(bool remove);

    static QByteArray encode(const Edits& edits);
    // None unless bytes are one whole entry.
    static std::optional<Edits> decode(const QByteArray& bytes);

private:
    bool fail(Failure failure, int error);

    int m_fd = -1;
    QByteArray m_path;
    std::optional<Edits> m_found;
    Failure m_failure = Failure::None;
    QString m_error;
};
