#pragma once

#include <QMdiSubWindow>

class CardWindow;
class QLineEdit;
class QMdiArea;
class QTableView;
class RecordController;
class SearchResultsModel;

// The search: a text field and, under it, every field of the collection that holds what was typed. A child window
// of the frame made by its first use; closing it only hides it, so it keeps its text for the run.
class SearchWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    static inline const QString Caption = QStringLiteral("活用形の検索");

    SearchWindow(QMdiArea& area, RecordController& controller, CardWindow& card, QWidget* owner);

    // In front, with the keyboard in the text field and its text selected; the results brought up to date.
    void open();
    // The row's record on the card, as a table row opens it, with the matched field holding the keyboard.
    void openRow(int row);

    QLineEdit* queryField() const { return m_query; }
    QTableView* results() const { return m_list; }
    SearchResultsModel* model() const { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showResults();

    QMdiArea& m_area;
    RecordController& m_controller;
    CardWindow& m_card;
    SearchResultsModel* const m_model;
    QLineEdit* const m_query;
    QTableView* const m_list;
};
