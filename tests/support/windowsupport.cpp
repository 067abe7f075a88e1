// SPDX-License-Identifier: GPL-2.0-or-later
#include "windowsupport.h"

#include "cardwindow.h"
#include "mainwindow.h"
#include "tablewindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

// Lets the window tests reach the program's widgets, act on them and read them back. Apart from
// the frame, which is found by its type, and the card, which the frame hands out, widgets and
// actions are looked up by objectName. Buttons are pressed with simulated mouse events, so a click
// takes the same path as the user's. What the windows show is returned as plain strings, ready to
// compare.
MainWindow* findFrame()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<MainWindow*>(widget))
            return frame;
    }
    return nullptr;
}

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
    // On failure the macro returns from this function only: the test is marked as failed, but its
    // caller runs on.
    QVERIFY2(action, qPrintable(name));
    action->trigger();
}

void clickCloseBox(QMdiSubWindow* window)
{
    // The close box is no widget of its own, so its place is asked of the style, with the title
    // bar described as the subwindow has it.
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = window->windowFlags();
    bar.titleBarState = window->windowState();
    // The rectangle starts at 0,0 of the subwindow, so the box comes out in the coordinates the
    // mouse events need.
    bar.rect = QRect(0, 0, window->width(), window->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window));
    const QRect box =
        window->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, window);
    // The title bar acts on the button the pointer hovers.
    QMouseEvent hover(QEvent::MouseMove, box.center(), window->mapToGlobal(box.center()), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the hover is registered before the click.
    QApplication::sendEvent(window, &hover);
    QTest::mouseClick(window, Qt::LeftButton, {}, box.center());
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
    for (int r = 0; r < table.rowCount(); ++r)
        rows << gridRow(table, r);
    return rows;
}
