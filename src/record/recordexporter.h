// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <functional>

class QIODevice;
class RecordSequence;

// A file format the records go out in: one writer per format, over a sequence of records into a device. The CSV
// table is one; the study sheet's PDF, which paints through QtGui, is another in the windows.
class RecordExporter {
public:
    // Records written so far and in all; returns false to stop.
    using Progress = std::function<bool(int done, int total)>;

    virtual ~RecordExporter() = default;

    // Every record of records, in order. False when the device failed (errorString), a record could not be read
    // (readFailed, errorString) or progress stopped it (wasCancelled).
    virtual bool write(QIODevice& device, const RecordSequence& records, const Progress& progress) = 0;

    bool wasCancelled() const { return m_outcome == Outcome::Cancelled; }
    bool readFailed() const { return m_outcome == Outcome::ReadFailed; }
    QString errorString() const { return m_error; }

protected:
    enum class Outcome { Written, Cancelled, ReadFailed, WriteFailed };
    // What the write that ends came to; reason for a failure.
    bool end(Outcome outcome, const QString& reason = {})
    {
        m_outcome = outcome;
        m_error = reason;
        return outcome == Outcome::Written;
    }

private:
    Outcome m_outcome = Outcome::Written;
    QString m_error;
};
