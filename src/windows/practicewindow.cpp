// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicewindow.h"

#include "cardsurface.h"
#include "cardwindow.h"
#include "fonts.h"
#include "icons.h"
#include "lexiconreference.h"
#include "messageboxes.h"
#include "minimalpairplan.h"
#include "practice.h"
#include "practicetexts.h"
#include "recordcontroller.h"
#include "sharedlexicon.h"
#include "speaker.h"
#include "twips.h"
#include "verbcollection.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The size the window first takes, in twips of 1/1440 inch: at 96 dpi it is 560 by 440 pixels.
// open() lets the size hint enlarge it and the child area cut it down, and createStartPage()
// measures its columns of compound tenses against the same width.
constexpr int WidthTwips = 8400;
constexpr int HeightTwips = 6600;

// The marks of the judging, each with its colour; the card's form has a colour of its own.
const QString RightColour = QStringLiteral("#1a7f37");
const QString AccentColour = QStringLiteral("#a05a00");
const QString WrongColour = QStringLiteral("#c62828");
const QString FormColour = QStringLiteral("#0b4fa8");

// Italian's accented letters, the graves and the one acute (perché), as the buttons show them.
constexpr std::array<char16_t, PracticeWindow::AccentCount> Accents = {u'à', u'è', u'é', u'ì', u'ò', u'ù'};
// The reviews told at a sitting's end: tomorrow's, and those of the coming week.
constexpr int WeekDays = 7;

// The verdict labels show rich text, so a form is escaped before it goes between the tags; a "<"
// or "&" in it stays a character. Both arguments go into one arg() call, so a percent sign with a
// digit in the text is not taken for a place to fill.
QString coloured(const QString& text, const QString& colour)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour, text.toHtmlEscaped());
}

} // namespace

// Builds the three pages at once and connects what can reach them from outside, but leaves the
// window hidden and out of the child area: open() adds it there at the first use. The settings
// stay unread until then, because the practice record need not be open yet.
PracticeWindow::PracticeWindow(QMdiArea& area, RecordController& controller, VerbCollection& records,
                               MessageBoxes& messages, Practice& practice, SharedLexicon& lexicon, Speaker& speech,
                               CardWindow& card, QWidget* owner)
    : QMdiSubWindow(owner), m_area(area), m_controller(controller), m_records(records), m_messages(messages),
      m_practice(practice), m_lexicon(lexicon), m_speech(speech), m_card(card), m_aside(area),
      m_pages(new QStackedWidget)
{
    setObjectName(QStringLiteral("frmPractice"));
    hide();
    setWindowTitle(tr("活用の練習"));
    // The session hears of the change first, while the arguments are worked out, and says whether
    // the question on show is gone; without a session the answer is false. The last argument is
    // how the numbers of the later records move: -1 for a removal, 1 for a restoring, 0 for a
    // change in place.
    connect(&m_records, &VerbCollection::removed, this,
            [this](int number) { followCards(m_session && m_session->recordRemoved(number), number, -1); });
    connect(&m_records, &VerbCollection::restored, this,
            [this](int number) { followCards(m_session && m_session->recordRestored(number), number, 1); });
    const auto changed = [this](int number) { followCards(m_session && m_session->recordChanged(number), number, 0); };
    connect(&m_records, &VerbCollection::saved, this, changed);
    connect(&m_records, &VerbCollection::overwritten, this, changed);
    setWindowIcon(Icons::emblem());
    // The start page's choices can be taller than a small child area: they scroll there, its buttons with them.
    auto* start = new QScrollArea;
    start->setObjectName(QStringLiteral("scrStart"));
    start->setFrameShape(QFrame::NoFrame);
    start->setWidgetResizable(true);
    start->setWidget(createStartPage());
    // Only up and down: the page is always as wide as its widest row.
    start->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal scroll bar off, anything wider than the view could not be reached. The
    // minimum width therefore counts the vertical bar too, which takes its room from the page once
    // the page is too tall.
    start->setMinimumWidth(start->widget()->minimumSizeHint().width() + start->verticalScrollBar()->sizeHint().width());
    // page() casts the stack's index to Page, and setCurrentIndex() is given the same values, so
    // the order of these three calls has to match the order of the enumeration.
    m_pages->addWidget(start);
    m_pages->addWidget(createQuestionPage());
    m_pages->addWidget(createFinishedPage());
    setWidget(m_pages);
    // The reason is kept, since showQuestion() clears the notice's ground anew and must be able to
    // tell it again. The queue is emptied because the next answer in it is said only when the one
    // before has been played.
    connect(&m_speech, &Speaker::unavailable, this, [this](const QString& reason) {
        m_unavailable = reason;
        m_toSay.clear();
        showSpeechNotice();
    });
    // This is what makes the queue of missed answers run: check() says the first, and each form
    // played to its end calls for the next. A form the learner asked for ends here too, so
    // sayNextAnswer() has to bear being called at any time.
    connect(&m_speech, &Speaker::played, this, &PracticeWindow::sayNextAnswer);
}

PracticeWindow::~PracticeWindow() = default;

