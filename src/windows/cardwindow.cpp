// SPDX-License-Identifier: GPL-2.0-or-later
#include "cardwindow.h"

#include "colors.h"
#include "fieldheadings.h"
#include "fonts.h"
#include "language.h"
#include "messages.h"
#include "recordcontroller.h"
#include "tablesurface.h"
#include "twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QPushButton>
#include <QTextLayout>

#include <functional>

namespace {

struct Control {
    const char* text;
    QRect twips;
    qreal pointSize;
    // What a screen reader says: "|<<" and "<" tell nothing when read out.
    const char* name;
};

// The arrows are the same in every language; the words are translated where shown.
const std::array<Control, CardWindow::ButtonCount> Buttons = {{
    {"|<<", {480, 240, 855, 375}, 9, QT_TRANSLATE_NOOP("CardWindow", "最初の活用形")},
    {"<", {1320, 240, 855, 375}, 9, QT_TRANSLATE_NOOP("CardWindow", "前の活用形")},
    {">", {2160, 240, 855, 375}, 9, QT_TRANSLATE_NOOP("CardWindow", "次の活用形")},
    {">>|", {3000, 240, 855, 375}, 9, QT_TRANSLATE_NOOP("CardWindow", "最後の活用形")},
    //: a button: the card back as it was read from the file, nothing saved
    {QT_TRANSLATE_NOOP("CardWindow", "元に戻す"),
     {4320, 240, 1215, 375},
     9.75,
     QT_TRANSLATE_NOOP("CardWindow", "元に戻す")},
    //: a button: saves the card and closes it
    {QT_TRANSLATE_NOOP("CardWindow", "閉じる"),
     {6000, 240, 1095, 375},
     9.75,
     QT_TRANSLATE_NOOP("CardWindow", "閉じる")},
}};

// Each principal part's caption (FieldHeadings::cardLabel) and field; each field is named for what it holds
// (FieldHeadings::field), as the table heads its column.
struct Principal {
    QRect labelTwips;
    QPoint fieldTwips;
};

const std::array<Principal, VerbRecord::PrincipalCount> Principals = {{
    {{120, 960, 615, 255}, {1200, 960}},
    {{3000, 960, 855, 255}, {4200, 960}},
    {{6000, 960, 855, 255}, {7200, 960}},
    {{3000, 1560, 855, 255}, {4200, 1560}},
    {{6000, 1560, 855, 375}, {7200, 1560}},
}};

// English captions run longer than the Japanese ones they replace: a principal part's caption takes the room
// before its field, two lines where one does not hold it.
const std::array<QRect, VerbRecord::PrincipalCount> EnglishLabels = {{
    {120, 960, 960, 255},
    {3000, 960, 1080, 375},
    {6000, 960, 1080, 375},
    {3000, 1560, 855, 255},
    {6000, 1560, 855, 375},
}};

// Where each tense column's heading stands; its fields follow below it.
const std::array<QPoint, VerbRecord::TenseCount> Tenses = {{
    {120, 2160},
    {1800, 2160},
    {3480, 2160},
    {5160, 2160},
    {6840, 2160},
    {120, 4800},
    {1800, 4800},
    {3480, 4800},
}};

const QSize ClientTwips(8790, 7380);
const QPoint PlaceTwips(1440, 870);
const QSize FieldTwips(1455, 405);
const QSize HeadingTwips(1455, 255);
// In English a tense heading is two lines high, rising into the gap above it and ending where its first field
// begins; "Remote past (passato remoto)" takes the smaller face of the first heading.
const QSize EnglishHeadingTwips(1455, 420);
const int EnglishHeadingRise = 180;
const int EnglishSmallHeading = 6;

// The fixed-size hint is what keeps QMdiSubWindow from offering a resize at the edges and in the system menu.
const Qt::WindowFlags Frame = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The card's client area: when it is given the keyboard itself, the first field takes it.
class CardFace : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* firstField = nullptr;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        if (firstField)
            firstField->setFocus(event->reason());
    }
};

// The style's own focus frame is faint: the control with the keyboard gets a ring that shows.
void drawFocusRing(QWidget& widget)
{
    if (!widget.hasFocus())
        return;
    QPainter painter(&widget);
    painter.setPen(QPen(widget.palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(widget.rect().adjusted(1, 1, -1, -1));
}

class CardButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        drawFocusRing(*this);
    }
};

