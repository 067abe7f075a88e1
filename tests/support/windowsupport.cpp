// SPDX-License-Identifier: GPL-2.0-or-later
#include "windowsupport.h"

#include "cardwindow.h"
#include "mainwindow.h"
#include "tablewindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

// Looks through the top-level widgets because the frame has no parent to search from. The other
// helpers start from the frame or window the caller passes in and find controls by objectName, so
// renaming a control breaks them at run time, not when compiling.
MainWindow* findFrame()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<MainWindow*>(widget))
            return frame;
    }
    return nullptr;
}

// Null when the frame has no such child; callers use the result unchecked.
QScrollBar* recordScroll(const QWidget& frame)
{
    return frame.findChild<QScrollBar*>(QStringLiteral("hsbRecordNumber"));
}

QLabel* recordLabel(const QWidget& frame)
{
    return frame.findChild<QLabel*>(QStringLiteral("lblRecordNumber"));
}

void trigger(const QWidget& frame, const QString& name)
{
    auto* action = frame.findChild<QAction*>(name);
    // On a missing action QVERIFY2 marks the test failed and leaves this helper only, so the
    // calling test goes on with its next line.
    QVERIFY2(action, qPrintable(name));
    action->trigger();
}

void click(const QWidget& parent, const QString& name)
{
    auto* button = parent.findChild<QPushButton*>(name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList cardTexts(const MainWindow& frame)
{
    QStringList texts;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        texts << frame.card()->field(k)->text();
    return texts;
}

QStringList gridRow(const TableWindow& table, int row)
{
    QStringList cells;
    for (int c = 0; c < TableSurface::ColumnCount; ++c)
        cells << table.cellText(row, c);
    return cells;
}

QList<QStringList> gridRows(const TableWindow& table)
{
    QList<QStringList> rows;
    // Starts at row 0, whereas the tests read record n in row n.
    for (int r = 0; r < table.rowCount(); ++r)
        rows << gridRow(table, r);
    return rows;
}
