// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QFile>
#include <QString>

// A file chosen to be read as a CSV table, opened without ever waiting: a FIFO, a device or a folder is refused at
// once, as is a file far larger than any table.
class CsvSource {
public:
    // False with the reason (errorString) when path cannot be opened, is not a regular file or is too large.
    bool open(const QString& path);
    QFile& file() { return m_file; }
    QString errorString() const { return m_error; }

private:
    QFile m_file;
    QString m_error;
};
