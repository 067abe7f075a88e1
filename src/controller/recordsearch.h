// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "storedrecord.h"
#include "verbrecord.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class VerbCollection;

// Finds the fields of the stored records, and of the card's own texts, that hold a text, in the folded form of
// SearchFolding. Nothing is read before the first search; that one reads every stored record once and keeps
// their folded texts in blocks of 256 records. A save replaces one record in its block, so the file is never read
// again. A search runs in slices (Run::step) on the caller's thread, so a long one can be dropped for the next query
// and no save ever meets a search.
class RecordSearch : public QObject {
    Q_OBJECT

public:
    using Visit = std::function<bool(int number, const VerbRecord& record)>;
    // Visits every stored record in order; the controller's visitStoredRecords.
    using StoredRecords = std::function<bool(const Visit& visit)>;
    using VisitBytes = std::function<bool(int number, const char* bytes)>;
    // Visits every stored record's 1060 bytes in order, as the file holds them; the collection's visitRecordBytes.
    using StoredBytes = std::function<bool(const VisitBytes& visit)>;

    static constexpr int MaxRows = 1000;
    static constexpr int BlockRecords = 256;

    // Whole-field matches come first, then those at the start of a field, then the rest.
    enum class Rank { Whole, Start, Inside };

    // The card's texts stand for the stored record of the same number, and for a new record not saved yet.
    struct Card {
        int number = 0;
        std::array<QString, VerbRecord::FieldCount> texts;
        friend bool operator==(const Card& a, const Card& b) = default;
    };

    struct Row {
        int number = 0;
        int field = 0;
        Rank rank = Rank::Inside;
        QString infinitive;
        QString text;
    };

    struct Results {
        // At most MaxRows, best first.
        std::vector<Row> rows;
        // Every matching field, rows included.
        int total = 0;
    };

    class Run {
    public:
        // Searches up to blocks more blocks; true once the results are complete.
        bool step(int blocks);
        bool isFinished() const { return m_finished; }
        // Complete once isFinished().
        const Results& results() const { return m_results; }

    private:
        friend class RecordSearch;
        struct Hit {
            int number;
            int field;
        };
        // The matches so far, by rank: the first MaxRows of each, and how many in all.
        struct Found {
            std::array<std::vector<Hit>, 3> hits;
            std::array<int, 3> counts{};
            void add(Rank rank, int number, int field);
        };
        Run(RecordSearch& search, QByteArray needle, Card card);
        void restart();
        void scanBlock(int block);
        void finish();

        RecordSearch& m_search;
        QByteArray m_needle;
        Card m_card;
        quint64 m_generation = 0;
        int m_nextBlock = 0;
        bool m_finished = false;
        Found m_found;
        Results m_results;
    };

    // storedCount gives the number of records the file holds now: when it is not the number searched (records
    // imported, the file cut), the next search reads them all again.
    RecordSearch(StoredRecords stored, std::function<int()> storedCount, QObject* parent = nullptr);
    // The same over the records' bytes, folded without decoding them to texts first: the first search's reading.
    RecordSearch(StoredBytes stored, std::function<int()> storedCount, QObject* parent = nullptr);
    // Over the collection's stored records, following its changes.
    explicit RecordSearch(VerbCollection& records, QObject* parent = nullptr);

    // An empty query (spaces only, after folding) finds nothing and is finished at once.
    Run start(const QString& query, Card card);

    // The first record, stored or the card's, whose infinitive is the text (as folded); 0 when there is none.
    int findInfinitive(const QString& infinitive, Card card);
    // Reads the stored records now, when the next search would.
    void prepare();

    // Changes whenever what a search finds in the stored records may have changed.
    quint64 generation() const { return m_generation; }
    // Whether the next search will read the file: never read yet, records removed, added or read anew since, or it
    // holds another number of records.
    bool needsReading() const { return !m_built || m_stale || m_storedCount() != m_recordCount; }
    int recordCount() const { return m_recordCount; }
    // The text of a stored record's field as shown in results, without the spaces at either end.
    QString text(int number, int field) const;

public slots:
    // After a save or an import's write over a record: written holds the bytes the file now holds.
    void recordSaved(int number, const VerbRecord& record, const StoredRecord& written);
    // Records removed, added or read anew: the next search reads them all again.
    void readAgain();

private:
    struct Block {
        // Each field's folded text and a NUL, record after record.
        QByteArray folded;
        // The shown text (UTF-8, then a NUL) of each field whose folded text differs from it.
        QByteArray shown;
        // Per record: where its folded texts start, bit f for a field with an entry in shown, and where its first
        // entry in shown starts.
        std::vector<quint32> foldedStart;
        std::vector<quint64> differs;
        std::vector<quint32> shownStart;
        int count() const { return int(foldedStart.size()); }
    };

    void build();
    Block& blockForNext();
    void appendRecord(const VerbRecord& record);
    void appendRecordBytes(const char* bytes);
    static void appendRecordTo(Block& block, const VerbRecord& record);
    static void appendRecordBytesTo(Block& block, const char* bytes);
    void replaceRecord(int number, const char* bytes);

    // One of the two is set.
    StoredRecords m_stored;
    StoredBytes m_storedBytes;
    std::function<int()> m_storedCount;
    std::vector<Block> m_blocks;
    int m_recordCount = 0;
    bool m_built = false;
    bool m_stale = false;
    // Rises with every change of the blocks, so a run in progress knows to start again.
    quint64 m_generation = 0;
};
