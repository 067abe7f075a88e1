#pragma once

#include "tablesurface.h"

#include <QMdiSubWindow>

class MessageBoxes;
class QAbstractButton;
class QMdiArea;
class QTableView;
class RecordController;
class TableModel;

// frmTable: every verb's number and principal parts, then the new-entry row.
class TableWindow : public QMdiSubWindow, public TableSurface {
    Q_OBJECT

public:
    static inline const QString Caption = QStringLiteral("活用一覧表");
    static inline const QString NewEntry = QStringLiteral("[新規登録]");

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

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    QSize childAreaSize() const;
    int measuredWidth(const QString& text) const;
    int currentRow() const;
    int currentColumn() const;
    void activateCurrentRow();
    void paintCorner();

    QMdiArea& m_area;
    RecordController& m_controller;
    MessageBoxes& m_messages;
    TableModel* const m_model;
    QTableView* const m_grid;
    QAbstractButton* m_corner = nullptr;
    bool m_loaded = false;
    // The number column is never the view's current column.
    bool m_numberColumnCurrent = false;
};
