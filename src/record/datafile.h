// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "datajournal.h"
#include "principalrows.h"
#include "storedrecord.h"
#include "verbrecord.h"

#include <QFile>
#include <QString>

#include <functional>
#include <vector>

// The data file: a plain run of 1060-byte records, record n at byte (n - 1) * 1060.
class DataFile {
public:
    // Record numbers are 16-bit signed.
    static constexpr int MaxRecords = 32767;

    DataFile() = default;
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // What the last failed call ran into; errorString() gives the system's reason where there is one.
    enum class Failure {
        None,
        Open,
        // The name leads to something that is not a regular file: a device, a FIFO, a socket.
        NotRegular,
        // Another process holds the lock.
        Locked,
        // The code page 932 converters cannot be opened.
        Converters,
        // The journal's name is taken by something that is not a regular file: a link, a folder, a FIFO.
        JournalNotRegular,
        // The journal belongs to another user.
        JournalNotOwned,
        // The journal exists, or could be created, but cannot be opened, read or sized.
        JournalUnusable,
        // A write cut short could not be completed; the journal is kept for the next start.
        Replay,
        // The journal could not be emptied after a replay; the next start would apply it again.
        JournalNotEmptied,
        Read,
        // A save failed; the file holds the record as it was.
        Write,
        // A save failed and its old bytes could not be put back: the record may have changed. The journal holds
        // the old bytes, and the next start puts them back.
        WriteUnsettled,
        // The file's name no longer leads to the open file: it was replaced or removed.
        Replaced,
    };

    // Opens for reading and writing, creating a missing file, and takes an exclusive lock. Then the journal beside
    // the file (beside the file a link leads to) is opened or created once, for the run, and an entry a crash left
    // in it is completed.
    bool open(const QString& path);
    Failure failure() const { return m_failure; }
    // False when a failed save or import left the file changed and even now it could not be undone (failure()
    // WriteUnsettled, with the reason): the journal keeps the entry that undoes it at the next start.
    bool close();
    // The end of a start that did not happen: closes, and removes the file when this open created it and it is
    // still empty.
    void abandon();
    bool isOpen() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }
    // After open: the name the journal's entry went to, unapplied, because it did not fit the file; else empty.
    QString journalSetAside() const { return QFile::decodeName(m_journal.asideName()); }

    qint64 length() const;

    // Bytes the file does not hold read as spaces, and so does a record whose read failed: where that matters,
    // use the form below.
    VerbRecord readRecord(int number) const;
    // False when the read failed (failure() Read). Only bytes past the end of the file read as spaces.
    bool readRecord(int number, StoredRecord& stored);
    // The principal fields of records 1 to count, read in large blocks; spaces where the file holds no bytes.
    PrincipalRows readPrincipalRows(int count) const;
    // The same, false when a read failed (Failure::Read, with the reason); rows then holds spaces from the block that
    // could not be read on.
    bool readPrincipalRows(int count, PrincipalRows& rows) const { return readPrincipalRows(1, count, rows); }
    // Of records first to first + count - 1, as above.
    bool readPrincipalRows(int first, int count, PrincipalRows& rows) const;
    // Records first to first + count - 1 in order, read in large blocks; visit returns false to stop.
    // False when visit stopped, or when a read failed (Failure::Read, with the reason).
    bool readRecords(int first, int count,
                     const std::function<bool(int number, const VerbRecord& record)>& visit) const;

    // One positioned write of the whole record, then fdatasync. On failure nothing of it stays past the old end.
    // The record goes to a journal beside the file first, so a write cut short by a kill or a crash is completed
    // at the next open: every slot holds its old or its new record, never half of each.
    // Fields left as they were in asRead, when it holds this record, are written back as the bytes read; once
    // written, asRead holds the record as the file now does. Before anything is written, the open file must still
    // be the one the name leads to.
    bool writeRecord(int number, const VerbRecord& record, StoredRecord* asRead = nullptr);

    // The file bytes of records first to first + count - 1 in order, read in large blocks; bytes the file does not
    // hold are spaces. visit returns false to stop; false when it stopped or a read failed (Failure::Read).
    bool readRecordBytes(int first, int count, const std::function<bool(int number, const char* bytes)>& visit) const;
    // Whole records from number first on (records holds a multiple of 1060 bytes), written in large blocks and
    // synced once. progress gets the records written so far and returns false to stop. When a write fails or
    // progress stops it, the file is cut back to the length it had: all the records or none. The journal holds
    // that length meanwhile, so a kill or a crash part way is cut back at the next open.
    bool appendRecords(int first, const QByteArray& records, const std::function<bool(int written)>& progress);
    // Record number goes and every later record moves up by one: the file is one record shorter, all or nothing.
    // The file without the record is written beside it, synced and renamed over it; a kill or a crash before the
    // rename leaves the old file, and the next open removes what was made. Where that cannot be done, the records
    // that move go to the journal first, after them the entry that names them, so a kill or a crash part way is
    // completed at the next open; a write that fails puts every byte back.
    bool removeRecord(int number);
    // Records written over, each whole, and records added from number first on, all together: the file with them
    // is written beside it, synced and renamed over it, so all of them or none. progress gets the records written
    // so far and returns false to stop, which writes none. NotPossible, with nothing written, where the file cannot
    // be replaced (a second name, an access list, a folder where nothing new can be made); the records must then
    // be written one by one.
    struct Rewrite {
        int number = 0;
        QByteArray bytes;
    };
    enum class Replaced { Done, Failed, NotPossible };
    Replaced replaceRecords(const std::vector<Rewrite>& rewrites, int first, const QByteArray& appended,
                            const std::function<bool(int written)>& progress);
    // A record put back at number, which may be the one after the last: the later records move down by one, all or
    // nothing, the file with it written beside it, synced and renamed over it. NotPossible, with nothing written,
    // where the file cannot be replaced (as replaceRecords).
    Replaced insertRecord(int number, const QByteArray& bytes);
    // Cuts the file to length bytes and syncs it.
    bool truncate(qint64 length);

    // Length / 1060 rounded to nearest, halves to even; capped at MaxRecords.
    static int recordCount(qint64 length);
    // The record slots that hold any byte of a file of length bytes, a partial last one included.
    static int slotCount(qint64 length);
    static bool isStored(int number, qint64 length);

