// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicechart.h"

#include "fieldheadings.h"
#include "itemcatalogue.h"
#include "practicegroup.h"
#include "practicetexts.h"

#include <QDate>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int Margin = 12;
constexpr int RowHeaderWidth = 150;
constexpr int CellWidth = 62;
constexpr int CellHeight = 24;
constexpr int TitleHeight = 24;
constexpr int ChartHeight = 120;
constexpr int ColumnCount = VerbRecord::SlotCount;
const QColor NoAnswers(236, 236, 236);

// From green (none wrong) through yellow to red (all wrong).
QColor shareColour(double wrong)
{
    const double w = std::clamp(wrong, 0.0, 1.0);
    return w < 0.5 ? QColor::fromRgbF(float(0.55 + 0.9 * w), 0.85f, 0.45f)
                   : QColor::fromRgbF(1.0f, float(0.85 - 1.3 * (w - 0.5)), 0.45f);
}

int heatMapTop()
{
    return Margin + TitleHeight + CellHeight;
}

// Under the heat map, a line names the principal parts' columns.
int forecastTop()
{
    return heatMapTop() + (PracticeGroup::Count + 1) * CellHeight + Margin + TitleHeight;
}

int weeksTop()
{
    return forecastTop() + ChartHeight + 2 * Margin + TitleHeight;
}

int chartWidth()
{
    return RowHeaderWidth + ColumnCount * CellWidth;
}

} // namespace

PracticeChart::PracticeChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picPracticeChart"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void PracticeChart::setData(const Data& data)
{
    m_data = data;
    update();
}

QSize PracticeChart::sizeHint() const
{
    return QSize(2 * Margin + chartWidth(), weeksTop() + ChartHeight + 2 * Margin + TitleHeight);
}

QRect PracticeChart::cellOf(int field) const
{
    const int group = ItemCatalogue::groupOf(field);
    if (group < 0)
        return {};
    const int column = int(ItemCatalogue::items(group).indexOf(field)) + (group == VerbRecord::TenseCount - 1 ? 1 : 0);
    return QRect(Margin + RowHeaderWidth + column * CellWidth, heatMapTop() + group * CellHeight, CellWidth - 2,
                 CellHeight - 2);
}

QString PracticeChart::cellText(int field) const
{
    const PracticeStore::FieldCounts counts = m_data.fields.value(field);
    const QString name = FieldHeadings::field(field);
    if (counts.answers == 0)
        return tr("%1: この 30 日の答えはありません").arg(name);
    return tr("%1: %2 回のうち %3 回まちがい（%4%）")
        .arg(name)
        .arg(counts.answers)
        .arg(counts.wrong)
        .arg(qRound(100.0 * counts.wrong / counts.answers));
}

int PracticeChart::fieldAt(const QPoint& point) const
{
    for (int field = 1; field < VerbRecord::FieldCount; ++field) {
        if (cellOf(field).contains(point))
            return field;
    }
    return -1;
}