QWidget* PracticeWindow::createStartPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_due = new QLabel;
    m_due->setObjectName(QStringLiteral("lblDue"));
    m_due->setFont(Fonts::pGothic(12));
    layout->addWidget(m_due);
    // What one of those counts is, so that ten new ones are not taken for ten forms.
    m_dueForms = new QLabel(tr("1 件は 1 つの動詞の 1 つの時制（6 形、命令法は 5 形）か基本形（4 形）です。"));
    m_dueForms->setObjectName(QStringLiteral("lblDueForms"));
    m_dueForms->setWordWrap(true);
    layout->addWidget(m_dueForms);

    auto* verbs = new QGroupBox(tr("練習する動詞"));
    auto* verbLayout = new QVBoxLayout(verbs);
    m_every = new QRadioButton(tr("すべての動詞(&A)"));
    m_every->setObjectName(QStringLiteral("optEvery"));
    m_every->setChecked(true);
    m_onCard = new QRadioButton;
    m_onCard->setObjectName(QStringLiteral("optCard"));
    verbLayout->addWidget(m_every);
    verbLayout->addWidget(m_onCard);
    layout->addWidget(verbs);

    auto* groups = new QGroupBox(tr("練習する活用"));
    auto* groupLayout = new QGridLayout(groups);
    // Filled downwards in columns of five: group 4 ends the first column, and group 5 stands at
    // row 0 of the second.
    for (int g = 0; g < PracticeGroup::StoredCount; ++g) {
        // Alt and the group's number, 1 to 9, turns it on or off.
        auto* box = new QCheckBox(tr("%1(&%2)").arg(PracticeTexts::heading(g)).arg(g + 1));
        box->setObjectName(QStringLiteral("chkGroup_%1").arg(g));
        // Checked before the signal is connected. The other way round, showOverview() would run
        // here and use widgets that are made only further down in this method.
        box->setChecked(true);
        groupLayout->addWidget(box, g % 5, g / 5);
        m_groups[size_t(g)] = box;
        connect(box, &QCheckBox::toggled, this, &PracticeWindow::showOverview);
    }
    layout->addWidget(groups);
    // Off until the learner asks for them, and kept in the practice record.
    auto* compound = new QGroupBox(tr("練習する複合時制"));
    auto* compoundLayout = new QGridLayout(compound);
    // The widest name decides the number of columns, with 240 twips added to each box for spacing.
    // At 96 dpi that is 16 pixels against a window of 560: a widest box of 120 gives 4 × 136 = 544
    // and four columns, one of 130 gives 584 and two.
    int widest = 0;
    for (int g = PracticeGroup::StoredCount; g < PracticeGroup::Count; ++g) {
        auto* box = new QCheckBox(PracticeTexts::heading(g));
        box->setObjectName(QStringLiteral("chkGroup_%1").arg(g));
        widest = std::max(widest, box->sizeHint().width());
        m_groups[size_t(g)] = box;
        connect(box, &QCheckBox::toggled, this, &PracticeWindow::saveCompoundGroups);
    }
    // Two rows where the names are short enough (Japanese), so that the page keeps its height; else four.
    const int columns =
        4 * (widest + Twips::toPixels(240, Twips::dpi(this))) <= Twips::toPixels(WidthTwips, Twips::dpi(this)) ? 4 : 2;
    // Filled along the rows, unlike the groups above: with four columns the sixth box (k = 5)
    // comes to row 1, column 1, with two columns to row 2, column 1.
    for (int k = 0; k < PracticeGroup::Count - PracticeGroup::StoredCount; ++k)
        compoundLayout->addWidget(m_groups[size_t(PracticeGroup::StoredCount + k)], k / columns, k % columns);
    layout->addWidget(compound);
    connect(m_every, &QRadioButton::toggled, this, &PracticeWindow::showOverview);

    // Kept in the practice record.
    auto* settings = new QFormLayout;
    m_newPerDay = new QSpinBox;
    m_newPerDay->setObjectName(QStringLiteral("spnNewPerDay"));
    m_newPerDay->setRange(0, 100);
    m_retention = new QSpinBox;
    m_retention->setObjectName(QStringLiteral("spnRetention"));
    m_retention->setRange(70, 97);
    m_retention->setSuffix(QStringLiteral(" %"));
    m_maximumInterval = new QSpinBox;
    m_maximumInterval->setObjectName(QStringLiteral("spnMaximumInterval"));
    m_maximumInterval->setRange(1, FsrsScheduler::MaximumInterval);
    //: after the number of days in a spin box
    m_maximumInterval->setSuffix(tr(" 日"));
    settings->addRow(tr("1 日の新しい活用(&W)"), m_newPerDay);
    settings->addRow(tr("復習のときに思い出せる見込み(&R)"), m_retention);
    settings->addRow(tr("復習の間隔の上限(&M)"), m_maximumInterval);
    layout->addLayout(settings);

    // A change of one value writes all three through saveSettings() and counts the overview again.
    // open() blocks these signals while it fills the boxes, so that reading the settings does not
    // write them back.
    connect(m_newPerDay, &QSpinBox::valueChanged, this, &PracticeWindow::saveSettings);
    connect(m_retention, &QSpinBox::valueChanged, this, &PracticeWindow::saveSettings);
    connect(m_maximumInterval, &QSpinBox::valueChanged, this, &PracticeWindow::saveSettings);

    // Hearing: the dictation's memory is its own, and the answers can be said at the check.
    m_listening = new QCheckBox(tr("聞き取り: 読み上げる形を聞いて書く(&H)"));
    m_listening->setObjectName(QStringLiteral("chkListening"));
    m_listeningNote = new QLabel;
    m_listeningNote->setObjectName(QStringLiteral("lblListeningNote"));
    m_listeningNote->setWordWrap(true);
    m_readAnswers = new QCheckBox(tr("答え合わせで読み上げる(&O)"));
    m_readAnswers->setObjectName(QStringLiteral("chkReadAnswers"));
    m_readAnswers->setToolTip(tr("確認のあと、違っていた答えの正しい形を読み上げます"));
    layout->addWidget(m_listening);
    layout->addWidget(m_listeningNote);
    layout->addWidget(m_readAnswers);
    connect(m_listening, &QCheckBox::toggled, this, &PracticeWindow::showOverview);

    m_start = new QPushButton(tr("始める(&S)"));
    m_start->setObjectName(QStringLiteral("cmdStart"));
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, &PracticeWindow::start);
    layout->addStretch(1);
    layout->addWidget(m_start, 0, Qt::AlignRight);
    return page;
}