// A text wider than the field shows its beginning: the caret stays at the start.
class CardField : public QLineEdit {
public:
    CardField(const QString& description, std::function<void()> focused, QWidget* parent)
        : QLineEdit(parent), m_description(description), m_focused(std::move(focused)), m_single(Fonts::mincho(9)),
          m_merged(m_single)
    {
        setToolTip(m_description);
        // Italian and Japanese need no shaping, and shaping was most of the time a record takes to show. One face
        // alone is laid out faster than a face with fallbacks; a text with a character it lacks gets the fallbacks.
        m_merged.setStyleStrategy(QFont::PreferNoShaping);
        m_single.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoFontMerging));
        setFont(m_single);
        connect(this, &QLineEdit::textChanged, this, [this] {
            // The caret goes back to the start while the new text is being set, before the field tells anyone that
            // it moved to the end: a second move afterwards cost a third of a record's showing.
            if (m_showing) {
                setCursorPosition(0);
            } else {
                m_shownStill = false;
                fitFont(text());
            }
            // Any new text, typed or loaded, is no longer the text that was checked.
            unmark();
        });
    }

    // A record's text, with the caret at the start.
    void showText(const QString& text)
    {
        // The same text in a field the user has not touched since it was set would change nothing the user sees.
        // The text given last stands for the field's own while nothing else has changed it: asking the field, at
        // every field of every step, cost half as much as reading the record.
        if (m_shownStill && text == m_shown && cursorPosition() == 0 && !hasSelectedText() && !isModified() &&
            !isUndoAvailable() && !isRedoAvailable())
            return;
        fitFont(text);
        m_showing = true;
        setText(text);
        m_showing = false;
        m_shown = text;
        m_shownStill = true;
        // The same text again does not change, and setText leaves the caret at the end.
        if (cursorPosition() != 0)
            setCursorPosition(0);
    }

    void mark(const QString& expected)
    {
        if (!m_marked) {
            m_plain = palette();
            m_marked = true;
        }
        QPalette marked = m_plain;
        marked.setColor(QPalette::Base, Colors::Mismatch);
        setPalette(marked);
        m_expected = expected;
        setToolTip(Messages::inLexicon().arg(expected));
        setAccessibleDescription(toolTip());
    }

    bool isMarked() const { return m_marked; }
    QString expected() const { return m_expected; }

    void unmark()
    {
        if (!m_marked)
            return;
        m_marked = false;
        setPalette(m_plain);
        setToolTip(m_description);
        setAccessibleDescription(QString());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        drawFocusRing(*this);
    }

    // The edit entries, then the field's own actions: 読み上げる.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QMenu* menu = createStandardContextMenu();
        menu->addSeparator();
        menu->addActions(actions());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // Tab still selects the whole text, so typing replaces it, but from the end back to the start.
        if (hasSelectedText() && selectedText() == text())
            setSelection(int(text().size()), -int(text().size()));
        if (m_focused)
            m_focused();
    }

private:
    const QString m_description;
    const std::function<void()> m_focused;
    void fitFont(const QString& text)
    {
        // Which face is set is kept here: asking font() for it copies the font, for each field of each record.
        const bool single = holdsEvery(text);
        if (single != m_singleSet) {
            setFont(single ? m_single : m_merged);
            m_singleSet = single;
        }
    }

    // Whether the face alone has a glyph for every character of text; asked once per character.
    bool holdsEvery(const QString& text) const
    {
        static std::array<quint8, 0x10000> known{};
        for (const QChar c : text) {
            quint8& held = known[c.unicode()];
            if (held == 0)
                held = QFontMetrics(m_single).inFont(c) ? 1 : 2;
            if (held == 2)
                return false;
        }
        return true;
    }

    QFont m_single;
    QFont m_merged;
    bool m_singleSet = true;
    QString m_expected;
    QPalette m_plain;
    bool m_marked = false;
    bool m_showing = false;
    // The text showText set last, while no other change of the text has come since.
    QString m_shown;
    bool m_shownStill = false;
};

