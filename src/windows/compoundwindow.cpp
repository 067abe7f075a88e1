// SPDX-License-Identifier: GPL-2.0-or-later
#include "compoundwindow.h"

#include "cardwindow.h"
#include "colors.h"
#include "fieldheadings.h"
#include "fonts.h"
#include "icons.h"
#include "verbrecord.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTimer>

namespace {

// Three columns in three bands, in the order of the grammars' tables, narrow enough to stand beside the card
// on a screen of 1600 pixels; the two non-finite forms close the last band.
constexpr int Columns = 3;
constexpr int SlotCount = VerbRecord::SlotCount;
// A band's rows: its headings, its six slots and a gap.
constexpr int BandRows = SlotCount + 2;
constexpr int FirstBand = 0;

constexpr int Infinitive = VerbRecord::index(VerbRecord::Field::Infinitive);
constexpr int Participle = VerbRecord::index(VerbRecord::Field::PastParticiple);
constexpr int Auxiliary = VerbRecord::index(VerbRecord::Field::Auxiliary);

// Where a place's column stands, counted as the tenses are: the non-finite forms follow the last tense.
int orderOf(int place)
{
    if (place == SharedLexicon::CompoundInfinitive)
        return SharedLexicon::CompoundTenseCount;
    if (place == SharedLexicon::CompoundGerund)
        return SharedLexicon::CompoundTenseCount + 1;
    return place / SlotCount;
}

int columnOf(int place)
{
    return orderOf(place) % Columns;
}

// The grid row of a column's heading.
int headingRowOf(int place)
{
    return FirstBand + 1 + orderOf(place) / Columns * BandRows;
}

QLabel* createHeading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Fonts::pGothic(9.75));
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Colors::LabelYellow);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

CompoundWindow::CompoundWindow(QMdiArea& area, SharedLexicon& lexicon, CardWindow& card, QWidget* owner)
    : QMdiSubWindow(owner), m_area(area), m_lexicon(lexicon), m_card(card), m_notice(new QLabel)
{
    setObjectName(QStringLiteral("frmCompound"));
    hide();
    setWindowTitle(tr("複合時制"));
    setWindowIcon(Icons::emblem());

    auto* face = new QWidget;
    face->setObjectName(QStringLiteral("compoundFace"));
    QPalette palette = face->palette();
    palette.setColor(QPalette::Window, Colors::Green);
    face->setPalette(palette);
    face->setAutoFillBackground(true);
    auto* grid = new QGridLayout(face);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    grid->setContentsMargins(6, 4, 6, 4);

    m_notice->setObjectName(QStringLiteral("lblCompoundNotice"));
    m_notice->setFont(Fonts::pGothic(10));
    m_notice->setWordWrap(true);
    m_notice->hide();
    grid->addWidget(m_notice, FirstBand, 0, 1, Columns + 1);

    for (int place = 0; place < SharedLexicon::CompoundPlaceCount; ++place) {
        const int order = orderOf(place);
        const bool finite = order < SharedLexicon::CompoundTenseCount;
        const int slot = finite ? place % SlotCount : 0;
        const int column = 1 + columnOf(place);
        const int headingRow = headingRowOf(place);
        const QString name = FieldHeadings::compoundTense(order);
        if (slot == 0) {
            QLabel* heading = createHeading(name, face);
            heading->setObjectName(QStringLiteral("lblCompoundTense_%1").arg(order));
            // As wide as the forms below it: an English heading takes two lines rather than widen the window.
            heading->setWordWrap(true);
            m_headings[size_t(order)] = heading;
            grid->addWidget(heading, headingRow, column);
        }
        const QString objectName =
            !finite ? (place == SharedLexicon::CompoundInfinitive ? QStringLiteral("compoundInfinitive")
                                                                  : QStringLiteral("compoundGerund"))
                    : QStringLiteral("compound_%1_%2").arg(order).arg(slot);
        m_cells[size_t(place)] =
            createCell(finite ? QStringLiteral("%1 %2").arg(name, FieldHeadings::person(slot)) : name, objectName);
        grid->addWidget(m_cells[size_t(place)], headingRow + 1 + slot, column);
    }
    for (int band = 0; band * Columns < SharedLexicon::CompoundTenseCount; ++band) {
        const int top = FirstBand + 1 + band * BandRows;
        for (int s = 0; s < SlotCount; ++s) {
            auto* person = new QLabel(FieldHeadings::person(s), face);
            person->setFont(Fonts::pGothic(9.75));
            person->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(person, top + 1 + s, 0);
        }
        grid->setRowMinimumHeight(top + BandRows - 1, 6);
    }
    grid->setRowStretch(FirstBand + 1 + 3 * BandRows, 1);
    setWidget(face);

    for (const int field : {Infinitive, Participle, Auxiliary}) {
        connect(m_card.field(field), &QLineEdit::textChanged, this, [this] {
            // A record shown sets every field in turn: one refresh once they are all set.
            if (m_refreshPending || !isVisible())
                return;
            m_refreshPending = true;
            QTimer::singleShot(0, this, [this] {
                m_refreshPending = false;
                refresh();
            });
        });
    }
}

