// SPDX-License-Identifier: GPL-2.0-or-later
#include "cardsheet.h"

#include "colors.h"
#include "fieldheadings.h"
#include "fonts.h"
#include "sharedlexicon.h"
#include "verbrecord.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace {

// Draws one verb's texts as a card sheet through a QPainter, with the layout in millimetres that
// Page converts to device units. paint() sets out the infinitive, the other principal parts and
// the simple tenses; paintCompound() draws a matching sheet of compound tenses from a list its
// caller supplies. Both place their columns in the same two bands and put their texts through
// drawFitted(), which shrinks what is too wide. Each saves the painter's state on entry and
// restores it before returning, so pens and fonts set on the way do not leak to the caller.
constexpr qreal Margin = 15;
constexpr qreal PersonWidth = 18;
constexpr qreal HeadingHeight = 8;
constexpr qreal RowHeight = 12;
constexpr int UpperTenses = 5;
// The columns share what the margins and the pronouns leave: a page 210 mm wide would give (210 -
// 30 - 18) / 5 = 32.4 mm each.
constexpr qreal ColumnWidth = (CardSheet::PageWidthMm - 2 * Margin - PersonWidth) / UpperTenses;
// Six rows make 8 + 6 * 12 = 80 mm, so the lower band starts at 62 + 80 + 12 = 154 and ends at
// 234. A change of row height moves the lower band with it.
constexpr qreal BandHeight = HeadingHeight + VerbRecord::SlotCount * RowHeight;
constexpr qreal UpperBandTop = 62;
constexpr qreal LowerBandTop = UpperBandTop + BandHeight + 12;

// Millimetres on the device.
class Page {
public:
    // An inch is 25.4 mm: at 254 dpi the factor is 10, and a 15 mm margin becomes 150 units.
    explicit Page(const QPaintDevice& device) : m_perMm(device.logicalDpiX() / 25.4) {}
    QRectF rect(qreal x, qreal y, qreal width, qreal height) const
    {
        return QRectF(x * m_perMm, y * m_perMm, width * m_perMm, height * m_perMm);
    }
    qreal mm(qreal length) const { return length * m_perMm; }

private:
    qreal m_perMm;
};

// A form longer than its cell is drawn smaller rather than cut.
void drawFitted(QPainter& painter, const QRectF& box, QFont font, const QString& text, Qt::Alignment align)
{
    // box is already in device units, and so is the 2 taken off here.
    const qreal room = box.width() - 2;
    // From 11 points the sizes tried are 11, 10.5 and so on down to 4.5; a text still too wide
    // there is drawn at 4.5. font is a copy, so the caller's keeps its size.
    for (qreal size = font.pointSizeF(); size > 4; size -= 0.5) {
        font.setPointSizeF(size);
        // Measuring against the painter's device matters, because a point size covers a different
        // number of units at each resolution.
        if (QFontMetricsF(font, painter.device()).horizontalAdvance(text) <= room)
            break;
    }
    painter.setFont(font);
    // The text takes the painter's current pen, so callers set black again after drawing a grey
    // rule.
    painter.drawText(box, int(align | Qt::AlignVCenter), text);
}

// The title and the rule under it.
void drawTitle(QPainter& painter, const Page& page, const QString& title)
{
    const qreal width = CardSheet::PageWidthMm - 2 * Margin;
    painter.setPen(Qt::black);
    drawFitted(painter, page.rect(Margin, Margin, width, 16), Fonts::mincho(26), title, Qt::AlignLeft);
    painter.setPen(QPen(Qt::black, page.mm(0.3)));
    // The rect of no height serves to convert both ends of the line, 1 mm below the title's box.
    painter.drawLine(page.rect(Margin, Margin + 17, width, 0).topLeft(),
                     page.rect(Margin, Margin + 17, width, 0).topRight());
}

// A column of a band: its heading in the card's yellow, its rows ruled, in a frame.
void drawColumn(QPainter& painter, const Page& page, qreal x, qreal top, qreal width, const QString& heading,
                const QStringList& rows)
{
    const QPen rule(QColor(150, 150, 150), page.mm(0.2));
    const QRectF head = page.rect(x, top, width, HeadingHeight);
    // The fill comes before the heading, which it would otherwise cover.
    painter.fillRect(head, Colors::LabelYellow);
    painter.setPen(Qt::black);
    drawFitted(painter, head, Fonts::pGothic(9), heading, Qt::AlignHCenter);
    // The number of rows sets the column's height: a single row gives 8 + 12 = 20 mm, frame
    // included.
    for (int s = 0; s < int(rows.size()); ++s) {
        const QRectF cell = page.rect(x + 1.5, top + HeadingHeight + s * RowHeight, width - 3, RowHeight);
        painter.setPen(Qt::black);
        drawFitted(painter, cell, Fonts::mincho(11), rows.at(s), Qt::AlignLeft);
        painter.setPen(rule);
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    }
    // The frame goes last, so that it lies over the edge of the yellow.
    painter.setPen(QPen(Qt::black, page.mm(0.3)));
    painter.drawRect(page.rect(x, top, width, HeadingHeight + rows.size() * RowHeight));
}

} // namespace