// The page is built once with MostFields rows, and showQuestion() fills it for each question and
// hides the labels, fields and marks it has no use for. The arrays share one index: row i holds
// the label, answer, verdict, grade, note and buttons of the question's item i.
QWidget* PracticeWindow::createQuestionPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    m_verb = new QLabel;
    m_verb->setObjectName(QStringLiteral("lblVerb"));
    m_verb->setFont(Fonts::mincho(18));
    // The verb and its meaning are texts of the learner's cards, so they are set as plain text;
    // with the label's automatic format, something that looks like markup would be drawn as
    // markup.
    m_verb->setTextFormat(Qt::PlainText);
    m_meaning = new QLabel;
    m_meaning->setObjectName(QStringLiteral("lblMeaning"));
    m_meaning->setTextFormat(Qt::PlainText);
    m_progress = new QLabel;
    m_progress->setObjectName(QStringLiteral("lblProgress"));
    top->addWidget(m_verb);
    top->addWidget(m_meaning, 1);
    top->addWidget(m_progress);
    layout->addLayout(top);
    m_heading = new QLabel;
    m_heading->setObjectName(QStringLiteral("lblHeading"));
    m_heading->setFont(Fonts::pGothic(11));
    layout->addWidget(m_heading);
    m_speechNotice = new QLabel;
    m_speechNotice->setObjectName(QStringLiteral("lblSpeechNotice"));
    m_speechNotice->setWordWrap(true);
    m_speechNotice->setTextFormat(Qt::PlainText);
    m_speechNotice->hide();
    layout->addWidget(m_speechNotice);

    auto* grid = new QGridLayout;
    for (int i = 0; i < MostFields; ++i) {
        m_labels[size_t(i)] = new QLabel;
        m_answers[size_t(i)] = new QLineEdit;
        m_answers[size_t(i)]->setObjectName(QStringLiteral("txtAnswer_%1").arg(i));
        m_answers[size_t(i)]->setFont(Fonts::mincho(12));
        // Enter, Space and the coming of the keyboard are handled in eventFilter(), which finds
        // the row by looking the field up in m_answers.
        m_answers[size_t(i)]->installEventFilter(this);
        m_labels[size_t(i)]->setBuddy(m_answers[size_t(i)]);
        m_verdicts[size_t(i)] = new QLabel;
        m_verdicts[size_t(i)]->setObjectName(QStringLiteral("lblVerdict_%1").arg(i));
        m_verdicts[size_t(i)]->setTextFormat(Qt::RichText);
        m_verdicts[size_t(i)]->setFont(Fonts::mincho(12));
        m_grades[size_t(i)] = new QLabel;
        m_grades[size_t(i)]->setObjectName(QStringLiteral("lblGrade_%1").arg(i));
        m_notes[size_t(i)] = new QLabel;
        m_notes[size_t(i)]->setObjectName(QStringLiteral("lblNote_%1").arg(i));
        m_notes[size_t(i)]->setTextFormat(Qt::PlainText);
        m_notes[size_t(i)]->setWordWrap(true);
        m_openCard[size_t(i)] = new QPushButton(tr("カードを開く"));
        m_openCard[size_t(i)]->setObjectName(QStringLiteral("cmdOpenCard_%1").arg(i));
        m_openCard[size_t(i)]->setAutoDefault(false);
        connect(m_openCard[size_t(i)], &QPushButton::clicked, this, [this, i] { openCardAt(i); });
        auto* hearButton = new QToolButton;
        hearButton->setObjectName(QStringLiteral("cmdHear_%1").arg(i));
        //: a button that says a form aloud
        hearButton->setText(tr("聞く"));
        hearButton->setFocusPolicy(Qt::NoFocus);
        hearButton->hide();
        connect(hearButton, &QToolButton::clicked, this, [this, i] { hear(i); });
        m_hear[size_t(i)] = hearButton;
        grid->addWidget(m_labels[size_t(i)], i, 0);
        grid->addWidget(m_answers[size_t(i)], i, 1);
        // The form heard beside its mark.
        auto* judged = new QHBoxLayout;
        judged->addWidget(m_verdicts[size_t(i)]);
        judged->addWidget(m_hear[size_t(i)]);
        grid->addLayout(judged, i, 2);
        grid->addWidget(m_grades[size_t(i)], i, 3);
        grid->addWidget(m_notes[size_t(i)], i, 4);
        grid->addWidget(m_openCard[size_t(i)], i, 5);
    }
    grid->setColumnStretch(4, 1);
    // Anki's keys for its four grades; a field the learner types in takes the digits first.
    for (const FsrsScheduler::Grade grade : {FsrsScheduler::Grade::Again, FsrsScheduler::Grade::Hard,
                                             FsrsScheduler::Grade::Good, FsrsScheduler::Grade::Easy}) {
        // The key is the digit equal to the grade's own number, so the values of the enumeration
        // matter here. The shortcut belongs to the page and works only while the keyboard is
        // somewhere within it; regrade() ignores it before the check.
        auto* key =
            new QShortcut(QKeySequence(Qt::Key_0 + int(grade)), page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, grade] { regrade(grade); });
    }
    layout->addLayout(grid);

    // Under the fields, in the column of the answers. A click on a button would hand the keyboard up to the window,
    // which gives it to its first field: the row takes it, and the letter goes where the learner was typing.
    auto* accentRow = new QWidget;
    accentRow->setObjectName(QStringLiteral("accents"));
    accentRow->setFocusPolicy(Qt::ClickFocus);
    auto* accents = new QHBoxLayout(accentRow);
    accents->setContentsMargins(0, 0, 0, 0);
    accents->setSpacing(2);
    for (int a = 0; a < AccentCount; ++a) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("cmdAccent_%1").arg(a));
        button->setText(QString(QChar(Accents[size_t(a)])));
        button->setFont(Fonts::mincho(12));
        // The keyboard stays in the answer field.
        button->setFocusPolicy(Qt::NoFocus);
        //: %1: an accented letter, %2: its number, for the keys Alt+1 to Alt+6
        button->setToolTip(tr("%1 を入力（Alt+%2、Shift で大文字）").arg(button->text()).arg(a + 1));
        button->setAccessibleName(button->toolTip());
        // A click carries no key of its own, so Shift is read from the keyboard at that moment.
        // The shortcuts below bind Alt and Alt+Shift separately and pass the capital as a fixed
        // value.
        connect(button, &QToolButton::clicked, this,
                [this, a] { typeAccent(a, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
        accents->addWidget(button);
        m_accents[size_t(a)] = button;
        for (const bool capital : {false, true}) {
            const QKeyCombination keys(Qt::AltModifier | (capital ? Qt::ShiftModifier : Qt::NoModifier),
                                       Qt::Key(Qt::Key_1 + a));
            auto* shortcut = new QShortcut(QKeySequence(keys), page);
            // The start page's group boxes answer to Alt and a digit as well. Limited to the
            // question page and its children, these shortcuts do not compete with them.
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, a, capital] { typeAccent(a, capital); });
        }
    }
    accents->addStretch(1);
    // The row number is taken after the fields are in the grid, so the accents come below the last
    // of them; they span columns 1 to 4, from the answers to the notes.
    grid->addWidget(accentRow, grid->rowCount(), 1, 1, 4);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    m_hearAgain = new QPushButton(tr("もう一度聞く(&P)"));
    m_hearAgain->setObjectName(QStringLiteral("cmdHearAgain"));
    m_hearAgain->setToolTip(tr("書いている形をもう一度読み上げます（空の欄で Space）"));
    m_hearAgain->setAutoDefault(false);
    // The keyboard stays in the answer field.
    m_hearAgain->setFocusPolicy(Qt::NoFocus);
    connect(m_hearAgain, &QPushButton::clicked, this, &PracticeWindow::hearAgain);
    buttons->addWidget(m_hearAgain);
    m_check = new QPushButton(tr("確認(&C)"));
    m_check->setObjectName(QStringLiteral("cmdCheck"));
    m_next = new QPushButton(tr("次へ(&N)"));
    m_next->setObjectName(QStringLiteral("cmdNext"));
    connect(m_check, &QPushButton::clicked, this, &PracticeWindow::check);
    connect(m_next, &QPushButton::clicked, this, &PracticeWindow::goOn);
    buttons->addStretch(1);
    buttons->addWidget(m_check);
    buttons->addWidget(m_next);
    layout->addLayout(buttons);
    return page;
}

