// SPDX-License-Identifier: GPL-2.0-or-later
#include "testsupport.h"

#include "fieldcodec.h"

#include <QDir>
#include <QFile>

// Small helpers with which tests set up files and spell out the bytes they expect. Records pass
// through VerbRecord and FieldCodec, so they follow the program's own encoding, while journal
// entries are assembled here from raw parts. sealed comes last in those, since its checksum covers
// everything before it.
QString padded(const QString& text)
{
    return VerbRecord::fixedWidth(text);
}

QByteArray recordBytes(const VerbRecord& record)
{
    QByteArray bytes;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        bytes += FieldCodec::encode(record.field(k));
    return bytes;
}

// Missing fields keep the value of a new VerbRecord, and surplus ones are ignored.
QByteArray recordBytes(const QStringList& fields)
{
    VerbRecord record;
    for (int k = 0; k < VerbRecord::FieldCount && k < fields.size(); ++k)
        record.storeField(k, fields[k]);
    return recordBytes(record);
}

// A file that cannot be opened and an empty one give the same result.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Lowest byte first: 32768 in 4 bytes is 00 80 00 00. Bytes beyond size are dropped.
QByteArray littleEndian(quint64 value, int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
    return bytes;
}

namespace {

// The journal's checksum, FNV-1a over the entry's bytes before it.
QByteArray sealed(const QByteArray& entry)
{
    quint32 hash = 2166136261u;
    for (const char c : entry)
        hash = (hash ^ uchar(c)) * 16777619u;
    return entry + littleEndian(hash, 4);
}

} // namespace

QByteArray journalEntry(quint32 number, qint64 lengthBefore, const QByteArray& newer, const QByteArray& older,
                        JournalDirection direction, const QByteArray& magic)
{
    // The sequence number is kept in the entry but does not decide its replay.
    const quint64 sequence = 1;
    // older is filled with zeros or cut to exactly 1060 bytes; newer goes in as given.
    return sealed(magic + littleEndian(sequence, 8) + littleEndian(number, 4) + littleEndian(quint32(direction), 4) +
                  littleEndian(quint64(lengthBefore), 8) + newer + older.leftJustified(1060, '\0', true));
}

QByteArray previousJournalEntry(quint32 number, const QByteArray& newer)
{
    return sealed(QByteArray("QJNL0001") + littleEndian(number, 4) + newer);
}

// The current directory belongs to the whole process, so it is put back when the object goes.
WorkingDirectory::WorkingDirectory(const QString& path) : m_old(QDir::currentPath())
{
    QDir::setCurrent(path);
}

WorkingDirectory::~WorkingDirectory()
{
    QDir::setCurrent(m_old);
}
