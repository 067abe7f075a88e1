// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "principalrows.h"
#include "tablesurface.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// The cells of grdTable. The grid's row 0 (headings) is the horizontal header and its column 0 (numbers) the
// vertical header, so grid cell (r, c) is model index (r - 1, c - 1) for r, c >= 1, and grid row r >= 1 shows
// record r. Grid and model coordinates meet only in modelIndex, gridRow and gridColumn; a proxy model (a filter,
// a sort) maps its indices to this model's and then through them.
//
// Rows read at the load are decoded only when shown, and rows inserted to read are read only then; a row holds
// texts once it is inserted with text or any of its cells is written.
class TableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Two grid rows: the headings and one row of empty cells.
    explicit TableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The body cell of a grid cell, invalid for the headings row and the number column.
    QModelIndex modelIndex(int gridRow, int gridColumn) const;
    static int gridRow(const QModelIndex& index) { return index.row() + 1; }
    static int gridColumn(const QModelIndex& index) { return index.column() + 1; }
    // The view's column of a grid column, -1 for the number column (the vertical header).
    static int viewColumn(int gridColumn) { return gridColumn - 1; }

    // In grid coordinates, headings row included.
    int gridRowCount() const { return 1 + int(m_rows.size()); }
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    // A row at grid row 1 to gridRowCount() whose cells take the texts from column 0; missing texts are empty.
    void insertCells(int row, const QStringList& texts);
    // One row per entry from grid row firstNumber on, numbered firstNumber, firstNumber + 1, ...
    void insertStoredRows(int firstNumber, PrincipalRows rows);
    // count rows from grid row firstNumber on, numbered as stored rows, whose principal parts read reads once a
    // cell of the row is asked for, with the unread rows around it.
    void insertRowsToRead(int firstNumber, int count, TableSurface::RowReader read);
    // Grid row row goes; the rows below take the numbers one less.
    void removeCells(int row);
    // A numbered row put back at row; the rows below move down one, each numbered one more.
    void putBackCells(int row);

private:
    using Texts = std::array<QString, TableSurface::ColumnCount>;
    struct Row {
        // Its bytes in m_raw; without texts, -1 while not read yet.
        qint32 raw = -1;
        qint32 number = 0;
        std::unique_ptr<Texts> texts;
    };

    QString rowText(const Row& row, int column) const;
    // Reads the unread rows of the block of rows that holds row.
    void readAround(const Row& row) const;
    bool isCell(int row, int column) const;
    void emitCellChanged(int row, int column);

    Texts m_headings;
    // Read from the rows' records as they come into view; the model's own cache, so mutable.
    mutable PrincipalRows m_raw;
    mutable std::vector<Row> m_rows;
    TableSurface::RowReader m_read;
};
