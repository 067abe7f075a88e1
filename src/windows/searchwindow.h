// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "searchresultsmodel.h"

#include <QMdiSubWindow>

#include <array>
#include <functional>
#include <memory>

class CardWindow;
class MessageBoxes;
class QLabel;
class QLineEdit;
class QMdiArea;
class QTableView;
class RecordController;
class RecordSearch;
class SharedLexicon;

// The search: a text field and, under it, every field of the collection that holds what was typed. A child window
// of the frame made by its first use; closing it only hides it, so it keeps its text for the run.
class SearchWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    // fillCard fills the card's empty fields for the infinitive in its first field, as 活用を入力 does.
    SearchWindow(QMdiArea& area, RecordController& controller, RecordSearch& search, MessageBoxes& messages,
                 SharedLexicon& lexicon, CardWindow& card, std::function<void()> fillCard, QWidget* owner);
    ~SearchWindow() override;

    // In front, with the keyboard in the text field and its text selected; the results brought up to date.
    void open();
    // The row's record on the card, as a table row opens it, with the matched field holding the keyboard. A row of
    // the lexicon opens the first record of its verb, or offers to add the verb, filled from the lexicon.
    void openRow(int row);

    QLineEdit* queryField() const { return m_query; }
    QTableView* results() const { return m_list; }
    // "見つかりません" across the list, shown while a search finds nothing.
    QLabel* notFound() const { return m_notFound; }
    SearchResultsModel* model() const { return m_model; }

signals:
    // At the first use, once the window has its first place in the child area and before it shows.
    void placed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showResults();
    void setColumnWidths();
    void openRecordAt(int number, int field);
    void openAnalysis(const SearchResultsModel::Analysis& analysis);

    QMdiArea& m_area;
    RecordController& m_controller;
    RecordSearch& m_search;
    MessageBoxes& m_messages;
    CardWindow& m_card;
    const std::function<void()> m_fillCard;
    SharedLexicon& m_lexicon;
    // A search ran without the lexicon, whose table is being made: it runs again once the table is ready.
    bool m_awaitingLexicon = false;
    SearchResultsModel* const m_model;
    QLineEdit* const m_query;
    QTableView* const m_list;
    QLabel* const m_notFound;
    // Each column's width for its longest text and its heading.
    std::array<int, SearchResultsModel::ColumnCount> m_columnWidths{};
};