bool PracticeChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int field = fieldAt(help->pos());
        if (field >= 0)
            QToolTip::showText(help->globalPos(), cellText(field), this, cellOf(field));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void PracticeChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont title = font();
    title.setBold(true);
    const QFont plain = font();
    const QColor ink = palette().color(QPalette::WindowText);

    // The heat map.
    painter.setFont(title);
    painter.setPen(ink);
    painter.drawText(QRect(Margin, Margin, chartWidth(), TitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     tr("まちがえた割合（この 30 日）"));
    painter.setFont(plain);
    for (int slot = 0; slot < ColumnCount; ++slot) {
        const QRect header(Margin + RowHeaderWidth + slot * CellWidth, heatMapTop() - CellHeight, CellWidth,
                           CellHeight);
        painter.drawText(header, Qt::AlignCenter, PracticeTexts::label(VerbRecord::formField(0, slot)));
    }
    for (int group = 0; group < PracticeGroup::Count; ++group) {
        const QRect header(Margin, heatMapTop() + group * CellHeight, RowHeaderWidth - 6, CellHeight);
        painter.setPen(ink);
        painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, PracticeTexts::heading(group));
        for (const int field : ItemCatalogue::items(group)) {
            const QRect cell = cellOf(field);
            const PracticeStore::FieldCounts counts = m_data.fields.value(field);
            painter.fillRect(cell,
                             counts.answers == 0 ? NoAnswers : shareColour(double(counts.wrong) / counts.answers));
            if (counts.answers > 0) {
                painter.setPen(ink);
                painter.drawText(cell, Qt::AlignCenter,
                                 QStringLiteral("%1%").arg(qRound(100.0 * counts.wrong / counts.answers)));
            }
        }
    }
    QFont small = plain;
    small.setPointSizeF(plain.pointSizeF() * 0.85);
    painter.setFont(small);
    painter.setPen(ink);
    for (const int field : ItemCatalogue::items(PracticeGroup::PrincipalParts))
        painter.drawText(cellOf(field).translated(0, CellHeight).adjusted(-4, 0, 4, 0), Qt::AlignHCenter | Qt::AlignTop,
                         PracticeTexts::label(field));
    painter.setFont(plain);

    // The reviews due on each of the next 14 days.
    const QLocale locale;
    // A share below 0 is a week without answers: no bar, a dash.
    const auto drawBars = [&](int top, const QString& heading, const QList<double>& values, double top_value,
                              const QStringList& labels, const QStringList& tops, const QColor& colour) {
        painter.setFont(title);
        painter.setPen(ink);
        painter.drawText(QRect(Margin, top - TitleHeight, chartWidth(), TitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         heading);
        painter.setFont(plain);
        const int count = int(values.size());
        if (count == 0)
            return;
        const double width = double(chartWidth()) / count;
        const int base = top + ChartHeight - 16;
        painter.setPen(QPen(ink, 1));
        painter.drawLine(Margin, base, Margin + chartWidth(), base);
        for (int i = 0; i < count; ++i) {
            const double height = top_value > 0 && values[i] > 0 ? (ChartHeight - 34) * values[i] / top_value : 0;
            const QRectF bar(Margin + i * width + 2, base - height, width - 4, height);
            painter.fillRect(bar, colour);
            painter.setPen(ink);
            painter.drawText(QRectF(Margin + i * width, base - height - 16, width, 16), Qt::AlignCenter, tops[i]);
            painter.drawText(QRectF(Margin + i * width, base, width, 16), Qt::AlignCenter, labels[i]);
        }
    };

    QList<double> due;
    QStringList dayLabels;
    QStringList dueTops;
    for (int i = 0; i < m_data.forecast.size(); ++i) {
        due << m_data.forecast[i];
        dayLabels << locale.toString(QDate::fromJulianDay(m_data.today + i), QStringLiteral("M/d"));
        dueTops << QString::number(m_data.forecast[i]);
    }
    const double mostDue = due.isEmpty() ? 0 : *std::max_element(due.cbegin(), due.cend());
    drawBars(forecastTop(), tr("復習の予定（これからの 14 日）"), due, mostDue, dayLabels, dueTops,
             QColor(110, 150, 220));

    QList<double> shares;
    QStringList weekLabels;
    QStringList shareTops;
    for (const PracticeStore::WeekCounts& week : m_data.weeks) {
        const double share = week.answers > 0 ? double(week.right) / week.answers : -1;
        shares << share;
        weekLabels << locale.toString(QDate::fromJulianDay(week.monday), QStringLiteral("M/d"));
        shareTops << (share < 0 ? QStringLiteral("—") : QStringLiteral("%1%").arg(qRound(100 * share)));
    }
    drawBars(weeksTop(), tr("正解の割合（週ごと）"), shares, 1.0, weekLabels, shareTops, QColor(90, 180, 110));
}
