// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicestatswindow.h"

#include "icons.h"
#include "practice.h"
#include "practicechart.h"

#include <QMdiArea>
#include <QScrollArea>
#include <QScrollBar>

PracticeStatsWindow::PracticeStatsWindow(QMdiArea& area, Practice& practice, QWidget* owner)
    : QMdiSubWindow(owner), m_area(area), m_practice(practice), m_chart(new PracticeChart)
{
    setObjectName(QStringLiteral("frmPracticeStats"));
    hide();
    setWindowTitle(tr("練習の記録"));
    setWindowIcon(Icons::emblem());
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_chart);
    scroll->setWidgetResizable(true);
    setWidget(scroll);
    connect(this, &QMdiSubWindow::aboutToActivate, this, &PracticeStatsWindow::refresh);
}

void PracticeStatsWindow::open()
{
    if (!m_practice.ensureOpen())
        return;
    // The chart's size follows what it holds.
    refresh();
    if (!mdiArea()) {
        m_area.addSubWindow(this);
        // The whole chart where the child area has the room; it scrolls where it has not.
        const auto* scroll = static_cast<QScrollArea*>(widget());
        const QMargins frame = contentsMargins();
        const QSize whole = m_chart->sizeHint() + QSize(2, 2) * scroll->frameWidth() +
                            QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        const QSize room = m_area.viewport()->size();
        // Cut in height, it scrolls, and the scroll bar takes a width of its own.
        const int bar = whole.height() > room.height() ? scroll->verticalScrollBar()->sizeHint().width() : 0;
        resize((whole + QSize(bar, 0)).boundedTo(room));
        move(0, 0);
        emit placed();
    }
    // Closing a sub-window closes the widget it holds as well: both come back.
    widget()->show();
    showNormal();
    raise();
    m_area.setActiveSubWindow(this);
}

void PracticeStatsWindow::refresh()
{
    if (!m_practice.isOpen())
        return;
    PracticeStore& store = m_practice.store();
    PracticeChart::Data data;
    data.today = m_practice.today();
    // A failed read leaves that picture empty; the record says why when it is next used.
    store.fieldCounts(data.today - 29, &data.fields);
    store.dueForecast(data.today, 14, &data.forecast);
    // Every one of the last weeks, those without answers too.
    const int firstMonday = (data.today / 7 - (Weeks - 1)) * 7;
    QList<PracticeStore::WeekCounts> answered;
    store.weekCounts(firstMonday, &answered);
    for (int w = 0; w < Weeks; ++w) {
        PracticeStore::WeekCounts week{firstMonday + 7 * w, 0, 0};
        for (const PracticeStore::WeekCounts& a : answered) {
            if (a.monday == week.monday)
                week = a;
        }
        data.weeks << week;
    }
    m_chart->setData(data);
}