private:
    // Fields whose bytes lie at or past held read as spaces.
    static void decodeRecord(const char* bytes, qint64 held, VerbRecord& record);
    // The bytes read, or -1 with errno set when the read failed; fewer than size only at the end of the file.
    qint64 readAt(qint64 offset, char* buffer, qint64 size) const;
    bool fail(Failure failure, int error) const;
    // True for DataJournal::Failure::None, else fail() with the matching failure.
    bool failJournal(const DataJournal::Outcome& outcome);
    bool isStillNamed() const;
    // Before any write: the name still leads to the open file, and a save left unsettled is put back first.
    bool readyToWrite();
    bool openJournal(const QByteArray& dataName);
    // removeRecord by writing the file without the record beside it and renaming that over it: one copy and one
    // sync, all or nothing by the rename.
    Replaced removeByReplacing(qint64 offset, qint64 before);
    // removeRecord where there is no journal.
    bool removeWithoutJournal(qint64 offset, qint64 moved, const char* removed);

    int m_fd = -1;
    DataJournal m_journal;
    QByteArray m_name;
    // The file a link leads to: its journal lies beside it, and its replacement takes its name.
    QByteArray m_realName;
    // Where a start from any other name of the file finds this journal; empty for a file of one name.
    QByteArray m_pointer;
    // This open created the file.
    bool m_created = false;
    // A failed save's entry that puts its old bytes back, not yet applied.
    DataJournal::Entry m_pendingEntry;
    bool m_pending = false;
    // A failed read reports itself too, from the const readers.
    mutable QString m_error;
    mutable Failure m_failure = Failure::None;
};
