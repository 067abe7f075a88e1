#pragma once

#include "principalrows.h"
#include "verbrecord.h"

#include <QString>

#include <functional>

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
    // After a failed open: another process holds the lock.
    bool isLockedElsewhere() const { return m_lockedElsewhere; }
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    QString errorString() const { return m_error; }

    qint64 length() const;

    // Never fails: bytes the file does not hold read as spaces.
    VerbRecord readRecord(int number) const;
    // The principal fields of records 1 to count, read in large blocks.
    PrincipalRows readPrincipalRows(int count) const;
    // Records first to first + count - 1 in order, read in large blocks; visit returns false to stop.
    // False when visit stopped.
    bool readRecords(int first, int count,
                     const std::function<bool(int number, const VerbRecord& record)>& visit) const;

    // One positioned write of the whole record, then fdatasync. On failure nothing of it stays past the old end.
    // The record goes to a journal beside the file first, so a write cut short by a kill or a crash is completed
    // at the next open: every slot holds its old or its new record, never half of each.
    bool writeRecord(int number, const VerbRecord& record);

    // The file bytes of records first to first + count - 1 in order, read in large blocks; bytes the file does not
    // hold are spaces. visit returns false to stop; false when it stopped.
    bool readRecordBytes(int first, int count, const std::function<bool(int number, const char* bytes)>& visit) const;
    // Whole records from number first on (records holds a multiple of 1060 bytes), written in large blocks and
    // synced once. progress gets the records written so far and returns false to stop. When a write fails or
    // progress stops it, the file is cut back to the length it had: all the records or none.
    bool appendRecords(int first, const QByteArray& records, const std::function<bool(int written)>& progress);
    // Cuts the file to length bytes and syncs it.
    bool truncate(qint64 length);

    // Length / 1060 rounded to nearest, halves to even; capped at MaxRecords.
    static int recordCount(qint64 length);
    static bool isStored(int number, qint64 length);

private:
    // Fields whose bytes lie at or past held read as spaces.
    static void decodeRecord(const char* bytes, qint64 held, VerbRecord& record);
    qint64 readAt(qint64 offset, char* buffer, qint64 size) const;
    int writeSlot(int number, const char* bytes);
    bool writeJournal(int number, const char* bytes);
    void clearJournal();
    void replayJournal();

    int m_fd = -1;
    int m_journal = -1;
    QByteArray m_journalPath;
    QString m_error;
    bool m_lockedElsewhere = false;
};
