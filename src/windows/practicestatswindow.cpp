// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicestatswindow.h"

#include "icons.h"
#include "parameterfitting.h"
#include "practice.h"
#include "practicechart.h"
#include "practicetexts.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Where a confusion's line keeps its two places.
constexpr int FirstPlaceRole = Qt::UserRole;
constexpr int SecondPlaceRole = Qt::UserRole + 1;

} // namespace

PracticeStatsWindow::PracticeStatsWindow(QMdiArea& area, Practice& practice, MessageBoxes& messages, QWidget* owner)
    : QMdiSubWindow(owner), m_area(area), m_practice(practice), m_chart(new PracticeChart),
      m_fitting(new ParameterFitting(practice, messages, this)), m_confusions(new QListWidget),
      m_practiseConfusion(new QAction(tr("この取り違えを練習(&P)"), this))
{
    setObjectName(QStringLiteral("frmPracticeStats"));
    hide();
    setWindowTitle(tr("練習の記録"));
    setWindowIcon(Icons::emblem());
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_chart);
    scroll->setWidgetResizable(true);
    auto* optimise = new QPushButton(tr("記憶のパラメータを最適化(&O)..."));
    optimise->setObjectName(QStringLiteral("cmdOptimiseParameters"));
    auto* defaults = new QPushButton(tr("既定に戻す(&D)"));
    defaults->setObjectName(QStringLiteral("cmdDefaultParameters"));
    connect(optimise, &QPushButton::clicked, m_fitting, &ParameterFitting::optimise);
    connect(defaults, &QPushButton::clicked, m_fitting, &ParameterFitting::restoreDefaults);
    auto* commands = new QHBoxLayout;
    commands->addWidget(optimise);
    commands->addWidget(defaults);
    commands->addStretch();
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(commands);
    layout->addWidget(scroll, 1);
    //: the part of the practice record that lists the places whose forms the learner mixes up
    auto* heading = new QLabel(tr("取り違え"));
    heading->setObjectName(QStringLiteral("lblConfusions"));
    m_confusions->setObjectName(QStringLiteral("lstConfusions"));
    m_confusions->setMaximumHeight(m_confusions->fontMetrics().lineSpacing() * 14);
    m_practiseConfusion->setObjectName(QStringLiteral("mnuPractiseConfusion"));
    m_practiseConfusion->setEnabled(false);
    m_confusions->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_confusions->addAction(m_practiseConfusion);
    auto* practise = new QPushButton(m_practiseConfusion->text());
    practise->setObjectName(QStringLiteral("cmdPractiseConfusion"));
    practise->setEnabled(false);
    connect(practise, &QPushButton::clicked, m_practiseConfusion, &QAction::trigger);
    connect(m_practiseConfusion, &QAction::enabledChanged, practise, &QWidget::setEnabled);
    connect(m_practiseConfusion, &QAction::triggered, this, &PracticeStatsWindow::practiseChosenConfusion);
    // Only a confusion's line has its two places: the line that says there is none has nothing to drill.
    connect(m_confusions, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = m_confusions->selectedItems();
        m_practiseConfusion->setEnabled(!chosen.isEmpty() && chosen.first()->data(FirstPlaceRole).isValid());
    });
    auto* confusionRow = new QHBoxLayout;
    confusionRow->addWidget(heading);
    confusionRow->addStretch();
    confusionRow->addWidget(practise);
    layout->addLayout(confusionRow);
    layout->addWidget(m_confusions);
    setWidget(page);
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
        const auto* scroll = widget()->findChild<QScrollArea*>();
        const QMargins frame = contentsMargins();
        // The page as its layout would have it, with the chart's scroll area as large as the chart.
        const QSize chart = m_chart->sizeHint() + QSize(2, 2) * scroll->frameWidth();
        const QSize page = widget()->layout()->sizeHint();
        const QMargins margins = widget()->layout()->contentsMargins();
        const QSize whole = QSize(std::max(page.width(), chart.width() + margins.left() + margins.right()),
                                  page.height() - scroll->sizeHint().height() + chart.height()) +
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

    // The confusion chosen stays chosen when the window comes forward again.
    const QList<QListWidgetItem*> chosen = m_confusions->selectedItems();
    const QVariant chosenFirst = chosen.isEmpty() ? QVariant() : chosen.first()->data(FirstPlaceRole);
    const QVariant chosenSecond = chosen.isEmpty() ? QVariant() : chosen.first()->data(SecondPlaceRole);
    m_confusions->clear();
    m_practiseConfusion->setEnabled(false);
    QList<PracticeStore::Confusion> confusions;
    store.confusions(data.today - (ConfusionDays - 1), &confusions);
    for (const PracticeStore::Confusion& c : confusions) {
        //: the verbs a confusion happened in, after the confusion's line; %1 the infinitives
        const QString verbs =
            c.moreVerbs ? tr("（%1 ほか）").arg(c.verbs.join(tr("、"))) : tr("（%1）").arg(c.verbs.join(tr("、")));
        auto* line = new QListWidgetItem(
            PracticeTexts::confusion(c.first, c.second, c.count, c.firstForm, c.secondForm) + QLatin1Char('\n') + verbs,
            m_confusions);
        line->setData(FirstPlaceRole, c.first);
        line->setData(SecondPlaceRole, c.second);
        if (chosenFirst.isValid() && chosenFirst.toInt() == c.first && chosenSecond.toInt() == c.second)
            m_confusions->setCurrentItem(line);
    }
    if (confusions.isEmpty())
        m_confusions->addItem(tr("この %1 日の取り違えはありません").arg(ConfusionDays));
}

void PracticeStatsWindow::practiseChosenConfusion()
{
    const QList<QListWidgetItem*> chosen = m_confusions->selectedItems();
    if (chosen.isEmpty() || !chosen.first()->data(FirstPlaceRole).isValid())
        return;
    emit confusionPractiseWanted(chosen.first()->data(FirstPlaceRole).toInt(),
                                 chosen.first()->data(SecondPlaceRole).toInt());
}
