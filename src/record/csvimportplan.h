// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "csvtable.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// A CSV table read and checked before anything is written: the file bytes of the records its rows become, and
// every problem found on the way.
class CsvImportPlan {
public:
    struct Problem {
        enum class Kind {
            // count: the row's fields.
            TooManyFields,
            // text: what the field keeps.
            DoesNotFit,
            // text: the character.
            Unstorable,
            // count: the rows left out; row: the first of them.
            OverLimit,
            // count: the row's bytes that the encoding cannot read, each stored as "?".
            InvalidBytes,
            // The field holds NUL characters, which read as spaces.
            NulBytes
        };
        Kind kind;
        // 1-based as a spreadsheet shows them: the header row is row 1; column is the 0-based field index.
        int row = 0;
        int column = 0;
        int count = 0;
        QString text;
    };
    // Bytes of text read so far and in all; returns false to stop.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    CsvImportPlan();
    ~CsvImportPlan();
    CsvImportPlan(CsvImportPlan&&) noexcept;
    CsvImportPlan& operator=(CsvImportPlan&&) noexcept;

    // Reads the whole table. Rows become records from number firstRecord on, as far as the record limit allows;
    // a first row whose first field is firstHeading is the header and becomes none; a field's apostrophe before a
    // formula's first character, which the export adds, is dropped. False when the device could not be read or the
    // table is refused (errorString: too large, UTF-16 or UTF-32, a quote left open), or progress stopped it
    // (wasCancelled).
    bool check(QIODevice& device, const QString& firstHeading, int firstRecord, const Progress& progress);

    int firstRecord() const { return m_firstRecord; }
    // Rows that become records.
    int recordCount() const { return int(m_records.size() / RecordBytes); }
    // Every row after the header, those past the limit too.
    int rowCount() const { return m_rows; }
    bool hasHeader() const { return m_header; }
    CsvTable::Encoding encoding() const { return m_encoding; }
    // The records as the data file stores them: over-long fields cut, extra fields left out.
    const QByteArray& records() const { return m_records; }
    // The first MaxListed problems found, and the rows past the limit; problemCount() counts every one.
    const std::vector<Problem>& problems() const { return m_problems; }
    qint64 problemCount() const { return m_problemCount; }

    // A row that names a stored record by its infinitive; row is its index among the records().
    struct Overwrite {
        int number = 0;
        int row = 0;
    };
    // A field that the rows would write over: the stored bytes and the new ones, 20 each as the file holds them.
    struct Change {
        int number = 0;
        int field = 0;
        QByteArray before;
        QByteArray after;
    };
    // Every stored record in number order (its number and its 1060 bytes); false when the file could not be read.
    using StoredRecords = std::function<bool(const std::function<void(int number, const char* bytes)>& visit)>;
    // Pairs each row with the first stored record of its infinitive and finds what the row's fields that hold
    // anything (in the rows' order, when several name one record) would change there. False when stored failed.
    bool compareWithStored(const StoredRecords& stored);
    // The rows that change their record, in the rows' order; a row that changes nothing is not written.
    const std::vector<Overwrite>& overwrites() const { return m_overwrites; }
    // By record, in the order of its first row, then by field.
    const std::vector<Change>& changes() const { return m_changes; }
    int changedRecordCount() const { return m_changedRecords; }
    // The rows whose infinitive is stored nowhere (an empty one included): what an import appends.
    const QByteArray& newRecords() const { return m_matched ? m_newRecords : m_records; }
    int newRecordCount() const { return int(newRecords().size() / RecordBytes); }

    bool wasCancelled() const { return m_cancelled; }
    QString errorString() const { return m_error; }

private:
    static constexpr int RecordBytes = 1060;
    // A file of long rows can hold a million problems; a list of so many would only hide the first ones.
    static constexpr int MaxListed = 10000;

    void addProblem(const Problem& problem);
    void storeRow(int row, const std::vector<QByteArrayView>& fields, int invalidBytes);
    void storeField(int row, int column, QByteArrayView utf8, char* out);
    // A field that is cut or holds a character stored as "?": stored by the codec, with its problems.
    void describeField(int row, int column, QByteArrayView utf8, char* out);

    class CharacterBytes;
    std::unique_ptr<CharacterBytes> m_characters;

    int m_firstRecord = 1;
    int m_rows = 0;
    int m_rowInvalidBytes = 0;
    bool m_header = false;
    CsvTable::Encoding m_encoding = CsvTable::Encoding::Utf8;
    QByteArray m_records;
    std::vector<Problem> m_problems;
    qint64 m_problemCount = 0;
    // Whether any row names a stored record; until then every row is new.
    bool m_matched = false;
    QByteArray m_newRecords;
    std::vector<Overwrite> m_overwrites;
    std::vector<Change> m_changes;
    int m_changedRecords = 0;
    bool m_cancelled = false;
    QString m_error;
};
