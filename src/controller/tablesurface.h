#pragma once

#include "windowstate.h"

#include <QString>

// The table window as the controller sees it: a grid with a current cell, row 0 and column 0 fixed.
class TableSurface {
public:
    virtual ~TableSurface() = default;
    virtual void selectCell(int row, int column) = 0;
    virtual void setCellText(const QString& text) = 0;
    // The tab-separated pieces fill the new row's cells from column 0; the empty text gives empty cells.
    virtual void insertRow(int index, const QString& tabSeparated) = 0;
    // The first call creates the window, whose load runs inside it.
    virtual void setWindowState(WindowState state) = 0;
};
