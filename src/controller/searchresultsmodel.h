// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordsearch.h"
#include "verbplace.h"

#include <QAbstractTableModel>
#include <QList>
#include <QTimer>

#include <functional>
#include <optional>

// The rows of a search: record number, infinitive, the field's heading and the matching text, best first, and a
// last row with the count of matches not shown. Each query is searched in slices on the event loop, so the next
// key never waits for the last one's search: it drops it and starts its own.
class SearchResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, InfinitiveColumn, HeadingColumn, TextColumn, ColumnCount };
    // Blocks of 256 records searched before the event loop gets its turn again.
    static constexpr int SliceBlocks = 16;

    // card gives the card's record number and texts when a search starts.
    SearchResultsModel(RecordSearch& search, std::function<RecordSearch::Card()> card, QObject* parent = nullptr);

    // A verb form the query can be, from the lexicon: those rows come first.
    using Analysis = VerbPlace;
    using Analyser = std::function<QList<Analysis>(const QString& form)>;
    void setAnalyser(Analyser analyser) { m_analyser = std::move(analyser); }

    void setQuery(const QString& query);
    QString query() const { return m_query; }
    // Searches the query again when the card or the stored records changed since it was last searched.
    void refreshIfChanged();
    bool isSearching() const { return m_run.has_value(); }

    // The analysis a row shows; nothing for the other rows.
    std::optional<Analysis> analysis(int row) const;
    // The record and field a row shows; nothing for the rows of the lexicon and the last row of the count.
    struct Target {
        int number = 0;
        int field = 0;
    };
    std::optional<Target> target(int row) const;
    // Every matching field, shown or not.
    int matchCount() const { return m_total; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The rows are those of the latest query.
    void searchFinished();

private:
    void continueSearch();
    void publish(RecordSearch::Results results);
    bool hasMoreRow() const { return m_total > int(m_rows.size()); }

    RecordSearch& m_search;
    std::function<RecordSearch::Card()> m_card;
    Analyser m_analyser;
    QTimer* const m_slices;
    QString m_query;
    // What the rows were found in.
    RecordSearch::Card m_searchedCard;
    quint64 m_searchedGeneration = 0;
    std::optional<RecordSearch::Run> m_run;
    // The query's analyses until its search is done, then the rows'.
    QList<Analysis> m_searchedAnalyses;
    QList<Analysis> m_analyses;
    std::vector<RecordSearch::Row> m_rows;
    int m_total = 0;
};