QWidget* PracticeWindow::createFinishedPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_summary = new QLabel;
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setFont(Fonts::pGothic(12));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    m_record = new QPushButton(tr("練習の記録(&S)"));
    m_record->setObjectName(QStringLiteral("cmdRecord"));
    connect(m_record, &QPushButton::clicked, this, &PracticeWindow::recordWanted);
    m_close = new QPushButton(tr("閉じる(&X)"));
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addStretch(1);
    buttons->addWidget(m_record);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    return page;
}

PracticeWindow::Page PracticeWindow::page() const
{
    return Page(m_pages->currentIndex());
}

// Serves the first use and every return. A sitting under way is left as it was, and only the
// keyboard is put back; in the other cases the settings are read afresh and the start page is
// shown. If the practice record cannot be opened, nothing changes.
void PracticeWindow::open()
{
    if (!m_practice.ensureOpen())
        return;
    m_lexicon.prepare();
    if (!mdiArea()) {
        m_area.addSubWindow(this);
        const qreal dpi = Twips::dpi(this);
        // Within the child area where it can be, so that its buttons show.
        const QSize wanted =
            QSize(Twips::toPixels(WidthTwips, dpi), Twips::toPixels(HeightTwips, dpi)).expandedTo(sizeHint());
        // The order decides who wins: the wanted size is first cut to the child area, then raised
        // to the minimum size. In a very small area the window is thus larger than the room rather
        // than smaller than its contents.
        resize(wanted.boundedTo(m_area.viewport()->size()).expandedTo(minimumSizeHint()));
        move(0, 0);
        emit placed();
    }
    // Closing a sub-window closes the widget it holds as well: both come back, on the page they were left at.
    widget()->show();
    showNormal();
    raise();
    m_area.setActiveSubWindow(this);
    // Each box is filled with its signals blocked. Otherwise setting the first value would call
    // saveSettings(), which would write the two values not yet filled in over the stored ones. The
    // same holds for the compound boxes, where saveCompoundGroups() would store a half-filled
    // choice.
    if (page() != Page::Question || !m_session) {
        const QSignalBlocker newBlocker(m_newPerDay);
        const QSignalBlocker retentionBlocker(m_retention);
        const QSignalBlocker intervalBlocker(m_maximumInterval);
        m_newPerDay->setValue(m_practice.store().newPerDay());
        // The record keeps the share as a fraction and the box shows whole percents: 0.9 becomes
        // 90. Rounding is needed because the product can fall just below the whole number, and a
        // plain cast would then lose one percent.
        m_retention->setValue(qRound(m_practice.store().retention() * 100));
        m_maximumInterval->setValue(m_practice.store().maximumInterval());
        const quint32 compound = m_practice.store().compoundGroups();
        for (int g = PracticeGroup::StoredCount; g < PracticeGroup::Count; ++g) {
            const QSignalBlocker blocker(m_groups[size_t(g)]);
            m_groups[size_t(g)]->setChecked(compound & (1u << g));
        }
        showOverview();
    } else if (m_checked) {
        m_next->setFocus(Qt::OtherFocusReason);
    } else {
        // closeEvent() brought the other windows back when the window was closed, so a question
        // still being answered sets them aside again. After the check this is not done, and the
        // keyboard goes to the button for the next question instead.
        m_aside.setAside(*this);
        (m_typing ? m_typing : m_answers[0])->setFocus(Qt::OtherFocusReason);
    }
}

// Reads the start page into a scope: record 0 means no single verb, and groups has one bit for
// each checked box. With only groups 0 and 2 checked it is 1 + 4 = 5. The compound tenses use the
// higher bits, from StoredCount on.
PracticeSession::Scope PracticeWindow::scope() const
{
    PracticeSession::Scope scope;
    scope.record = m_onCard->isChecked() ? m_controller.currentRecord() : 0;
    scope.groups = 0;
    for (int g = 0; g < PracticeGroup::Count; ++g) {
        if (m_groups[size_t(g)]->isChecked())
            scope.groups |= 1u << g;
    }
    return scope;
}

void PracticeWindow::saveSettings()
{
    PracticeStore& store = m_practice.store();
    // The three writes are chained, so the first that fails stops the rest, and the message is the
    // one of that failure. The percent is turned back into the fraction open() reads, 90 into 0.9.
    const bool saved = store.setNewPerDay(m_newPerDay->value()) && store.setRetention(m_retention->value() / 100.0) &&
                       store.setMaximumInterval(m_maximumInterval->value());
    if (!saved)
        m_messages.inform(store.errorString());
    showOverview();
}

