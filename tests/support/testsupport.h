// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordcontroller.h"
#include "verbrecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A text as a record field holds it: cut to 20 characters or filled up with spaces.
QString padded(const QString& text);

// A record as the file holds it.
QByteArray recordBytes(const VerbRecord& record);
// The given fields, the rest empty.
QByteArray recordBytes(const QStringList& fields);

QByteArray readFile(const QString& path = RecordController::DataFileName);

// The low size bytes of value, lowest first, as the journal stores its numbers.
QByteArray littleEndian(quint64 value, int size);

enum class JournalDirection : quint32 { Complete = 1, PutBack = 2 };
// A journal entry as a save leaves it before it touches the data file: the file's length before the write, the new
// record and the old one (zeros where the file held none), and the checksum of all that.
QByteArray journalEntry(quint32 number, qint64 lengthBefore, const QByteArray& newer, const QByteArray& older,
                        JournalDirection direction = JournalDirection::Complete, const QByteArray& magic = "QJNL0002");
// An entry of the previous version's journal (QJNL0001), as its save left it before touching the data file: the
// record's number, its new bytes and the checksum of both.
QByteArray previousJournalEntry(quint32 number, const QByteArray& newer);
bool writeFile(const QString& path, const QByteArray& bytes);

// The program opens its data file in the current directory: this one, for as long as the guard lives.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    QString m_old;
};
