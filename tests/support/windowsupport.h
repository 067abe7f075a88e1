// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QStringList>

class MainWindow;
class TableWindow;
class QLabel;
class QMdiSubWindow;
class QScrollBar;
class QWidget;

// The program's frame among the top-level windows, shown or not; null when there is none.
MainWindow* findFrame();

QScrollBar* recordScroll(const QWidget& frame);
QLabel* recordLabel(const QWidget& frame);

// Runs a menu item by its objectName, as the user picks it; fails the test when there is none.
void trigger(const QWidget& frame, const QString& name);
// Clicks a button by its objectName; fails the test when there is none.
void click(const QWidget& parent, const QString& name);
// Clicks the close box in a subwindow's title bar, as the user does with the mouse.
void clickCloseBox(QMdiSubWindow* window);

// The card's 53 texts and the grid's cells, as the user sees them.
QStringList cardTexts(const MainWindow& frame);
QStringList gridRow(const TableWindow& table, int row);
QList<QStringList> gridRows(const TableWindow& table);