void PracticeWindow::saveCompoundGroups()
{
    // The mask handed over is the whole choice, with the bits of the simple groups in it; open()
    // looks only at the bits from StoredCount on when it reads the choice back.
    if (!m_practice.store().setCompoundGroups(scope().groups))
        m_messages.inform(m_practice.store().errorString());
    showOverview();
}

// Brings the start page up to date and to the front: the card's verb, whether there is a voice,
// and the counts for the present choice. As it also changes the page, it must not be called while
// a question waits for its answer. Most of the start page's controls lead here when they change.
void PracticeWindow::showOverview()
{
    const int current = m_controller.currentRecord();
    const bool stored = m_records.isStored(current);
    VerbRecord record;
    const QString infinitive =
        stored && m_records.readRecord(current, record) ? record.Infinitive.trimmed() : QString();
    m_onCard->setText(infinitive.isEmpty() ? tr("カードの動詞(&D)") : tr("カードの動詞（%1）(&D)").arg(infinitive));
    // Without a stored record there is no verb to practise. If that choice was on, turning on the
    // other one emits toggled and runs this method once more from within; the inner run finds the
    // card's choice off, so it goes no deeper.
    m_onCard->setEnabled(stored);
    if (!stored && m_onCard->isChecked())
        m_every->setChecked(true);

    // Without the Italian voice there is nothing to hear; without an output now, one may come before the start.
    const bool voice = m_speech.engine().isReady();
    m_listening->setEnabled(voice);
    m_readAnswers->setEnabled(voice);
    // Unchecking the box also runs this method from within when it was checked. The count below
    // then comes out for the typed recall in both runs, since the box is already off when it is
    // read.
    if (!voice)
        m_listening->setChecked(false);
    const QString note = !voice                  ? m_speech.engine().errorString()
                         : !Speaker::hasOutput() ? tr("音声の出力先がないため、今は読み上げが聞こえません。")
                                                 : QString();
    m_listeningNote->setText(note);
    m_listeningNote->setVisible(!note.isEmpty());

    // A session made only to count: it is not started and ends with this method, so the overview
    // leaves m_session alone. It takes the drill the learner has chosen, because each drill has
    // its own reviews.
    PracticeSession session(m_practice.store(), m_practice.cards(), drill(m_listening->isChecked()));
    PracticeSession::Overview overview;
    if (!session.overview(m_practice.today(), scope(), &overview)) {
        m_due->setText(session.errorString());
        m_start->setEnabled(false);
    } else {
        m_due->setText(tr("復習 %1 件・新しい活用 %2 件").arg(overview.reviews).arg(overview.fresh));
        // With nothing due and nothing new the sitting would have no question, so it cannot be
        // started. After a failed count the button is off too, and the label tells the error in
        // place of the numbers.
        m_start->setEnabled(overview.reviews + overview.fresh > 0);
    }
    m_pages->setCurrentIndex(int(Page::Start));
    m_start->setFocus(Qt::OtherFocusReason);
}

const Drill& PracticeWindow::drill(bool dictation)
{
    return dictation ? Drills::dictation() : Drills::typedRecall();
}

// Starts a sitting from the choices on the start page. Answers of an earlier session that could
// not be written are handed to the practice first, as emplace() destroys that session. The
// counters belong to the sitting and are told at its end by showFinished().
void PracticeWindow::start()
{
    m_dictation = m_listening->isChecked();
    m_pair = false;
    handOverAnswers();
    m_session.emplace(m_practice.store(), m_practice.cards(), drill(m_dictation));
    m_asked = 0;
    m_repeats = 0;
    m_firstForms = 0;
    m_firstRight = 0;
    if (!m_session->start(m_practice.today(), scope())) {
        showFailure();
        return;
    }
    showQuestion();
}

void PracticeWindow::practiseConfusion(int first, int second)
{
    // open() comes first because it opens the record and puts the window into the child area. It
    // returns nothing, so the two tests after it find out whether it succeeded.
    open();
    if (!mdiArea() || !m_practice.isOpen())
        return;
    // Planned first, so that a sitting under way stays when there is nothing to drill.
    const MinimalPairDrill pair(first, second);
    MinimalPairPlan plan(m_practice.store(), m_practice.cards(), pair);
    QList<PracticeGroup> reviews;
    QList<PracticeGroup> fresh;
    if (!plan.plan(m_practice.today(), *QRandomGenerator::global(), &reviews, &fresh)) {
        m_messages.inform(plan.errorString());
        return;
    }
    // Two cases end here without a sitting: no verb has different forms at the two places, or
    // there are such verbs but nothing is left for today. The running sitting has not been touched
    // at this point.
    if (reviews.isEmpty() && fresh.isEmpty()) {
        //: %1 and %2: the two places of a confusion, as in "直説法（未来） noi"
        m_messages.inform(plan.verbs() == 0 ? tr("%1 と%2の形が違う動詞がありません。")
                                                  .arg(PracticeTexts::place(first), PracticeTexts::place(second))
                                            : tr("%1 と%2の今日の練習はもうありません。")
                                                  .arg(PracticeTexts::place(first), PracticeTexts::place(second)));
        return;
    }
    handOverAnswers();
    // The session holds the drill: it goes first.
    m_session.reset();
    // The session keeps to this object for as long as it lives, and showFinished() needs it once
    // more for the counts, so it is a member and not the local variable. The plan above is made
    // with the local one, while the old drill may still be in use.
    m_pairDrill.emplace(pair);
    m_dictation = false;
    m_pair = true;
    m_session.emplace(m_practice.store(), m_practice.cards(), *m_pairDrill);
    m_asked = 0;
    m_repeats = 0;
    m_firstForms = 0;
    m_firstRight = 0;
    m_session->start(m_practice.today(), reviews, fresh);
    showQuestion();
}

// The one way out when a sitting cannot start or go on: the message is told, the windows set aside
// come back and the start page is shown. The session is kept, so its unwritten answers can still
// be handed over at the next start.
void PracticeWindow::showFailure()
{
    const QString message = m_session ? m_session->errorString() : m_practice.store().errorString();
    m_messages.inform(message);
    m_aside.restore(*this);
    showOverview();
}