const QStringList& CardSheet::persons()
{
    // The order is that of the slots within a tense, and the painting loops index it by slot, so
    // it needs an entry for each.
    static const QStringList names{QStringLiteral("io"),  QStringLiteral("tu"),  QStringLiteral("lui/lei"),
                                   QStringLiteral("noi"), QStringLiteral("voi"), QStringLiteral("loro")};
    return names;
}

QString CardSheet::text(int field) const
{
    // A list shorter than the record reads as empty fields, so a partly filled card can still be
    // drawn. The index itself must not be negative.
    QString t = field < m_fields.size() ? m_fields.at(field) : QString();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

void CardSheet::paint(QPainter& painter) const
{
    // The painter must already be active on a device, whose resolution sets the scale.
    const Page page(*painter.device());
    painter.save();
    const QColor ink(Qt::black);
    const QPen rule(QColor(150, 150, 150), page.mm(0.2));
    const QPen frame(ink, page.mm(0.3));
    const qreal width = PageWidthMm - 2 * Margin;

    painter.setPen(ink);
    drawFitted(painter, page.rect(Margin, Margin, width, 16), Fonts::mincho(26),
               text(VerbRecord::index(VerbRecord::Field::Infinitive)), Qt::AlignLeft);
    painter.setPen(frame);
    painter.drawLine(page.rect(Margin, Margin + 17, width, 0).topLeft(),
                     page.rect(Margin, Margin + 17, width, 0).topRight());

    // The other principal parts in two pairs of label and text.
    const int principals[] = {
        VerbRecord::index(VerbRecord::Field::PastParticiple), VerbRecord::index(VerbRecord::Field::PresentParticiple),
        VerbRecord::index(VerbRecord::Field::Auxiliary), VerbRecord::index(VerbRecord::Field::Gerund)};
    // i % 2 picks the side and i / 2 the line: the last, i = 3, stands in the right half at 15 +
    // 21 + 9 = 45 mm, and its 8 mm end clear of the band at 62.
    for (int i = 0; i < 4; ++i) {
        const qreal x = Margin + (i % 2) * (width / 2);
        const qreal y = Margin + 21 + (i / 2) * 9;
        painter.setPen(ink);
        drawFitted(painter, page.rect(x, y, 30, 8), Fonts::pGothic(10), FieldHeadings::field(principals[i]),
                   Qt::AlignLeft);
        // The label takes 30 mm and the text the rest of the half, less 2 mm that keep it off the
        // next pair.
        drawFitted(painter, page.rect(x + 30, y, width / 2 - 32, 8), Fonts::mincho(12), text(principals[i]),
                   Qt::AlignLeft);
        painter.setPen(rule);
        painter.drawLine(page.rect(x + 30, y + 8, width / 2 - 34, 0).topLeft(),
                         page.rect(x + 30, y + 8, width / 2 - 34, 0).topRight());
    }

    // The tense columns as the card has them: five above, three below.
    for (int t = 0; t < VerbRecord::TenseCount; ++t) {
        const bool upper = t < UpperTenses;
        const qreal top = upper ? UpperBandTop : LowerBandTop;
        // Tense 6 falls in the lower band as its second column, 6 - 5 = 1.
        const qreal x = Margin + PersonWidth + (upper ? t : t - UpperTenses) * ColumnWidth;
        const QRectF heading = page.rect(x, top, ColumnWidth, HeadingHeight);
        painter.fillRect(heading, Colors::LabelYellow);
        painter.setPen(ink);
        // The first heading starts from a smaller size than the others; drawFitted() may reduce
        // any of them further.
        drawFitted(painter, heading, Fonts::pGothic(t == 0 ? 9 : 9.75), FieldHeadings::tense(t), Qt::AlignHCenter);
        for (int s = 0; s < VerbRecord::SlotCount; ++s) {
            // The cell is inset 1.5 mm on both sides, so its text and rule stay off the column's
            // frame.
            const QRectF cell = page.rect(x + 1.5, top + HeadingHeight + s * RowHeight, ColumnWidth - 3, RowHeight);
            painter.setPen(ink);
            drawFitted(painter, cell, Fonts::mincho(11), text(VerbRecord::formField(t, s)), Qt::AlignLeft);
            painter.setPen(rule);
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
        painter.setPen(frame);
        painter.drawRect(page.rect(x, top, ColumnWidth, BandHeight));
    }
    // Each band gets its own pronouns, on the same row heights as the cells. They are set right
    // and end 3 mm before the first column.
    for (const qreal top : {UpperBandTop, LowerBandTop}) {
        for (int s = 0; s < VerbRecord::SlotCount; ++s) {
            painter.setPen(ink);
            drawFitted(painter, page.rect(Margin, top + HeadingHeight + s * RowHeight, PersonWidth - 3, RowHeight),
                       Fonts::pGothic(10), persons().at(s), Qt::AlignRight);
        }
    }
    painter.restore();
}

void CardSheet::paintCompound(QPainter& painter, const QStringList& compound, bool blank) const
{
    const Page page(*painter.device());
    painter.save();
    const qreal width = PageWidthMm - 2 * Margin;
    drawTitle(painter, page,
              QCoreApplication::translate("CardSheet", "%1 — 複合時制")
                  .arg(text(VerbRecord::index(VerbRecord::Field::Infinitive))));
    const int principals[] = {VerbRecord::index(VerbRecord::Field::PastParticiple),
                              VerbRecord::index(VerbRecord::Field::Auxiliary)};
    for (int i = 0; i < 2; ++i) {
        const qreal x = Margin + i * (width / 2);
        const qreal y = Margin + 21;
        painter.setPen(Qt::black);
        drawFitted(painter, page.rect(x, y, 30, 8), Fonts::pGothic(10), FieldHeadings::field(principals[i]),
                   Qt::AlignLeft);
        drawFitted(painter, page.rect(x + 30, y, width / 2 - 32, 8), Fonts::mincho(12), text(principals[i]),
                   Qt::AlignLeft);
    }
    // compound.at() below relies on this exact size. Any other, an empty list included, gets the
    // hint in place of the columns, even for a blank sheet; this early way out needs its own
    // restore().
    if (compound.size() != SharedLexicon::CompoundPlaceCount) {
        painter.setPen(Qt::black);
        drawFitted(painter, page.rect(Margin, UpperBandTop, width, 10), Fonts::pGothic(11),
                   QCoreApplication::translate("CardSheet", "助動詞（avere か essere）を入れると複合時制が出ます"),
                   Qt::AlignLeft);
        painter.restore();
        return;
    }
    // A blank sheet keeps its headings, rules and frames, as only the cells' texts are emptied.
    const auto shown = [&](int place) { return blank ? QString() : compound.at(place); };
    // The indicative's four tenses above; the subjunctive's, the conditional's and the non-finite forms below.
    constexpr int Upper = 4;
    // Four columns here, not the card's five, so they are wider: 162 / 4 = 40.5 mm on a page of
    // 210.
    const qreal column = (width - PersonWidth) / Upper;
    for (int t = 0; t < SharedLexicon::CompoundTenseCount; ++t) {
        QStringList rows;
        for (int s = 0; s < VerbRecord::SlotCount; ++s)
            rows << shown(SharedLexicon::compoundPlace(t, s));
        // Tenses 0 to 3 go above; tense 4 starts the lower band at column 0.
        const bool upper = t < Upper;
        drawColumn(painter, page, Margin + PersonWidth + (upper ? t : t - Upper) * column,
                   upper ? UpperBandTop : LowerBandTop, column, FieldHeadings::compoundTense(t), rows);
    }
    // The non-finite forms stand in the fourth lower column, so the tenses may fill three at most
    // there: an eighth compound tense would be drawn beneath them.
    const qreal x = Margin + PersonWidth + 3 * column;
    // The two headings after the last tense's belong to the infinitive and the gerund, so
    // compoundTense() must go on accepting those indexes.
    drawColumn(painter, page, x, LowerBandTop, column, FieldHeadings::compoundTense(SharedLexicon::CompoundTenseCount),
               {shown(SharedLexicon::CompoundInfinitive)});
    // The infinitive's column is 20 mm high, so the gerund's starts 6 mm below it, at 154 + 26 =
    // 180.
    drawColumn(painter, page, x, LowerBandTop + HeadingHeight + RowHeight + 6, column,
               FieldHeadings::compoundTense(SharedLexicon::CompoundTenseCount + 1),
               {shown(SharedLexicon::CompoundGerund)});
    for (const qreal top : {UpperBandTop, LowerBandTop}) {
        for (int s = 0; s < VerbRecord::SlotCount; ++s) {
            painter.setPen(Qt::black);
            drawFitted(painter, page.rect(Margin, top + HeadingHeight + s * RowHeight, PersonWidth - 3, RowHeight),
                       Fonts::pGothic(10), persons().at(s), Qt::AlignRight);
        }
    }
    painter.restore();
}
