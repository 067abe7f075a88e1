// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "tablesurface.h"

#include <QMdiSubWindow>

#include <optional>

class QAbstractButton;
class QMdiArea;
class QTableView;
class RecordController;
class TableModel;

// frmTable: every verb's number and principal parts, then the new-entry row.
class TableWindow : public QMdiSubWindow, public TableSurface {
    Q_OBJECT

public:
    // Owned by owner and hidden until its first use adds it to area and runs its load.
    TableWindow(QMdiArea& area, RecordController& controller, QWidget* owner);

    void selectCell(int row, int column) override;
    void setCellText(const QString& text) override;
    void insertRow(int index, const QString& tabSeparated) override;
    void insertStoredRows(int firstNumber, PrincipalRows rows) override;
    void insertRowsToRead(int firstNumber, int count, RowReader read) override;
    void removeRow(int index) override;
    void putBackRow(int index) override;
    void setColumnWidthFor(int column, const QString& text) override;
    void loadAndShow(WindowState state) override;
    void activate() override;
    bool takeKeyboard() override;

    // In grid coordinates: row 0 the headings, column 0 the numbers.
    QString cellText(int row, int column) const;
    int rowCount() const;
    QTableView* grid() const;
    // Where the frame has room for both, the table opens right of the card, whose window takes cardExtent of the
    // child area from its top left corner.
    void openBesideCard(const QSize& cardExtent);
    // The child area's width that holds the card and, right of it, a table as wide as the frame's designed client
    // area.
    static int widthBesideCard(const QSize& cardExtent, qreal dpi);

signals:
    // At the first use, once the window has its first place in the child area and before it shows.
    void placed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSize childAreaSize() const;
    int measuredWidth(const QString& text) const;
    int currentRow() const;
    int currentColumn() const;
    void activateCurrentRow();
    void paintCorner();

    QMdiArea& m_area;
    RecordController& m_controller;
    TableModel* const m_model;
    QTableView* const m_grid;
    QAbstractButton* m_corner = nullptr;
    bool m_loaded = false;
    QSize m_cardExtent;
    // A fixed cell is never the view's current index: the current row is the view's, and these say when the
    // current cell is the number column of that row or a heading.
    bool m_numberColumnCurrent = false;
    std::optional<int> m_headingCurrent;
};
