// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DataFile;
class QIODevice;

// The stored records as a CSV table: a header row of the headings, then one row per record in record order, each
// field its text without the padding spaces, and an apostrophe before a text a spreadsheet would run as a formula.
class CsvExport {
public:
    // Records written so far and in all; returns false to stop.
    using Progress = std::function<bool(int done, int total)>;

    explicit CsvExport(const QStringList& headings) : m_headings(headings) {}

    // Records 1 to count of file. False when the device failed or the data file could not be read (errorString,
    // readFailed) or progress stopped it (wasCancelled).
    bool write(QIODevice& device, const DataFile& file, int count, const Progress& progress);
    bool wasCancelled() const { return m_cancelled; }
    bool readFailed() const { return m_readFailed; }
    QString errorString() const { return m_error; }

private:
    QStringList m_headings;
    bool m_cancelled = false;
    bool m_readFailed = false;
    QString m_error;
};