// A wrapping caption whose lines, at the font's own spacing, would run past the bottom: the two-line Label5 is
// as high as two lines of the face it was designed for, which are closer than IPAPGothic's.
class CaptionLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!wordWrap()) {
            QLabel::paintEvent(event);
            return;
        }
        QTextLayout layout(text(), font(), this);
        QTextOption option(alignment());
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        QList<QTextLine> lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width());
            lines << line;
        }
        // Baselines on whole pixels keep the glyphs sharp and a clear row between the lines.
        const QFontMetrics metrics = fontMetrics();
        int step = metrics.lineSpacing();
        if (lines.size() > 1) {
            // The last line's ink ends on the bottom row at the latest.
            const QTextLine& last = lines.last();
            const int lastBaseline =
                height() - 1 - metrics.tightBoundingRect(text().mid(last.textStart(), last.textLength())).bottom();
            step = qMin(step, (lastBaseline - metrics.ascent()) / int(lines.size() - 1));
        }
        for (int i = 0; i < lines.size(); ++i)
            lines[i].setPosition(QPointF(0, metrics.ascent() + i * step - lines[i].ascent()));
        layout.endLayout();
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        layout.draw(&painter, QPointF(0, 0));
    }
};

QLabel* createLabel(const QString& text, const QString& name, qreal pointSize, QWidget* parent)
{
    auto* label = new CaptionLabel(text, parent);
    label->setObjectName(name);
    label->setFont(Fonts::pGothic(pointSize));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Colors::LabelYellow);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

CardWindow::CardWindow(QMdiArea& area, RecordController& controller, TableSurface& table, QWidget* owner)
    : QMdiSubWindow(owner, Frame), m_area(area), m_controller(controller), m_table(table)
{
    setObjectName(QStringLiteral("frmCard"));
    //: the card window's title: the card on which a verb's forms are entered
    setWindowTitle(tr("活用形登録"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/card.xpm")));
    hide();

    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
        // Back from an icon, the card starts again at the infinitive.
        if ((before & Qt::WindowMinimized) && !(now & Qt::WindowMinimized))
            field(0)->setFocus(Qt::OtherFocusReason);
        if (now & Qt::WindowMaximized)
            QMetaObject::invokeMethod(this, &CardWindow::undoMaximize, Qt::QueuedConnection);
    });
}

QSize CardWindow::clientSize() const
{
    return Twips::toPixels(QRect(QPoint(0, 0), ClientTwips), Twips::dpi(this)).size();
}

void CardWindow::createFace()
{
    if (m_face)
        return;
    // Built at its first use: at the start with stored verbs the card is an icon, and its 53 fields were a tenth
    // of the start.
    auto* face = new CardFace;
    face->setObjectName(QStringLiteral("cardFace"));
    face->setFont(Fonts::mincho(9));
    QPalette palette = face->palette();
    palette.setColor(QPalette::Window, Colors::Green);
    face->setPalette(palette);
    face->setAutoFillBackground(true);
    face->setFixedSize(clientSize());
    createControls(face);
    face->firstField = m_verbo[0];
    m_face = face;
    for (int i = 0; i < VerbRecord::FieldCount; ++i)
        static_cast<CardField*>(m_verbo[size_t(i)])->showText(m_texts[size_t(i)]);
    m_texts = {};
    setWidget(face);
    if (isMinimized())
        face->hide();
}

void CardWindow::changeEvent(QEvent* event)
{
    // Out of the icon, by any way the area offers, the card has its face before the area lays it out; the area's
    // own passing states on the way into the icon are not that.
    const bool shown = event->type() == QEvent::WindowStateChange &&
                       !static_cast<QWindowStateChangeEvent*>(event)->isOverride() && !isMinimized();
    if (shown)
        createFace();
    QMdiSubWindow::changeEvent(event);
    // The area shows again only a face it hid itself, not one made while the card was an icon.
    if (shown && m_face->isHidden())
        m_face->show();
}