QLineEdit* CompoundWindow::createCell(const QString& accessibleName, const QString& objectName)
{
    auto* cell = new QLineEdit;
    cell->setObjectName(objectName);
    cell->setAccessibleName(accessibleName);
    cell->setToolTip(accessibleName);
    cell->setReadOnly(true);
    cell->setFont(Fonts::mincho(9));
    // Three bands of six forms stand beside the card only a little taller than its own fields.
    cell->setFixedHeight(cell->fontMetrics().height() + 7);
    return cell;
}

QLineEdit* CompoundWindow::cell(int tense, int slot) const
{
    return m_cells[size_t(SharedLexicon::compoundPlace(tense, slot))];
}

void CompoundWindow::open()
{
    const bool first = !mdiArea();
    if (first)
        m_area.addSubWindow(this);
    // Closing a sub-window closes the widget it holds as well: both come back.
    widget()->show();
    refresh();
    if (first) {
        // Beside the card where the area has room, else at the area's right edge.
        const int beside = m_card.extentInArea().width();
        const int room = m_area.viewport()->width() - width();
        const int top = m_card.mdiArea() ? m_card.y() : 0;
        move(qMax(0, qMin(beside, room)), qMax(0, qMin(top, m_area.viewport()->height() - height())));
    }
    showNormal();
    raise();
    m_area.setActiveSubWindow(this);
}

void CompoundWindow::refresh()
{
    const QString infinitive = m_card.fieldText(Infinitive).trimmed();
    const QString auxiliary = m_card.fieldText(Auxiliary);
    // The verb in the caption, as a document window names its document.
    setWindowTitle(infinitive.isEmpty() ? tr("複合時制") : tr("複合時制 — %1").arg(infinitive));
    const QList<SharedLexicon::CompoundPlace> places =
        m_lexicon.compoundTenses(infinitive, auxiliary, m_card.fieldText(Participle));
    showTable(places);
    m_notice->setVisible(places.isEmpty());
    // The auxiliary is what the learner must add most often: the fill gives the participle, not the auxiliary.
    m_notice->setText(SharedLexicon::namesAuxiliary(infinitive, auxiliary)
                          ? tr("過去分詞を入れると複合時制が出ます")
                          : tr("助動詞（avere か essere）を入れると複合時制が出ます"));
}

void CompoundWindow::showTable(const QList<SharedLexicon::CompoundPlace>& places)
{
    // Each column as wide as its longest form: narrow enough for the window to stand beside the card on a screen of
    // 1600 pixels, and wider where a reflexive or a second auxiliary needs it.
    const QFontMetrics metrics(m_cells[0]->font());
    std::array<int, Columns> widths;
    widths.fill(metrics.horizontalAdvance(QStringLiteral("sarebbero andati/e")));
    for (int place = 0; place < SharedLexicon::CompoundPlaceCount; ++place) {
        QLineEdit* cell = m_cells[size_t(place)];
        cell->setText(places.isEmpty() ? QString() : places.at(place).shown);
        cell->setCursorPosition(0);
        int& width = widths[size_t(columnOf(place))];
        width = qMax(width, metrics.horizontalAdvance(cell->text()));
    }
    const int padding = 2 * metrics.averageCharWidth();
    for (int place = 0; place < SharedLexicon::CompoundPlaceCount; ++place) {
        const int width = widths[size_t(columnOf(place))] + padding;
        m_cells[size_t(place)]->setFixedWidth(width);
        m_headings[size_t(orderOf(place))]->setFixedWidth(width);
    }
    if (!mdiArea() || isMaximized() || isMinimized())
        return;
    resize(sizeHint());
    // Grown for a second auxiliary, it moves left rather than run out of the area.
    const int room = m_area.viewport()->width() - width();
    if (x() > room)
        move(qMax(0, room), y());
}
