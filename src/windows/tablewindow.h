#pragma once

#include "tablesurface.h"

#include <QMdiSubWindow>

class MessageBoxes;
class QMdiArea;
class QTableView;
class RecordController;

// frmTable: every verb's number and principal parts, then the new-entry row.
class TableWindow : public QMdiSubWindow, public TableSurface {
    Q_OBJECT

public:
    // Owned by owner and hidden until its first use adds it to area and runs its load.
    TableWindow(QMdiArea& area, RecordController& controller, MessageBoxes& messages, QWidget* owner);

    void selectCell(int row, int column) override;
    void setCellText(const QString& text) override;
    void insertRow(int index, const QString& tabSeparated) override;
    void setWindowState(WindowState state) override;

    // In grid coordinates: row 0 the headings, column 0 the numbers.
    QString cellText(int row, int column) const;
    int rowCount() const;
    QTableView* grid() const;
};