void CardWindow::createControls(QWidget* face)
{
    const qreal dpi = Twips::dpi(this);
    auto place = [dpi](QWidget* control, const QRect& twips) { control->setGeometry(Twips::toPixels(twips, dpi)); };

    // Drawn beneath the buttons and blind to the mouse, so it never covers them.
    auto* shape = new QFrame(face);
    shape->setObjectName(QStringLiteral("Shape1"));
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setLineWidth(1);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    place(shape, QRect(240, 120, 7095, 615));

    for (int i = 0; i < int(Buttons.size()); ++i) {
        const Control& control = Buttons[size_t(i)];
        auto* button = new CardButton(tr(control.text), face);
        button->setObjectName(QStringLiteral("cmdSelectCard_%1").arg(i));
        button->setFont(Fonts::pGothic(control.pointSize));
        button->setAccessibleName(tr(control.name));
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, palette.color(QPalette::Base));
        button->setPalette(palette);
        button->setAutoDefault(false);
        button->setFocusPolicy(i == Next ? Qt::StrongFocus : Qt::ClickFocus);
        place(button, control.twips);
        connect(button, &QPushButton::clicked, this, [this, i] { selectCard(i); });
        m_selectCard[size_t(i)] = button;
    }

    auto createField = [this, face, &place](int index, const QPoint& twips) {
        const bool infinitive = index == VerbRecord::index(VerbRecord::Field::Infinitive);
        // The empty infinitive's field tells, as it takes the keyboard, what its placeholder has no room for.
        std::function<void()> focused;
        if (infinitive)
            focused = [this] {
                if (m_verbo[0]->text().isEmpty())
                    emit hintShown(tr("不定法を入力して Ctrl+R で活用を入力"));
            };
        auto* field = new CardField(toolTipOf(index), std::move(focused), face);
        field->setObjectName(QStringLiteral("verbo_%1").arg(index));
        field->setAccessibleName(FieldHeadings::field(index));
        // An empty field says what goes in it.
        if (infinitive) {
            field->setPlaceholderText(tr("例: parlare"));
            connect(field, &QLineEdit::textEdited, this, &CardWindow::infinitiveEdited);
        } else if (index >= VerbRecord::PrincipalCount) {
            field->setPlaceholderText(
                FieldHeadings::person((index - VerbRecord::PrincipalCount) % VerbRecord::SlotCount));
        }
        place(field, QRect(twips, FieldTwips));
        auto* hear = new QAction(tr("読み上げる"), field);
        hear->setObjectName(QStringLiteral("hear_%1").arg(index));
        hear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space));
        hear->setShortcutContext(Qt::WidgetShortcut);
        field->addAction(hear);
        connect(hear, &QAction::triggered, this, [this, index] { emit hearRequested(index); });
        m_verbo[size_t(index)] = field;
    };

    const bool english = Language::shown() == Language::Choice::English;
    for (int k = 0; k < int(Principals.size()); ++k) {
        const Principal& principal = Principals[size_t(k)];
        QLabel* label = createLabel(FieldHeadings::cardLabel(k), QStringLiteral("Label%1").arg(k + 1), 9.75, face);
        place(label, english ? EnglishLabels[size_t(k)] : principal.labelTwips);
        // Captions wrap at the label's width: the two-line Label5 reads "ジェルン" over "デイオ".
        label->setWordWrap(true);
        createField(k, principal.fieldTwips);
    }

    for (int t = 0; t < VerbRecord::TenseCount; ++t) {
        const QPoint& twips = Tenses[size_t(t)];
        const bool small = t == 0 || (english && t == EnglishSmallHeading);
        QLabel* label =
            createLabel(FieldHeadings::tense(t), QStringLiteral("V_TITLE_%1").arg(t), small ? 9 : 9.75, face);
        if (english) {
            label->setWordWrap(true);
            place(label, QRect(twips - QPoint(0, EnglishHeadingRise), EnglishHeadingTwips));
        } else {
            place(label, QRect(twips, HeadingTwips));
        }
        for (int s = 0; s < VerbRecord::SlotCount; ++s)
            createField(VerbRecord::formField(t, s), twips + QPoint(0, 240 + 360 * s));
    }

    setTabOrder(m_selectCard[Next], m_verbo[0]);
    for (size_t i = 1; i < m_verbo.size(); ++i)
        setTabOrder(m_verbo[i - 1], m_verbo[i]);
}

QString CardWindow::fieldText(int index) const
{
    return m_face ? m_verbo[size_t(index)]->text() : m_texts[size_t(index)];
}

void CardWindow::setFieldText(int index, const QString& text)
{
    if (!m_face) {
        m_texts[size_t(index)] = text;
        return;
    }
    // A record shown again with the same text in the field is still a new reading of it.
    auto* field = static_cast<CardField*>(m_verbo[size_t(index)]);
    field->unmark();
    field->showText(text);
}

void CardWindow::markField(int index, const QString& expected)
{
    static_cast<CardField*>(field(index))->mark(expected);
}

void CardWindow::clearMarks()
{
    if (!m_face)
        return;
    for (QLineEdit* field : m_verbo)
        static_cast<CardField*>(field)->unmark();
}

