#pragma once

#include "verbrecord.h"

#include <QString>

#include <array>
#include <vector>

// The bytes of fields 0 to 4 of one record, as the file holds them.
using PrincipalBytes = std::array<char, VerbRecord::PrincipalCount * VerbRecord::FieldLength>;

// The data file: a plain run of 1060-byte records, record n at byte (n - 1) * 1060.
class DataFile {
public:
    static constexpr int RecordLength = VerbRecord::FieldCount * VerbRecord::FieldLength;
    // Record numbers are 16-bit signed.
    static constexpr int MaxRecords = 32767;

    DataFile() = default;
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Opens for reading and writing, creating a missing file, and takes an exclusive lock.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    QString errorString() const { return m_error; }

    qint64 length() const;

    // Never fails: bytes the file does not hold read as spaces.
    VerbRecord readRecord(int number) const;
    // The principal fields' bytes of records 1 to count, read in large blocks.
    std::vector<PrincipalBytes> readPrincipalBytes(int count) const;

    // One positioned write of the whole record, then fdatasync. On failure nothing of it stays past the old end.
    // The record goes to a journal beside the file first, so a write cut short by a kill or a crash is completed
    // at the next open: every slot holds its old or its new record, never half of each.
    bool writeRecord(int number, const VerbRecord& record);

    // Length / 1060 rounded to nearest, halves to even; capped at MaxRecords.
    static int recordCount(qint64 length);
    static bool isStored(int number, qint64 length);

private:
    qint64 readAt(qint64 offset, char* buffer, qint64 size) const;
    int writeSlot(int number, const char* bytes);
    bool writeJournal(int number, const char* bytes);
    void clearJournal();
    void replayJournal();

    int m_fd = -1;
    int m_journal = -1;
    QByteArray m_journalPath;
    QString m_error;
};
