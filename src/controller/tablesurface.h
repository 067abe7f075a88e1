// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "principalrows.h"
#include "windowstate.h"

#include <QString>
#include <QStringList>

// The table window as the controller sees it: a grid with a current cell, row 0 and column 0 fixed.
class TableSurface {
public:
    virtual ~TableSurface() = default;
    // Any cell, the fixed ones included.
    virtual void selectCell(int row, int column) = 0;
    virtual void setCellText(const QString& text) = 0;
    // The tab-separated pieces fill the new row's cells from column 0; the empty text gives empty cells.
    virtual void insertRow(int index, const QString& tabSeparated) = 0;
    // One row per entry from grid row 1 on, numbered from 1: the table's load of the stored records.
    virtual void insertStoredRows(PrincipalRows rows) = 0;
    // Rows for records firstNumber on, from grid row firstNumber: records added to the file behind the table's back.
    // By default one insertRow each.
    virtual void appendStoredRows(int firstNumber, const PrincipalRows& rows)
    {
        for (int i = 0; i < rows.count(); ++i) {
            QStringList texts{QLatin1Char(' ') + QString::number(firstNumber + i)};
            for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
                texts << rows.text(i, f);
            insertRow(firstNumber + i, texts.join(QLatin1Char('\t')));
        }
    }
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