QString CardWindow::focusNextMark()
{
    if (!m_face)
        return QString();
    int from = -1;
    for (int i = 0; i < VerbRecord::FieldCount; ++i) {
        if (m_verbo[size_t(i)]->hasFocus())
            from = i;
    }
    for (int step = 1; step <= VerbRecord::FieldCount; ++step) {
        auto* field = static_cast<CardField*>(m_verbo[size_t((from + step) % VerbRecord::FieldCount)]);
        if (field->isMarked()) {
            field->setFocus(Qt::ShortcutFocusReason);
            return field->expected();
        }
    }
    return QString();
}

QString CardWindow::toolTipOf(int index)
{
    // The auxiliary is neither filled nor checked.
    if (index == VerbRecord::index(VerbRecord::Field::Auxiliary))
        return FieldHeadings::description(index);
    return FieldHeadings::description(index) + QLatin1Char('\n') + tr("Ctrl+R: 空欄に活用を入力　Ctrl+K: 辞書と確認");
}

QLineEdit* CardWindow::field(int index)
{
    createFace();
    return m_verbo[size_t(index)];
}

QSize CardWindow::extentInArea() const
{
    // The frame's margins come from the area's style and are known only for a window inside it; before the card's
    // first use a stand-in of the same kind tells them.
    QMargins frame = contentsMargins();
    if (!mdiArea()) {
        QMdiSubWindow standIn(nullptr, Frame);
        m_area.addSubWindow(&standIn);
        frame = standIn.contentsMargins();
        m_area.removeSubWindow(&standIn);
    }
    const QRect client = Twips::toPixels(QRect(PlaceTwips, ClientTwips), Twips::dpi(this));
    return QSize(client.x() + client.width() + frame.right(), client.y() + client.height() + frame.bottom());
}

void CardWindow::loadAndShow(WindowState state)
{
    const bool first = !mdiArea();
    if (first) {
        m_area.addSubWindow(this);
        // The frame's margins are known only inside the area; the client area keeps its size.
        const QMargins frame = contentsMargins();
        setFixedSize(clientSize().grownBy(frame));
        move(Twips::toPixels(QRect(PlaceTwips, QSize()), Twips::dpi(this)).topLeft() -
             QPoint(frame.left(), frame.top()));
        emit placed();
        m_controller.loadCard();
    }
    if (state == WindowState::Minimized) {
        showMinimized();
        return;
    }
    const bool fromIcon = first || isMinimized();
    createFace();
    showNormal();
    undoMaximize();
    if (fromIcon)
        field(0)->setFocus(Qt::OtherFocusReason);
    if (first) {
        // Startup goes on to minimise the table, which takes the activation; the card shown normal wants the keys.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isMinimized()) {
                    mdiArea()->setActiveSubWindow(this);
                    field(0)->setFocus(Qt::OtherFocusReason);
                }
            },
            Qt::QueuedConnection);
    }
}

// The area maximises whatever it activates after a maximised window; the card has no such state.
void CardWindow::undoMaximize()
{
    if (!isMaximized())
        return;
    // Going back hides the window for a moment, which would push the focus on to the next field.
    const QPointer<QWidget> focus = isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : nullptr;
    showNormal();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void CardWindow::activate()
{
    loadAndShow(WindowState::Normal);
    raise();
    m_area.setActiveSubWindow(this);
    if (!isAncestorOf(QApplication::focusWidget()))
        field(0)->setFocus(Qt::OtherFocusReason);
}

void CardWindow::selectCard(int index)
{
    RecordController& c = m_controller;
    bool done = true;
    switch (index) {
    case First:
        done = c.moveCard(RecordController::Move::First);
        break;
    case Previous:
        done = c.moveCard(RecordController::Move::Previous);
        break;
    case Next:
        done = c.moveCard(RecordController::Move::Next);
        break;
    case Last:
        done = c.moveCard(RecordController::Move::Last);
        break;
    case Undo:
        c.UndoCard();
        break;
    case Close:
        done = c.closeCard();
        break;
    }
    // A command that stopped (a failed save or read, No to a new record) leaves the keyboard where it was.
    if (done)
        focusFirstField();
}

void CardWindow::focusFirstField()
{
    if (!isMinimized()) {
        field(0)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Keys must not reach the hidden fields: the table just restored takes them, and the card,
    // once restored, starts at verbo(0).
    if (!m_table.takeKeyboard() && isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

void CardWindow::closeEvent(QCloseEvent* event)
{
    // The card lives as long as the program: closing it does what "閉じる" does.
    event->ignore();
    selectCard(Close);
}
