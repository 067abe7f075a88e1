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

// The indicative's four tenses above, the subjunctive's and the conditional's three below, as the card bands its own.
constexpr int UpperTenses = 4;
constexpr int SlotCount = VerbRecord::SlotCount;
constexpr int UpperBand = 4;
constexpr int LowerBand = UpperBand + SlotCount + 2;

constexpr int Infinitive = VerbRecord::index(VerbRecord::Field::Infinitive);
constexpr int Participle = VerbRecord::index(VerbRecord::Field::PastParticiple);
constexpr int Auxiliary = VerbRecord::index(VerbRecord::Field::Auxiliary);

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

// The column of the window a place stands in.
int columnOf(int place)
{
    if (place == SharedLexicon::CompoundInfinitive)
        return 0;
    if (place == SharedLexicon::CompoundGerund)
        return 1;
    const int tense = place / SlotCount;
    return tense < UpperTenses ? tense : tense - UpperTenses;
}

} // namespace

CompoundWindow::CompoundWindow(QMdiArea& area, SharedLexicon& lexicon, CardWindow& card, QWidget* owner)
    : QMdiSubWindow(owner), m_area(area), m_lexicon(lexicon), m_card(card), m_verb(new QLabel), m_notice(new QLabel)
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
    grid->setVerticalSpacing(3);

    m_verb->setObjectName(QStringLiteral("lblCompoundVerb"));
    m_verb->setFont(Fonts::mincho(14));
    m_verb->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_verb, 0, 0, 1, UpperTenses + 1);

    m_notice->setObjectName(QStringLiteral("lblCompoundNotice"));
    m_notice->setFont(Fonts::pGothic(10));
    m_notice->setWordWrap(true);
    m_notice->hide();
    grid->addWidget(m_notice, 1, 0, 1, UpperTenses + 1);

    for (const int place : {SharedLexicon::CompoundInfinitive, SharedLexicon::CompoundGerund}) {
        const int tense = place == SharedLexicon::CompoundInfinitive ? SharedLexicon::CompoundTenseCount
                                                                     : SharedLexicon::CompoundTenseCount + 1;
        const QString name = FieldHeadings::compoundTense(tense);
        grid->addWidget(createHeading(name, face), 2, 1 + columnOf(place));
        m_cells[size_t(place)] =
            createCell(name, place == SharedLexicon::CompoundInfinitive ? QStringLiteral("compoundInfinitive")
                                                                        : QStringLiteral("compoundGerund"));
        grid->addWidget(m_cells[size_t(place)], 3, 1 + columnOf(place));
    }
    for (int t = 0; t < SharedLexicon::CompoundTenseCount; ++t) {
        const int top = t < UpperTenses ? UpperBand : LowerBand;
        const int column = 1 + columnOf(SharedLexicon::compoundPlace(t, 0));
        QLabel* heading = createHeading(FieldHeadings::compoundTense(t), face);
        heading->setObjectName(QStringLiteral("lblCompoundTense_%1").arg(t));
        grid->addWidget(heading, top, column);
        for (int s = 0; s < SlotCount; ++s) {
            const int place = SharedLexicon::compoundPlace(t, s);
            m_cells[size_t(place)] =
                createCell(QStringLiteral("%1 %2").arg(FieldHeadings::compoundTense(t), FieldHeadings::person(s)),
                           QStringLiteral("compound_%1_%2").arg(t).arg(s));
            grid->addWidget(m_cells[size_t(place)], top + 1 + s, column);
        }
    }
    for (const int top : {UpperBand, LowerBand}) {
        for (int s = 0; s < SlotCount; ++s) {
            auto* person = new QLabel(FieldHeadings::person(s), face);
            person->setFont(Fonts::pGothic(9.75));
            person->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(person, top + 1 + s, 0);
        }
    }
    grid->setRowMinimumHeight(LowerBand - 1, 12);
    grid->setRowStretch(LowerBand + SlotCount + 1, 1);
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
        move(qMax(0, qMin(beside, room)), 0);
    }
    showNormal();
    raise();
    m_area.setActiveSubWindow(this);
}

void CompoundWindow::refresh()
{
    const QString infinitive = m_card.fieldText(Infinitive).trimmed();
    const QString auxiliary = m_card.fieldText(Auxiliary);
    m_verb->setText(infinitive);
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
    // Each column as wide as its longest form, and never narrower than a reflexive's plural.
    const QFontMetrics metrics(m_cells[0]->font());
    std::array<int, UpperTenses> widths;
    widths.fill(metrics.horizontalAdvance(QStringLiteral("si sarebbero pentiti/e")));
    for (int place = 0; place < SharedLexicon::CompoundPlaceCount; ++place) {
        QLineEdit* cell = m_cells[size_t(place)];
        cell->setText(places.isEmpty() ? QString() : places.at(place).shown);
        cell->setCursorPosition(0);
        int& width = widths[size_t(columnOf(place))];
        width = qMax(width, metrics.horizontalAdvance(cell->text()));
    }
    const int padding = 4 * metrics.averageCharWidth();
    for (int place = 0; place < SharedLexicon::CompoundPlaceCount; ++place)
        m_cells[size_t(place)]->setFixedWidth(widths[size_t(columnOf(place))] + padding);
    if (mdiArea() && !isMaximized() && !isMinimized())
        resize(sizeHint());
}
