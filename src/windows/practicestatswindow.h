// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QMdiSubWindow>

class Practice;
class PracticeChart;
class QMdiArea;

// frmPracticeStats, "練習の記録": the practice record as pictures (PracticeChart), brought up to date each time it
// comes forward. A child window of the frame made by its first use.
class PracticeStatsWindow : public QMdiSubWindow {
    Q_OBJECT

public:
    // How far back the weekly shares go.
    static constexpr int Weeks = 12;

    PracticeStatsWindow(QMdiArea& area, Practice& practice, QWidget* owner);

    void open();
    PracticeChart* chart() const { return m_chart; }

signals:
    // At the first use, once the window has its first place in the child area and before it shows.
    void placed();

private:
    void refresh();

    QMdiArea& m_area;
    Practice& m_practice;
    PracticeChart* const m_chart;
};
