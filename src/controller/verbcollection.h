// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "datafile.h"
#include "filerecords.h"
#include "recordhistory.h"
#include "storedrecord.h"
#include "verbrecord.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// The verbs of the data file, the one owner of the open file. Every change is written to the file first and then
// announced by its signal, so that whoever keeps a view of the verbs (the table, the search, the practice, the
// recovery file) follows it without the file code knowing them.
class VerbCollection : public QObject {
    Q_OBJECT

public:
    using Visit = std::function<bool(int number, const VerbRecord& record)>;
    using Progress = std::function<bool(int written)>;

    explicit VerbCollection(QObject* parent = nullptr);

    // Opens name in the working directory, then tells reloaded. False when it cannot be opened: failure() and
    // failureMessage() say why.
    bool open(const QString& name);
    // False when a failed save or import could not be undone even now; the journal undoes it at the next start.
    bool close();
    // The end of a start that did not happen: closes, and removes the file when the start created it empty.
    void abandon() { m_file.abandon(); }
    bool isOpen() const { return m_file.isOpen(); }
    // The data file as it was opened, in full.
    QString path() const { return m_path; }
    DataFile::Failure failure() const { return m_file.failure(); }
    // The system's reason for the last failed file operation.
    QString errorString() const { return m_file.errorString(); }
    // The message for the last failure, naming the file or its journal.
    QString failureMessage() const;
    // After open: the message for a journal entry set aside unapplied, because it did not fit the file; else empty.
    QString journalNotice() const;

    // The record count that the file's present length gives.
    qint16 recordCount() const { return qint16(DataFile::recordCount(m_file.length())); }
    // Whether a record number lies within the stored records, on the file's present length.
    bool isStored(int number) const { return DataFile::isStored(number, m_file.length()); }
    // The number the first record appended after every byte of the file gets, a partial last slot included.
    int firstNumberAfterFile() const { return DataFile::slotCount(m_file.length()) + 1; }

    // A stored record as the file holds it; spaces where it holds none or the read failed.
    VerbRecord record(int number) const { return m_file.readRecord(number); }
    // The stored records as an exporter reads them, through the open file in large blocks.
    FileRecords storedRecords() const { return FileRecords(m_file, recordCount()); }
    // A stored record with the bytes it came from; false when the read failed.
    bool readRecord(int number, StoredRecord& stored) { return m_file.readRecord(number, stored); }
    // One stored record as the file holds it; false when it is not stored or the read failed.
    bool readRecord(int number, VerbRecord& record) const;
    // The stored records in order, read in large blocks; visit returns false to stop. False when it was stopped or
    // a read failed (errorString() says why).
    bool visitRecords(const Visit& visit) const;
    // The stored records' bytes from number first on, 1060 bytes each, read in large blocks; visit returns false to
    // stop. False when it was stopped or a read failed.
    bool visitRecordBytes(int first, const std::function<bool(int number, const char* bytes)>& visit) const;
    // The file bytes of records first to first + count - 1, spaces where the file holds none.
    bool readRecordBytes(int first, int count, const std::function<bool(int number, const char* bytes)>& visit) const
    {
        return m_file.readRecordBytes(first, count, visit);
    }
    // The principal fields of records first to first + count - 1; false when a read failed, the rows then blank from
    // there on.
    bool readPrincipalRows(int first, int count, PrincipalRows& rows) const
    {
        return m_file.readPrincipalRows(first, count, rows);
    }

    // Writes record number, which may be the one after the last; fields left as they were in asRead, when it holds
    // this record, keep their bytes, and once written asRead holds the record as the file now does. Then saved.
    bool saveRecord(int number, const VerbRecord& record, StoredRecord& asRead);
    // Whole records (a multiple of the record length) from number first on, all or none; then appended.
    bool appendRecords(int first, const QByteArray& records, const Progress& progress);
    // Record number goes and every later one moves up by one; then removed. The history, when there is one, is
    // asked first and may refuse.
    bool removeRecord(int number);
    // A removed record's bytes put back at number, the later ones moved down by one, all or nothing; then restored.
    bool restoreRecord(int number, const QByteArray& bytes);
    // What keeps a history of the records beside the file; nullptr for none.
    void setHistory(RecordHistory* history) { m_history = history; }
    // The forms of a stored record that the history holds something of.
    int keptForms(int number) const { return m_history ? m_history->keptForms(number) : 0; }

    // A record written over by an import: the fields of bytes (1060 of them, as the file stores a record) that
    // hold more than spaces go over the stored record number.
    struct Overwrite {
        int number = 0;
        const char* bytes = nullptr;
    };
    // The rows written over their records (each record once, its rows in order) and the records appended from
    // first on, in one replacement of the file, so all or none; then overwritten for each record, and appended. A
    // file that cannot be replaced (a second name, an access list) takes the rows one record at a time, each told
    // as it is written, and then the appended ones as appendRecords. progress gets the rows and records written so
    // far. False when a read or a write failed or progress stopped it; written says how many of rows the file took.
    bool overwriteRecords(const std::vector<Overwrite>& rows, int first, const QByteArray& appended,
                          const Progress& progress, int& written);

signals:
    // The card's record number saved: record as saved, written with the bytes the file now holds.
    void saved(int number, const VerbRecord& record, const StoredRecord& written);
    // A stored record written over by an import, as saved tells a save.
    void overwritten(int number, const VerbRecord& record, const StoredRecord& written);
    // count records appended from number first on; the file may have held some of their slots in part before.
    void appended(int first, int count);
    // Record number removed; every later record is numbered one less from now on.
    void removed(int number);
    // Record number put back; every later record is numbered one more from now on.
    void restored(int number, const VerbRecord& record);
    // The file opened: whatever a listener kept of the records is to be read again; the file holds count.
    void reloaded(int count);

private:
    bool overwriteOneByOne(const std::vector<Overwrite>& rows, int first, const QByteArray& appended,
                           const Progress& progress, int& written);

    DataFile m_file;
    RecordHistory* m_history = nullptr;
    // Why the history refused the last change; empty when it did not.
    QString m_refusal;
    QString m_name;
    QString m_path;
};