// Reads the session's present question and sets the page for it, or passes on to the finished page
// or to showFailure(). Also called when the card behind a question has changed, so everything left
// from the last question is cleared: texts, marks, the queue of answers to say and the form last
// heard.
void PracticeWindow::showQuestion()
{
    if (!m_session->question(&m_question)) {
        showFailure();
        return;
    }
    if (m_session->isFinished()) {
        showFinished();
        return;
    }
    m_verb->setText(m_question.infinitive);
    m_meaning->setText(m_question.meaning);
    m_meaning->setVisible(!m_question.meaning.isEmpty());
    m_heading->setText(m_question.heading);
    const int left = m_session->reviewsLeft() + m_session->freshLeft() + m_session->repeatsLeft();
    //: %1: the questions left in this sitting; this one is asked again
    const QString again = tr("もう一度・残り %1");
    //: %1: the questions left in this sitting
    const QString rest = tr("残り %1");
    m_progress->setText((m_question.repeat ? again : rest).arg(left));
    for (int i = 0; i < MostFields; ++i) {
        const bool used = i < m_question.items.size();
        m_labels[size_t(i)]->setVisible(used);
        m_answers[size_t(i)]->setVisible(used);
        m_verdicts[size_t(i)]->setVisible(used);
        m_notes[size_t(i)]->setVisible(used);
        m_openCard[size_t(i)]->hide();
        m_hear[size_t(i)]->hide();
        m_answers[size_t(i)]->clear();
        m_answers[size_t(i)]->setReadOnly(false);
        m_verdicts[size_t(i)]->clear();
        m_grades[size_t(i)]->clear();
        m_notes[size_t(i)]->clear();
        // A form not asked is the table's context: shown, greyed and passed over.
        const bool context = used && !m_question.asked[i];
        // Enabled again for each question, because the same field may have been context in the one
        // before. A disabled field takes no keyboard, so Tab passes over it as nextAsked() does
        // for Enter.
        m_answers[size_t(i)]->setEnabled(!context);
        if (context)
            m_answers[size_t(i)]->setText(m_question.forms[i]);
        if (used) {
            m_labels[size_t(i)]->setText(m_question.labels[i]);
            m_answers[size_t(i)]->setAccessibleName(m_question.heading + QLatin1Char(' ') + m_question.labels[i]);
        }
    }
    // These are reset before the field gets the keyboard below. In a dictation that focus makes
    // eventFilter() say the first form, and hear() looks at the page, the question and m_checked
    // to decide whether it may.
    m_checked = false;
    m_toSay.clear();
    m_lastHeard = -1;
    m_hearAgain->setVisible(m_dictation);
    showSpeechNotice();
    m_check->setEnabled(true);
    m_check->setDefault(true);
    m_next->setEnabled(false);
    m_pages->setCurrentIndex(int(Page::Question));
    m_aside.setAside(*this);
    m_typing = m_answers[size_t(nextAsked(-1))];
    m_typing->setFocus(Qt::OtherFocusReason);
    // The time to answer runs from here, with the page ready, to the check; a question shown again
    // after a change starts from zero.
    m_shown.start();
}

// Judges the typed answers through the session, marks each row, counts the sitting and turns the
// page from typing to going on. It can be called by the button, by Enter in the last asked field
// and by the lexicon becoming ready; the test of m_checked keeps one question from being judged
// twice.
void PracticeWindow::check()
{
    if (m_checked || !m_session || m_session->isFinished())
        return;
    // The judge asks the lexicon too: while its table is made the window waits for it on the event loop.
    if (!m_lexicon.isReady()) {
        // The whole method runs again once the table is ready. The tests at the top are then made
        // anew, so a question checked or a sitting ended in the meantime is left alone.
        m_lexicon.whenReady(this, [this] { check(); });
        return;
    }
    // A delete whose renumbering could not be written is completed first, so that the answer can be.
    m_practice.ensureOpen();
    // One text for each item, context included, so that an index means the same in typed, the
    // items, the asked flags and the judgements. Leaving the forms not asked out would shift the
    // later answers.
    QStringList typed;
    for (int i = 0; i < m_question.items.size(); ++i)
        typed << m_answers[size_t(i)]->text();
    const FormJudge::Reference reference =
        m_lexicon.isAvailable() ? LexiconReference::of(m_lexicon, m_question.infinitive) : FormJudge::Reference{};
    // The status bar counts the typed recall's reviews.
    const bool review = !m_question.fresh && !m_question.repeat && !m_dictation && !m_pair;
    // The time is passed in seconds: 4500 ms become 4.5. A false result does not stop the method:
    // the judgements are shown all the same, and the failure is told at the end, when the page is
    // in order.
    const bool written =
        m_session->check(typed, double(m_shown.elapsed()) / 1000, m_practice.now(), reference, &m_judgements);
    // The card no longer matches the question, so there is nothing to mark or count: the learner
    // is told and the question is read again.
    if (m_session->cardChanged()) {
        m_messages.inform(m_session->errorString());
        showQuestion();
        return;
    }
    for (int i = 0; i < m_judgements.size(); ++i) {
        if (!m_question.asked[i])
            continue;
        const FormJudge::Judgement& j = m_judgements[i];
        QString verdict;
        switch (j.verdict) {
        case FormJudge::Verdict::Right:
            verdict = coloured(QStringLiteral("○"), RightColour);
            break;
        case FormJudge::Verdict::Accent:
            verdict = coloured(QStringLiteral("△"), AccentColour) + QLatin1Char(' ') + coloured(j.expected, FormColour);
            break;
        case FormJudge::Verdict::Wrong:
        case FormJudge::Verdict::Empty:
            verdict = coloured(QStringLiteral("×"), WrongColour) + QLatin1Char(' ') + coloured(j.expected, FormColour);
            break;
        }
        m_verdicts[size_t(i)]->setText(verdict);
        showGrade(i);
        m_notes[size_t(i)]->setText(PracticeTexts::note(j));
        m_openCard[size_t(i)]->setVisible(!PracticeTexts::disagreement(j).isEmpty());
        m_answers[size_t(i)]->setReadOnly(true);
        // An answer wrong only in its accent counts as missed here as well, so it is also said
        // aloud with the others, and a dictation offers it slowly.
        const bool missed = j.verdict != FormJudge::Verdict::Right;
        m_hear[size_t(i)]->setToolTip(m_dictation && missed ? tr("ゆっくりもう一度聞く（Ctrl+Space）")
                                                            : tr("正しい形を聞く（Ctrl+Space）"));
        m_hear[size_t(i)]->setAccessibleName(m_hear[size_t(i)]->toolTip());
        m_hear[size_t(i)]->show();
        if (missed && m_readAnswers->isChecked())
            m_toSay << i;
    }
    m_hearAgain->hide();
    // A group asked again is no new question, and its forms were counted when first answered.
    if (m_question.repeat) {
        ++m_repeats;
    } else {
        ++m_asked;
        m_firstForms += m_question.askedCount();
        m_firstRight +=
            int(std::count_if(m_judgements.cbegin(), m_judgements.cend(),
                              [](const FormJudge::Judgement& j) { return j.verdict == FormJudge::Verdict::Right; }));
    }
    // Set before sayNextAnswer() runs, which does nothing on a question not yet checked. From here
    // on Enter goes to the next question, the grade keys work and the accents find only read-only
    // fields.
    m_checked = true;
    m_check->setEnabled(false);
    m_next->setEnabled(true);
    m_next->setDefault(true);
    m_next->setFocus(Qt::OtherFocusReason);
    if (review)
        m_practice.reviewAnswered();
    if (!written)
        m_messages.inform(m_session->errorString());
    sayNextAnswer();
}

