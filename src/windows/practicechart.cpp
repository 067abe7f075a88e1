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

// Draws three parts one above the other: a heat map of the share of wrong answers per field, bars
// for the reviews due on the coming days, and bars for the share of right answers per week.
// measures() works out the whole layout afresh from the fonts, the translated texts and the number
// of weeks, and the size hint, the cells, the texts and the painting all take their positions from
// it, so they agree. Tooltips go the other way, from a point back to the field whose cell holds
// it.
constexpr int Margin = 12;
constexpr int Padding = 6;
constexpr int ShortestCell = 62;
constexpr int BarRoom = 86;
constexpr int ColumnCount = VerbRecord::SlotCount;
// Only reserves width for the dates; the bars drawn are as many as the data has. forecastTitle()
// names the same 14 days in its text, so the two change together.
constexpr int ForecastDays = 14;
const QColor NoAnswers(236, 236, 236);

// From green (none wrong) through yellow to red (all wrong).
QColor shareColour(double wrong)
{
    const double w = std::clamp(wrong, 0.0, 1.0);
    // The halves meet at 0.5, where both give red 1.0 and green 0.85. None wrong gives red 0.55
    // with green 0.85, all wrong red 1.0 with green 0.20.
    return w < 0.5 ? QColor::fromRgbF(float(0.55 + 0.9 * w), 0.85f, 0.45f)
                   : QColor::fromRgbF(1.0f, float(0.85 - 1.3 * (w - 0.5)), 0.45f);
}

QString heatMapTitle()
{
    // Looked up at each call, not kept in a constant, so the title follows a change of language.
    return PracticeChart::tr("まちがえた割合（この 30 日）");
}

QString forecastTitle()
{
    return PracticeChart::tr("復習の予定（これからの 14 日）");
}

QString weeksTitle()
{
    return PracticeChart::tr("正解の割合（週ごと）");
}

// The widest line of a text broken at its spaces into lines of at most two words.
int widestWord(const QFontMetrics& metrics, const QString& text)
{
    // Each word is measured by itself, so a label of two words gives the wider of them; an empty
    // text gives 0.
    int widest = 0;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

} // namespace

PracticeChart::PracticeChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picPracticeChart"));
    setMouseTracking(true);
    // paintEvent() fills only the cells and bars, so the white behind them has to come from the
    // palette.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void PracticeChart::setData(const Data& data)
{
    m_data = data;
    // The number of weeks can change the width needed, so the layout has to ask for the size hint
    // again.
    updateGeometry();
    update();
}

QFont PracticeChart::titleFont() const
{
    QFont title = font();
    title.setBold(true);
    return title;
}

QFont PracticeChart::smallFont() const
{
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    return small;
}

PracticeChart::Measures PracticeChart::measures() const
{
    // Every length from the texts it holds, in the language shown.
    const QFontMetrics plain(font());
    const QFontMetrics title(titleFont());
    const QFontMetrics small(smallFont());
    Measures m;
    m.rowHeight = std::max(24, plain.height() + Padding);
    m.titleHeight = std::max(24, title.height() + Padding);
    m.lineHeight = plain.height() + 2;
    for (int group = 0; group < PracticeGroup::StoredCount; ++group)
        m.rowHeader = std::max(m.rowHeader, plain.horizontalAdvance(PracticeTexts::heading(group)) + 2 * Padding);
    m.cell = ShortestCell;
    // The labels of the first row's fields head the columns for all rows.
    for (int slot = 0; slot < ColumnCount; ++slot)
        m.cell =
            std::max(m.cell, plain.horizontalAdvance(PracticeTexts::label(VerbRecord::formField(0, slot))) + Padding);
    // The principal parts' names go under their cells, a word to a line where they are long.
    int lines = 1;
    for (const int field : ItemCatalogue::items(PracticeGroup::PrincipalParts)) {
        const QString label = PracticeTexts::label(field);
        const bool whole = small.horizontalAdvance(label) + Padding <= m.cell;
        // A label that fits on one line leaves the cell as it is; otherwise the cell grows to its
        // widest word and a line is reserved for each word. Cells that grow later in the loop can
        // only leave a reserved line unused.
        m.cell = std::max(m.cell, (whole ? small.horizontalAdvance(label) : widestWord(small, label)) + Padding);
        lines = std::max(lines, whole ? 1 : int(label.count(QLatin1Char(' '))) + 1);
    }
    m.partsHeight = lines * small.lineSpacing() + 2;
    m.width = m.rowHeader + ColumnCount * m.cell;
    for (const QString& heading : {heatMapTitle(), forecastTitle(), weeksTitle()})
        m.width = std::max(m.width, title.horizontalAdvance(heading) + Padding);
    // A day's and a week's dates under their bars, and the bars' numbers over them.
    const int date = plain.horizontalAdvance(QLocale().toString(QDate(2026, 12, 30), QStringLiteral("M/d"))) + Padding;
    const int share = plain.horizontalAdvance(QStringLiteral("100%")) + Padding;
    m.width = std::max(
        {m.width, ForecastDays * date, int(std::max<qsizetype>(m_data.weeks.size(), 1)) * std::max(date, share)});
    // The top of the first row of cells: the title and the row of column labels lie above it.
    m.heatMapTop = Margin + m.titleHeight + m.rowHeight;
    m.forecastTop = m.heatMapTop + PracticeGroup::StoredCount * m.rowHeight + m.partsHeight + Margin + m.titleHeight;
    // One text line above the bars' room and one below it. With lines of 18 the height is 86 + 36
    // = 122: the base line lies 104 below the top, and a full bar ends at 18, just under its
    // number.
    m.chartHeight = BarRoom + 2 * m.lineHeight;
    m.weeksTop = m.forecastTop + m.chartHeight + 2 * Margin + m.titleHeight;
    return m;
}

