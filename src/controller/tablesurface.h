// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "principalrows.h"
#include "windowstate.h"

#include <QString>

#include <functional>

// The table window as the controller sees it: a grid with a current cell, row 0 and column 0 fixed.
class TableSurface {
public:
    // The number column, then the principal parts.
    static constexpr int ColumnCount = 1 + VerbRecord::PrincipalCount;

    virtual ~TableSurface() = default;
    // Any cell, the fixed ones included.
    virtual void selectCell(int row, int column) = 0;
    virtual void setCellText(const QString& text) = 0;
    // The tab-separated pieces fill the new row's cells from column 0; the empty text gives empty cells.
    virtual void insertRow(int index, const QString& tabSeparated) = 0;
    // Rows for records firstNumber on from grid row firstNumber: the table's load of the stored records, and
    // records appended to the file.
    virtual void insertStoredRows(int firstNumber, PrincipalRows rows) = 0;
    // Rows for records firstNumber to firstNumber + count - 1 whose principal parts are read only once they are
    // shown, a block of rows at a time, through read (records from, count of them): a table of 32767 verbs opens
    // with the rows on its first screen read. A row keeps what it read; an unread row reads the record it shows then.
    using RowReader = std::function<PrincipalRows(int from, int count)>;
    virtual void insertRowsToRead(int firstNumber, int count, RowReader read) = 0;
    // Grid row index goes; the rows below move up one, each numbered one less.
    virtual void removeRow(int index) = 0;
    // A row numbered index put back with empty cells; the rows below move down one, each numbered one more.
    virtual void putBackRow(int index) = 0;
    // A column as wide as the text in the table's font.
    virtual void setColumnWidthFor(int column, const QString& text) = 0;
    // The first call creates the window and runs its load (RecordController::loadTable) inside it; every call
    // then gives the window the state.
    virtual void loadAndShow(WindowState state) = 0;
    // In front as the active child window with the keyboard, shown normal first when minimised.
    virtual void activate() = 0;
    // The active child window with the keyboard when it is shown; false, and nothing changes, when minimised.
    virtual bool takeKeyboard() = 0;
};