// Says one form and takes it off the queue. A played form can arrive when the learner has already
// gone on, so nothing is said unless a checked question is still on show.
void PracticeWindow::sayNextAnswer()
{
    if (!m_checked || m_toSay.isEmpty() || page() != Page::Question)
        return;
    hear(m_toSay.takeFirst());
}

void PracticeWindow::hear(int index)
{
    if (page() != Page::Question || index < 0 || index >= m_question.items.size())
        return;
    // Before the check only a dictation says its forms: the typed recall would give its answers away.
    if (!m_checked && !m_dictation)
        return;
    // Until the check, m_judgements still holds the marks of the question before, so m_checked has
    // to be tested first. Only a missed form of a dictation is said slowly.
    const bool missed =
        m_checked && index < m_judgements.size() && m_judgements[index].verdict != FormJudge::Verdict::Right;
    const QStringList fields(m_question.card.cbegin(), m_question.card.cend());
    m_lastHeard = index;
    m_speech.sayForm(fields, m_question.items[index],
                     m_dictation && missed ? Speaker::Pace::Slow : Speaker::Pace::Normal);
}

void PracticeWindow::hearAgain()
{
    // m_typing is the last editable answer field that had the keyboard, which is how the button
    // knows the form being written although it takes no focus itself.
    const auto it = std::find(m_answers.cbegin(), m_answers.cend(), m_typing);
    if (m_checked || it == m_answers.cend())
        return;
    hear(int(it - m_answers.cbegin()));
}

void PracticeWindow::showSpeechNotice()
{
    QString notice;
    if (m_dictation) {
        // The first cause that applies is told: no usable voice, then no sound output, then the
        // last reason the speaker gave. The label hides itself when there is none, and outside a
        // dictation.
        notice = !m_speech.engine().isReady() ? m_speech.engine().errorString()
                 : !Speaker::hasOutput() ? tr("音声の出力先がないため、聞き取りの形が聞こえません。")
                                         : m_unavailable;
    }
    m_speechNotice->setText(notice);
    m_speechNotice->setVisible(!notice.isEmpty());
}

// Enter and the button both come here. The session moves on only after a check; showQuestion()
// then shows the next question or, when none is left, the finished page.
void PracticeWindow::goOn()
{
    if (!m_checked || !m_session)
        return;
    m_session->goOn();
    showQuestion();
}

// Keeps the record number of the question on show right while cards come and go, since
// openCardAt() uses it. For a question on record 7, removing record 3 makes it 6, restoring record
// 3 makes it 8, and removing record 7 itself makes it 0, which openCardAt() takes for no card.
void PracticeWindow::followCards(bool questionGone, int number, int moved)
{
    int& record = m_question.group.record;
    if (moved < 0 && record == number)
        record = 0;
    else if ((moved < 0 && record > number) || (moved > 0 && record >= number))
        record += moved;
    // A question checked already waits for 次へ, which reads the next one anyway.
    if (questionGone && page() == Page::Question && !m_checked)
        showQuestion();
}

void PracticeWindow::showGrade(int index)
{
    m_grades[size_t(index)]->setText(PracticeTexts::grade(m_session->grade(index)));
}

void PracticeWindow::regrade(FsrsScheduler::Grade grade)
{
    if (!m_checked || !m_session || !m_session->isChecked())
        return;
    // With the keyboard in one of the answer fields the grade goes to that form alone; anywhere
    // else, as on the next button where check() leaves it, the grade goes to all the forms asked.
    const auto focused = std::find(m_answers.cbegin(), m_answers.cend(), focusWidget());
    const int only = focused == m_answers.cend() ? -1 : int(focused - m_answers.cbegin());
    bool written = true;
    for (int i = 0; i < m_question.items.size(); ++i) {
        if (m_question.asked[i] && (only < 0 || i == only)) {
            // setGrade() stands on the left so that it is called for each form, even after one has
            // failed; the other way round, the first failure would skip the rest.
            written = m_session->setGrade(i, grade) && written;
            showGrade(i);
        }
    }
    if (!written)
        m_messages.inform(m_session->errorString());
}

// The next item to be typed after the index, or -1 when there is none; -1 as the start finds the
// first. If only items 1 and 2 are asked, -1 gives 1, 1 gives 2, and 2 gives -1, at which Enter
// checks the answers.
int PracticeWindow::nextAsked(int index) const
{
    for (int i = index + 1; i < m_question.items.size(); ++i) {
        if (m_question.asked[i])
            return i;
    }
    return -1;
}