QSize PracticeChart::sizeHint() const
{
    const Measures m = measures();
    return QSize(2 * Margin + m.width, m.weeksTop + m.chartHeight + Margin);
}

QSize PracticeChart::minimumSizeHint() const
{
    // The drawing does not scale with the widget, so a smaller size would cut it off.
    return sizeHint();
}

QRect PracticeChart::cellOf(int field) const
{
    const int group = ItemCatalogue::groupOf(field);
    // An empty rectangle contains no point, so fieldAt() cannot return a field without a group.
    if (group < 0)
        return {};
    const Measures m = measures();
    // The row at TenseCount - 1 starts one column further right: its first item stands in column
    // 1, under the second label.
    const int column = int(ItemCatalogue::items(group).indexOf(field)) + (group == VerbRecord::TenseCount - 1 ? 1 : 0);
    // The two pixels taken off leave a gap between neighbouring cells.
    return QRect(Margin + m.rowHeader + column * m.cell, m.heatMapTop + group * m.rowHeight, m.cell - 2,
                 m.rowHeight - 2);
}

QString PracticeChart::cellText(int field) const
{
    const PracticeStore::FieldCounts counts = m_data.fields.value(field);
    const QString name = FieldHeadings::field(field);
    if (counts.answers == 0)
        return tr("%1: この 30 日の答えはありません").arg(name);
    // Zero answers have returned above, so the division is defined; 3 wrong of 8 is 37.5, shown as
    // 38%.
    return tr("%1: %2 回のうち %3 回まちがい（%4%）")
        .arg(name)
        .arg(counts.answers)
        .arg(counts.wrong)
        .arg(qRound(100.0 * counts.wrong / counts.answers));
}

int PracticeChart::fieldAt(const QPoint& point) const
{
    // Field 0 is not tried. A point in the gap between two cells finds nothing and gives -1.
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
        // Given the cell's rectangle, the tooltip goes away once the pointer leaves that cell.
        if (field >= 0)
            QToolTip::showText(help->globalPos(), cellText(field), this, cellOf(field));
        else
            QToolTip::hideText();
        return true;
    }
    // Every length is measured from texts in the current font and language, so either change
    // alters the size hint.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange)
        updateGeometry();
    return QWidget::event(event);
}

