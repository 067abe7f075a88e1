// SPDX-License-Identifier: GPL-2.0-or-later
#include "searchresultsmodel.h"

#include "fieldheadings.h"

#include <algorithm>
#include <array>

namespace {

// Runs a text query over the stored records and shows the outcome as a table. setQuery notes the
// card and the lexicon's analyses and starts a run; continueSearch steps it, from a timer when one
// slice is not enough, until publish swaps analyses, rows and total in under one model reset.
// Until then the view keeps the previous query's rows. Rows lie as analyses, then record matches,
// then an optional count row, and the row methods rely on that order.
const std::array<const char*, SearchResultsModel::ColumnCount> ColumnHeadings = {
    //: column heading: the number of the verb's record
    QT_TRANSLATE_NOOP("SearchResultsModel", "番号"),
    QT_TRANSLATE_NOOP("SearchResultsModel", "動詞（不定形）"),
    //: column heading: the card's field the text was found in, such as "Past participle"
    QT_TRANSLATE_NOOP("SearchResultsModel", "項目"),
    //: column heading: the verb form found
    QT_TRANSLATE_NOOP("SearchResultsModel", "活用形"),
};

} // namespace

SearchResultsModel::SearchResultsModel(RecordSearch& search, std::function<RecordSearch::Card()> card, QObject* parent)
    : QAbstractTableModel(parent), m_search(search), m_card(std::move(card)), m_slices(new QTimer(this))
{
    // An interval of 0 fires once the pending events are handled, so keys and painting come
    // between slices.
    m_slices->setInterval(0);
    connect(m_slices, &QTimer::timeout, this, &SearchResultsModel::continueSearch);
}

void SearchResultsModel::setQuery(const QString& query)
{
    m_query = query;
    // The run gets this same copy, so refreshIfChanged compares later edits with the texts really
    // searched.
    m_searchedCard = m_card();
    // Italian forms are written in small letters, whatever the start of a sentence gave.
    const QString form = query.trimmed().toLower();
    m_searchedAnalyses = m_analyser && !form.isEmpty() ? m_analyser(form) : QList<Analysis>();
    // The rules make a verb of any end (tenne as a tennere's): their rows only where the lexicon knows nothing.
    if (std::any_of(m_searchedAnalyses.cbegin(), m_searchedAnalyses.cend(),
                    [](const Analysis& a) { return !a.byRules; }))
        m_searchedAnalyses.removeIf([](const Analysis& a) { return a.byRules; });
    // Verb by verb, in the card's order.
    std::stable_sort(m_searchedAnalyses.begin(), m_searchedAnalyses.end(), [](const Analysis& a, const Analysis& b) {
        return a.infinitive == b.infinitive ? a.field < b.field : a.infinitive < b.infinitive;
    });
    // Replacing the run drops one still in progress, and its rows are never published.
    m_run.emplace(m_search.start(query, m_searchedCard));
    // The first slice runs at once: up to 16 blocks, or 4096 records, are searched and published
    // before setQuery returns.
    continueSearch();
}

void SearchResultsModel::refreshIfChanged()
{
    // needsReading is asked as well because records marked for rereading raise the generation only
    // when the next search reads them.
    if (m_search.needsReading() || m_search.generation() != m_searchedGeneration || m_card() != m_searchedCard)
        setQuery(m_query);
}

void SearchResultsModel::continueSearch()
{
    if (!m_run) {
        m_slices->stop();
        return;
    }
    if (!m_run->step(SliceBlocks)) {
        m_slices->start();
        return;
    }
    m_slices->stop();
    RecordSearch::Results results = m_run->results();
    // Cleared before publish, so isSearching is already false for whoever hears searchFinished.
    m_run.reset();
    publish(std::move(results));
}

void SearchResultsModel::publish(RecordSearch::Results results)
{
    beginResetModel();
    m_analyses = m_searchedAnalyses;
    m_rows = std::move(results.rows);
    m_total = results.total;
    // Run::step starts over when the generation has moved, so the current one is what these rows
    // were found in.
    m_searchedGeneration = m_search.generation();
    endResetModel();
    emit searchFinished();
}

std::optional<SearchResultsModel::Analysis> SearchResultsModel::analysis(int row) const
{
    if (row < 0 || row >= m_analyses.size())
        return std::nullopt;
    return m_analyses.at(row);
}

std::optional<SearchResultsModel::Target> SearchResultsModel::target(int row) const
{
    // With 2 analyses and 5 matches, row 3 becomes 1, the second match; row 1 becomes -1 and row 7
    // becomes 5, and both give nothing.
    row -= int(m_analyses.size());
    if (row < 0 || row >= int(m_rows.size()))
        return std::nullopt;
    const RecordSearch::Row& r = m_rows[size_t(row)];
    return Target{r.number, r.field};
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_analyses.size() + m_rows.size()) + (hasMoreRow() ? 1 : 0);
}

int SearchResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    if (const auto analysed = analysis(index.row())) {
        if (index.column() != NumberColumn)
            return QVariant();
        const QString heading = analysed->heading.isEmpty() ? FieldHeadings::field(analysed->field) : analysed->heading;
        //: a search row for a verb the lexicon lacks, whose forms the regular rules made: infinitive, field
        const QString text = analysed->byRules ? tr("%1 — %2（規則活用）") : QStringLiteral("%1 — %2");
        return text.arg(analysed->infinitive, heading);
    }
    const int row = index.row() - int(m_analyses.size());
    // The row after the last match holds the count: 1200 matches with 1000 rows kept shows 200, in
    // the first column only.
    if (row == int(m_rows.size()))
        return index.column() == NumberColumn
                   ? QVariant(tr("ほかに %n 件あります", nullptr, m_total - int(m_rows.size())))
                   : QVariant();
    const RecordSearch::Row& r = m_rows[size_t(row)];
    switch (index.column()) {
    case NumberColumn:
        return r.number;
    case InfinitiveColumn:
        return r.infinitive;
    case HeadingColumn:
        return FieldHeadings::field(r.field);
    case TextColumn:
        return r.text;
    }
    return QVariant();
}

QVariant SearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QVariant();
    // The array only marks the texts for translation; they are looked up here, at each call.
    return tr(ColumnHeadings[size_t(section)]);
}
