// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QMdiSubWindow>

class MessageBoxes;
class ParameterFitting;
class Practice;
class PracticeChart;
class QMdiArea;
class QAction;
class QListWidget;
class QPushButton;

// frmPracticeStats, "練習の記録": the practice record as pictures (PracticeChart), brought up to date each time it
// comes forward, with the commands that fit the memory's parameters to the record. A child window of the frame made
// by its first use. この取り違えを練習 asks for a drill of the confusion chosen.
class PracticeStatsWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    // How far back the weekly shares go, and the confusions.
    static constexpr int Weeks = 12;
    static constexpr int ConfusionDays = 90;

    PracticeStatsWindow(QMdiArea& area, Practice& practice, MessageBoxes& messages, QWidget* owner);

    void open();
    PracticeChart* chart() const { return m_chart; }
    ParameterFitting* fitting() const { return m_fitting; }
    QListWidget* confusions() const { return m_confusions; }
    // この取り違えを練習(&P), beside the confusions and in their context menu: on while one is chosen.
    QAction* practiseConfusion() const { return m_practiseConfusion; }

signals:
    // At the first use, once the window has its first place in the child area and before it shows.
    void placed();
    // A drill of the two places of the confusion chosen, in field order.
    void confusionPractiseWanted(int first, int second);

private:
    void refresh();
    void practiseChosenConfusion();

    QMdiArea& m_area;
    Practice& m_practice;
    PracticeChart* const m_chart;
    ParameterFitting* const m_fitting;
    QListWidget* const m_confusions;
    QAction* const m_practiseConfusion;
};