QList<PracticeChart::Text> PracticeChart::texts() const
{
    const Measures m = measures();
    const QFont plain = font();
    const QFont title = titleFont();
    QList<Text> texts;
    texts << Text{heatMapTitle(), QRect(Margin, Margin, m.width, m.titleHeight), title,
                  Qt::AlignLeft | Qt::AlignVCenter};
    for (int slot = 0; slot < ColumnCount; ++slot)
        texts << Text{PracticeTexts::label(VerbRecord::formField(0, slot)),
                      QRect(Margin + m.rowHeader + slot * m.cell, m.heatMapTop - m.rowHeight, m.cell, m.rowHeight),
                      plain, Qt::AlignCenter};
    for (int group = 0; group < PracticeGroup::StoredCount; ++group) {
        texts << Text{PracticeTexts::heading(group),
                      QRect(Margin, m.heatMapTop + group * m.rowHeight, m.rowHeader - Padding, m.rowHeight), plain,
                      Qt::AlignRight | Qt::AlignVCenter};
        for (const int field : ItemCatalogue::items(group)) {
            const PracticeStore::FieldCounts counts = m_data.fields.value(field);
            if (counts.answers > 0)
                texts << Text{QStringLiteral("%1%").arg(qRound(100.0 * counts.wrong / counts.answers)), cellOf(field),
                              plain, Qt::AlignCenter};
        }
    }
    for (const int field : ItemCatalogue::items(PracticeGroup::PrincipalParts)) {
        const QRect cell = cellOf(field);
        // Undoes the gap that cellOf() takes off: the rectangle is a full cell wide and starts
        // where the row ends. The height for these names is reserved below the last row, so this
        // group has to be the last one stored.
        texts << Text{PracticeTexts::label(field), QRect(cell.left() - 1, cell.bottom() + 3, m.cell, m.partsHeight),
                      smallFont(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap};
    }

    const QLocale locale;
    const auto bars = [&](bool forecast, const QString& heading, const QStringList& labels, const QStringList& tops) {
        const int top = forecast ? m.forecastTop : m.weeksTop;
        texts << Text{heading, QRect(Margin, top - m.titleHeight, m.width, m.titleHeight), title,
                      Qt::AlignLeft | Qt::AlignVCenter};
        const int count = int(labels.size());
        for (int i = 0; i < count; ++i) {
            // Both edges are rounded down from the full width, so the columns fill it without
            // gaps: 500 for 3 bars gives edges 0, 166, 333 and 500. drawBars in paintEvent() must
            // divide the same way to keep texts and bars in line. With no labels the loop, and so
            // the division, is not reached.
            const QRect column(Margin + i * m.width / count, 0, (i + 1) * m.width / count - i * m.width / count, 0);
            const int base = top + m.chartHeight - m.lineHeight;
            texts << Text{labels[i], QRect(column.left(), base, column.width(), m.lineHeight), plain, Qt::AlignCenter};
            const int height = barHeight(forecast, i);
            texts << Text{tops[i], QRect(column.left(), base - height - m.lineHeight, column.width(), m.lineHeight),
                          plain, Qt::AlignCenter};
        }
    };
    QStringList dayLabels;
    QStringList dueTops;
    for (int i = 0; i < m_data.forecast.size(); ++i) {
        // The forecast's entry 0 is today.
        dayLabels << locale.toString(QDate::fromJulianDay(m_data.today + i), QStringLiteral("M/d"));
        dueTops << QString::number(m_data.forecast[i]);
    }
    bars(true, forecastTitle(), dayLabels, dueTops);
    QStringList weekLabels;
    QStringList shareTops;
    for (const PracticeStore::WeekCounts& week : m_data.weeks) {
        weekLabels << locale.toString(QDate::fromJulianDay(week.monday), QStringLiteral("M/d"));
        // A week without answers: no bar, a dash.
        shareTops << (week.answers > 0 ? QStringLiteral("%1%").arg(qRound(100.0 * week.right / week.answers))
                                       : QStringLiteral("—"));
    }
    bars(false, weeksTitle(), weekLabels, shareTops);
    return texts;
}

int PracticeChart::barHeight(bool forecast, int index) const
{
    if (forecast) {
        const int most =
            m_data.forecast.isEmpty() ? 0 : *std::max_element(m_data.forecast.cbegin(), m_data.forecast.cend());
        // Relative to the busiest day, which fills the room: with 10 as the most, a day of 4 gets
        // 86 * 4 / 10 = 34. Without anything due the heights are 0.
        return most > 0 ? BarRoom * m_data.forecast.value(index) / most : 0;
    }
    const PracticeStore::WeekCounts week = m_data.weeks.value(index);
    // Here the full height is 100%, whatever the other weeks hold: 30 right of 40 gives 64.
    return week.answers > 0 ? BarRoom * week.right / week.answers : 0;
}

void PracticeChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette().color(QPalette::WindowText);
    const Measures m = measures();

    // Cells and bars are filled first, since the percentages are drawn over the cells.
    for (int group = 0; group < PracticeGroup::StoredCount; ++group) {
        for (const int field : ItemCatalogue::items(group)) {
            const PracticeStore::FieldCounts counts = m_data.fields.value(field);
            painter.fillRect(cellOf(field),
                             counts.answers == 0 ? NoAnswers : shareColour(double(counts.wrong) / counts.answers));
        }
    }
    // Without data only the base line is drawn.
    const auto drawBars = [&](bool forecast, int count, const QColor& colour) {
        const int top = forecast ? m.forecastTop : m.weeksTop;
        const int base = top + m.chartHeight - m.lineHeight;
        painter.setPen(QPen(ink, 1));
        painter.drawLine(Margin, base, Margin + m.width, base);
        for (int i = 0; i < count; ++i) {
            const int left = Margin + i * m.width / count;
            const int width = Margin + (i + 1) * m.width / count - left;
            const int height = barHeight(forecast, i);
            // Two pixels off each side keep neighbouring bars apart.
            painter.fillRect(QRect(left + 2, base - height, width - 4, height), colour);
        }
    };
    drawBars(true, int(m_data.forecast.size()), QColor(110, 150, 220));
    drawBars(false, int(m_data.weeks.size()), QColor(90, 180, 110));

    painter.setPen(ink);
    // The texts come with their places, fonts and alignment already worked out by texts().
    for (const Text& text : texts()) {
        painter.setFont(text.font);
        painter.drawText(text.rect, text.flags, text.text);
    }
}