void PracticeWindow::showFinished()
{
    QStringList lines{tr("この練習はここまでです。")};
    // A group asked again counts once, however often it came back.
    if (m_repeats == 0)
        //: %n: the groups asked in the sitting
        lines << tr("%n 問に答えました。", nullptr, m_asked);
    else
        //: %n: the groups asked in the sitting, %1: how often a missed one came back
        lines << tr("%n 問に答えました（やり直しは %1 回）。", nullptr, m_asked).arg(m_repeats);
    //: %1: the forms right at their first answer, %2: the forms answered
    lines << tr("初めの答えで %2 形のうち %1 形が正解でした。").arg(m_firstRight).arg(m_firstForms);
    PracticeStore& store = m_practice.store();
    const int today = m_practice.today();
    int tomorrow = 0;
    int week = 0;
    // A dictation's reviews are counted apart from the typed recall's, so the numbers told are
    // those of the kind just practised. For a confusion the plan below counts instead.
    const int drillId = drill(m_dictation).id();
    // A confusion's drill counts its own places.
    std::optional<MinimalPairPlan> pair;
    if (m_pair)
        pair.emplace(store, m_practice.cards(), *m_pairDrill);
    const bool counted = pair ? pair->dueCount(today + 1, &tomorrow) && pair->dueCount(today + WeekDays, &week)
                              : store.dueCount(today + 1, &tomorrow, PracticeStore::AllGroups, 0, drillId) &&
                                    store.dueCount(today + WeekDays, &week, PracticeStore::AllGroups, 0, drillId);
    if (counted)
        //: %1: the reviews due by tomorrow, %2: those due within the next seven days
        lines << tr("復習は明日 %1 件、7 日のうちに %2 件です。").arg(tomorrow).arg(week);
    else
        lines << (pair ? pair->errorString() : store.errorString());
    m_summary->setText(lines.join(QLatin1Char('\n')));
    // The answers not yet written are taken out before the session goes, or they would be lost
    // with it. With no session left, open() shows the start page at the next call instead of this
    // summary.
    handOverAnswers();
    m_session.reset();
    m_pages->setCurrentIndex(int(Page::Finished));
    m_aside.restore(*this);
    m_close->setFocus(Qt::OtherFocusReason);
    // The sitting has changed what is due, so the count kept outside this window is brought up to
    // date last.
    m_practice.refreshDue();
}

void PracticeWindow::typeAccent(int index, bool capital)
{
    // The answer field with the keyboard, else the one that had it last.
    const auto focused = std::find(m_answers.cbegin(), m_answers.cend(), focusWidget());
    // A shortcut or click can come with the keyboard elsewhere on the page; m_typing then stays
    // the field that had it last. After the check that field is read-only, so no letter gets into
    // a judged answer.
    if (focused != m_answers.cend())
        m_typing = *focused;
    if (page() != Page::Question || !m_typing || m_typing->isReadOnly() || index < 0 || index >= AccentCount)
        return;
    const QString letter(QChar(Accents[size_t(index)]));
    // insert() puts the letter at the cursor and replaces a selection, as typing would. The
    // capital is made from the same table, à giving À.
    m_typing->insert(capital ? letter.toUpper() : letter);
    m_typing->setFocus(Qt::OtherFocusReason);
}

// Has to run before a session is reset or replaced: its unwritten answers pass to the practice,
// which outlives it. Without a session it does nothing.
void PracticeWindow::handOverAnswers()
{
    if (m_session)
        m_practice.keepUnwritten(m_session->takeUnwritten());
}

void PracticeWindow::closeEvent(QCloseEvent* event)
{
    QMdiSubWindow::closeEvent(event);
    // The sitting stays for the window's return; the windows it set aside come back meanwhile.
    if (event->isAccepted())
        m_aside.restore(*this);
}

// Record 0 means that the question's card has been removed. For another record than the one on the
// card, openRecord() may refuse, and then neither the card window nor its field is brought
// forward.
void PracticeWindow::openCardAt(int index)
{
    const int record = m_question.group.record;
    if (index < 0 || index >= m_question.items.size() || record == 0)
        return;
    // The card already shows its own record, edits and all: it only comes forward.
    if (record != m_controller.currentRecord() && !m_controller.openRecord(record))
        return;
    m_card.activate();
    m_card.field(m_question.items[index])->setFocus(Qt::OtherFocusReason);
}

// Handles the keys and the focus of the answer fields before they do. Enter walks through the
// forms asked, checks after the last and goes on once checked; Space says a form again.
bool PracticeWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto it = std::find(m_answers.cbegin(), m_answers.cend(), watched);
    if (event->type() == QEvent::FocusIn) {
        // Read-only fields are passed over, so looking at a checked answer does not change where
        // the accents go. The test against m_lastHeard keeps a form from being said again when the
        // keyboard merely comes back to the same field, as after an accent button.
        if (auto* field = qobject_cast<QLineEdit*>(watched); field && !field->isReadOnly()) {
            m_typing = field;
            // A dictation says each form as its field takes the keyboard, once: Space says it again.
            const int index = it != m_answers.cend() ? int(it - m_answers.cbegin()) : -1;
            if (m_dictation && index >= 0 && index != m_lastHeard)
                hear(index);
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool space = key->key() == Qt::Key_Space;
        const bool control = key->modifiers() & Qt::ControlModifier;
        // Ctrl+Space asks for the form at any time, though hear() refuses it before the check of a
        // typed recall. A plain Space does so only in an empty field of a dictation; once
        // something is written it is a blank between words, as a compound form needs.
        if (it != m_answers.cend() && space &&
            (control || (m_dictation && !m_checked && (*it)->text().isEmpty() && key->modifiers() == 0))) {
            hear(int(it - m_answers.cbegin()));
            // The event ends here, so the blank does not also get into the field.
            return true;
        }
        // Shift+Enter counts as Enter, while Ctrl or Alt leaves the key to the field and the
        // window.
        if (it != m_answers.cend() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const int next = nextAsked(int(it - m_answers.cbegin()));
            if (m_checked)
                goOn();
            else if (next < 0)
                check();
            else
                m_answers[size_t(next)]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}
