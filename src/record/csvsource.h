// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QFile>
#include <QString>

// A file chosen to be read as a CSV table, opened without ever waiting: a FIFO, a device or a folder is refused at
// once, as is a file far larger than any table.
class CsvSource {
public:
    enum class Failure {
        None,
        // It cannot be opened or looked at: systemError() says why.
        Unreadable,
        // A folder, a FIFO, a device.
        NotRegular,
        TooLarge,
    };

    // False with the reason (errorString) when path cannot be opened, is not a regular file or is too large.
    bool open(const QString& path);
    QFile& file() { return m_file; }
    Failure failure() const { return m_failure; }
    // The errno of an Unreadable file; 0 where the system gave none.
    int systemError() const { return m_systemError; }
    // The reason in the program's language.
    QString errorString() const { return m_error; }

private:
    bool fail(Failure failure, int error, const QString& reason);

    QFile m_file;
    Failure m_failure = Failure::None;
    int m_systemError = 0;
    QString m_error;
};
