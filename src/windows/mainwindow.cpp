// SPDX-License-Identifier: GPL-2.0-or-later
#include "mainwindow.h"

#include "cardconjugation.h"
#include "cardwindow.h"
#include "colors.h"
#include "compoundwindow.h"
#include "csvcommands.h"
#include "exportcommands.h"
#include "fonts.h"
#include "icons.h"
#include "lexiconreference.h"
#include "messageboxes.h"
#include "messages.h"
#include "practice.h"
#include "practicestatswindow.h"
#include "practicewindow.h"
#include "searchwindow.h"
#include "sharedlexicon.h"
#include "sheetcommands.h"
#include "speaker.h"
#include "tablewindow.h"
#include "twips.h"
#include "windowplaces.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

// Runs the main frame: a toolbar strip, an MDI area, a strip with the record scroll bar, and the
// menus, whose commands go on to the record controller, the card, the table or a window built on
// first use. A user's scroll goes through scrollMoved to the controller, and setScrollValue and
// setScrollMaximum move the same bar from code, with a flag and blocked signals keeping the two
// directions apart. Strip geometry depends on which labels are shown, so a change there ends in
// placeStripControls. The quit handler settles the practice answers before it quits, because they
// can still change the exit status.
struct ToolbarButton {
    const char* caption;
    QRect twips;
};

// The order is that of FormCommand: createToolbar casts a button's index to the command, so moving
// a row changes what its button does. Neighbours overlap by 15 twips, one pixel at 96 dpi: the
// first button ends at 1335 and the second begins at 1320, so their edges share a line.
const std::array<ToolbarButton, 4> ToolbarButtons = {{
    {QT_TRANSLATE_NOOP("MainWindow", "活用形一覧"), {0, 0, 1335, 420}},
    {QT_TRANSLATE_NOOP("MainWindow", "活用形表示"), {1320, 0, 1455, 420}},
    //: toolbar button: adds a new verb
    {QT_TRANSLATE_NOOP("MainWindow", "活用形登録"), {2760, 0, 1455, 420}},
    {QT_TRANSLATE_NOOP("MainWindow", "終了"), {4200, 0, 1335, 420}},
}};

// Setting the palette alone would not show: a child widget paints its Window colour only when
// autoFillBackground is on.
void fillBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A docked strip with a single-line border. Its controls go into the inside, which clips them, so that one
// reaching past the inside never covers the border.
struct Strip {
    QFrame* frame;
    QWidget* inside;
};

// Gives back both widgets, since the caller docks the frame but must make the controls children of
// the inside. The height includes the border: 495 twips are 33 pixels at 96 dpi, of which 31 are
// left for the controls, because the layout keeps the inside within the frame's line.
Strip createStrip(const QString& name, int heightTwips, const QColor& back, QWidget* parent)
{
    auto* strip = new QFrame(parent);
    strip->setObjectName(name);
    strip->setFrameStyle(QFrame::Box | QFrame::Plain);
    strip->setLineWidth(1);
    strip->setFixedHeight(Twips::toPixels(heightTwips, Twips::dpi(parent)));
    fillBackground(strip, back);
    auto* inside = new QWidget(strip);
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inside);
    return {strip, inside};
}

void place(QWidget* control, const QRect& twips, qreal dpi)
{
    control->setGeometry(Twips::toPixels(twips, dpi));
}

} // namespace

// The windows and the controller refer to each other: the table and the card are handed
// m_controller, and the controller is built from both of them and this frame. Whichever is built
// first can therefore only keep its reference, not use it, until the others exist.
MainWindow::MainWindow(MessageBoxes& messages, QWidget* parent)
    : QMainWindow(parent), m_messages(messages), m_area(new QMdiArea),
      m_table(new TableWindow(*m_area, m_controller, this)),
      m_card(new CardWindow(*m_area, m_controller, *m_table, this)),
      m_controller(m_records, *m_card, *m_table, *this, messages), m_recordSearch(m_records),
      m_lexicon(new SharedLexicon(this)),
      m_conjugation(new CardConjugation(*m_card, *this, messages, *m_lexicon, this)),
      m_practice(new Practice(m_records, messages, this))
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(caption());
    LexiconReference::supplyCompoundTenses(*m_lexicon);
    setWindowIcon(Icons::emblem());
    // The lambda reads m_exitStatus when it runs, not now, so a failure noted during the end still
    // reaches the exit code.
    setQuitHandler([this] { QCoreApplication::exit(m_exitStatus); });

    m_area->setObjectName(QStringLiteral("mdiArea"));
    m_area->setBackground(Colors::Green);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Only the area has a stretch, so the two strips keep their fixed heights and the area takes
    // what is left. The order below matters as well: placeFrame asks the menu bar for its height,
    // so the menus must be filled before it.
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createToolbar());
    layout->addWidget(m_area, 1);
    layout->addWidget(createStatusBar());
    setCentralWidget(client);
    createMenus();
    placeFrame();

    // QLineEdit claims Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+Home and Ctrl+End for itself; the menus must get them.
    qApp->installEventFilter(this);
    // The practice follows the stored verbs through these signals. They are connected before load
    // opens anything, so that changes made during the start reach it too.
    connect(&m_records, &VerbCollection::saved, m_practice, &Practice::recordSaved);
    connect(&m_records, &VerbCollection::overwritten, m_practice, &Practice::recordSaved);
    connect(&m_records, &VerbCollection::appended, m_practice, &Practice::recordsAppended);
    connect(&m_records, &VerbCollection::removed, m_practice, &Practice::recordRemoved);
    connect(&m_records, &VerbCollection::restored, m_practice, &Practice::recordRestored);
    m_records.setHistory(m_practice);
    connect(&m_records, &VerbCollection::reloaded, m_practice, &Practice::recordsReloaded);
    // The total counts the verbs the file holds.
    connect(&m_records, &VerbCollection::saved, this, &MainWindow::showTotal);
    connect(&m_records, &VerbCollection::appended, this, &MainWindow::showTotal);
    connect(&m_records, &VerbCollection::removed, this, &MainWindow::showTotal);
    connect(&m_records, &VerbCollection::restored, this, &MainWindow::showTotal);
    connect(&m_records, &VerbCollection::reloaded, this, &MainWindow::showTotal);
    connect(m_card, &CardWindow::hintShown, this, &MainWindow::showStatus);
    connect(m_card, &CardWindow::placed, this, [this] { keepPlaceOf(m_card); });
    connect(m_table, &TableWindow::placed, this, [this] { keepPlaceOf(m_table); });
    connect(m_card, &CardWindow::hearRequested, this, &MainWindow::sayCardField);
}

// The collection goes with the members, before the practice and the windows, and takes its connections with it.
MainWindow::~MainWindow() = default;

// On false nothing is counted and the frame should not be used. The connection comes before
// countDueAside, so that the first count it reports is not missed.
bool MainWindow::load()
{
    if (!m_controller.StartUp())
        return false;
    connect(m_practice, &Practice::dueChanged, this, &MainWindow::showReviewsDue);
    m_practice->countDueAside();
    return true;
}

QFrame* MainWindow::createToolbar()
{
    const qreal dpi = Twips::dpi(this);
    const auto [strip, inside] = createStrip(QStringLiteral("Picture1"), 495, Colors::Green, this);

    for (int i = 0; i < int(ToolbarButtons.size()); ++i) {
        auto* button = new QPushButton(tr(ToolbarButtons[size_t(i)].caption), inside);
        button->setObjectName(QStringLiteral("cmdSelectForm_%1").arg(i));
        button->setFont(Fonts::pGothic(9.75));
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, palette.color(QPalette::Base));
        button->setPalette(palette);
        // A click on the toolbar leaves the keyboard in the field the user was typing in.
        button->setFocusPolicy(Qt::NoFocus);
        place(button, ToolbarButtons[size_t(i)].twips, dpi);
        connect(button, &QPushButton::clicked, this, [this, i] { selectForm(FormCommand(i)); });
    }

    auto* emblem = new QLabel(inside);
    emblem->setObjectName(QStringLiteral("Picture3"));
    emblem->setPixmap(QPixmap(QStringLiteral(":/icons/emblem-32.xpm")));
    emblem->setAccessibleName(tr("Quindara の紋章"));
    emblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fillBackground(emblem, Colors::Green);
    place(emblem, QRect(6600, 0, 615, 495), dpi);
    return strip;
}

// Builds the strip's controls once. The review count and the status text begin hidden and without
// a place: placeStripControls gives them one when they are shown, at the scroll bar's cost where
// needed.
QFrame* MainWindow::createStatusBar()
{
    const qreal dpi = Twips::dpi(this);
    const auto [strip, inside] = createStrip(QStringLiteral("Picture2"), 345, palette().color(QPalette::Base), this);

    m_recordNumber = new QLabel(inside);
    m_recordNumber->setObjectName(QStringLiteral("lblRecordNumber"));
    m_recordNumber->setAlignment(Qt::AlignCenter);
    // A number: no guessing whether it is rich text at each step of the scroll bar.
    m_recordNumber->setTextFormat(Qt::PlainText);
    m_recordNumber->setFont(Fonts::pGothic(9));
    m_recordNumber->setAccessibleName(recordLabelName(QString()));
    place(m_recordNumber, QRect(0, 0, 732, 315), dpi);

    m_recordScroll = new QScrollBar(Qt::Horizontal, inside);
    m_recordScroll->setObjectName(QStringLiteral("hsbRecordNumber"));
    // Range and value are set before valueChanged is connected, so that giving the bar its single
    // position 1 does not ask the controller for a record that is not loaded yet.
    m_recordScroll->setRange(1, 1);
    m_recordScroll->setValue(1);
    m_recordScroll->setSingleStep(1);
    m_recordScroll->setPageStep(1);
    m_recordScroll->setAccessibleName(tr("活用形の番号"));
    // Arrows, Page Up and Down, Home and End move it once it has the keyboard.
    m_recordScroll->setFocusPolicy(Qt::StrongFocus);
    place(m_recordScroll, QRect(720, 0, 7368, 315), dpi);
    // Tracking reports every thumb position during a drag, and each one shows its record.
    m_recordScroll->setTracking(true);
    connect(m_recordScroll, &QScrollBar::valueChanged, this, &MainWindow::scrollMoved);

    m_reviewsDue = new QLabel(inside);
    m_reviewsDue->setObjectName(QStringLiteral("lblReviewsDue"));
    m_reviewsDue->setAlignment(Qt::AlignCenter);
    m_reviewsDue->setFont(Fonts::pGothic(9));
    m_reviewsDue->hide();
    m_recordTotal = new QLabel(inside);
    m_recordTotal->setObjectName(QStringLiteral("lblRecordTotal"));
    m_recordTotal->setAlignment(Qt::AlignCenter);
    m_recordTotal->setFont(Fonts::pGothic(9));
    place(m_recordTotal, QRect(8160, 0, 1200, 315), dpi);
    // In the strip's own room, so that a status text covers neither a control nor a window.
    m_status = new QLabel(inside);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setFont(Fonts::pGothic(9));
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_status->hide();
    m_statusRoom = inside;
    // One timer serves all status texts. Being single-shot, it clears a text once and then rests
    // until showStatus starts it again.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    m_statusTimer->setInterval(StatusMilliseconds);
    // m_statusText must be emptied before placeStripControls runs, since that is what tells it to
    // give the scroll bar its full width back.
    connect(m_statusTimer, &QTimer::timeout, m_status, [this] {
        m_status->clear();
        m_status->setToolTip(QString());
        m_statusText.clear();
        m_status->hide();
        placeStripControls();
    });
    m_statusProgress = new QProgressBar(m_area->viewport());
    m_statusProgress->setObjectName(QStringLiteral("prgStatus"));
    m_statusProgress->setTextVisible(false);
    m_statusProgress->setAccessibleName(Messages::preparingLexicon());
    m_statusProgress->hide();
    connect(m_lexicon, &SharedLexicon::waiting, this, &MainWindow::showLexiconWaiting);
    connect(m_lexicon, &SharedLexicon::ready, this, &MainWindow::endLexiconWaiting);
    return strip;
}

// Zero or less hides the label. Both branches end in placeStripControls, which looks at whether
// the label is hidden to decide how far the scroll bar reaches.
void MainWindow::showReviewsDue(int count)
{
    if (count <= 0) {
        m_reviewsDue->hide();
    } else {
        // One question is one verb's table: what a sitting asks at once, the forms due among the others shown.
        //: %n: the questions due for review, each one table (a tense or the principal parts) of one verb
        m_reviewsDue->setText(tr("復習 %n 問", nullptr, count));
        m_reviewsDue->setToolTip(
            tr("復習する問題の数です。1 問は動詞ひとつの活用表ひとつで、そのうち復習の日が来た形を答えます。"));
        m_reviewsDue->show();
    }
    placeStripControls();
}

// Lays out the scroll bar from its full width each time, then takes off what the review count and
// the status text need. Nothing is carried over from the last call, so it can be called in any
// state and as often as needed.
void MainWindow::placeStripControls()
{
    constexpr int ReviewsTwips = 1440;
    const qreal dpi = Twips::dpi(this);
    QRect scroll = Twips::toPixels(QRect(720, 0, 7368, 315), dpi);
    // isHidden rather than isVisible: before the frame itself is on the screen isVisible is false
    // for all its children, and the count would get no room. The label covers twips 6648 to 8088,
    // ending where the full scroll bar ends.
    if (!m_reviewsDue->isHidden()) {
        const QRect reviews = Twips::toPixels(QRect(720 + 7368 - ReviewsTwips, 0, ReviewsTwips, 315), dpi);
        m_reviewsDue->setGeometry(reviews);
        scroll.setRight(reviews.left() - 1);
    }
    // The whole text is kept here and the label may hold a shortened one, so a strip that grows
    // wider can show more of it again.
    const QString& text = m_statusText;
    if (!text.isEmpty()) {
        // Right of the total where the strip has the room; else at the scroll bar's right end, which gives it up
        // while the text shows.
        const QFontMetrics metrics = m_status->fontMetrics();
        // The 8 pixels leave a little air beside the text, so that a text that just fits is not
        // cut for rounding.
        const int wanted = metrics.horizontalAdvance(text) + 2 * m_status->margin() + 8;
        // QRect::right() is the last pixel inside, hence the 1; the 6 are a gap after the total.
        const int afterTotal = Twips::toPixels(QRect(8160, 0, 1200, 315), dpi).right() + 1 + 6;
        QRect placed(afterTotal, scroll.top(), m_statusRoom->width() - afterTotal - 2, scroll.height());
        if (placed.width() < wanted) {
            // At most two thirds of the bar, so that it can still be used. With a bar from pixel
            // 48 to 538 and 180 wanted, the text takes 359 to 538 and the bar ends at 354, four
            // pixels short of it. A text wanting 400 gets 327 and is cut with an ellipsis.
            const int width = qMin(wanted, scroll.width() * 2 / 3);
            placed = QRect(scroll.right() + 1 - width, scroll.top(), width, scroll.height());
            scroll.setRight(placed.left() - 5);
        }
        m_status->setGeometry(placed);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, placed.width() - 2 * m_status->margin());
        if (shown != m_status->text())
            m_status->setText(shown);
    }
    // Comes last, after both labels have taken their share of the rectangle.
    m_recordScroll->setGeometry(scroll);
}

// Builds the menus and the command objects behind them. Where an item does the same as a toolbar
// or card button it calls the same method, so both ways ask the same questions. A new Ctrl
// shortcut that QLineEdit uses itself must also go into MenuKeys in eventFilter, or it will not
// work while a field has the keyboard.
void MainWindow::createMenus()
{
    auto addMenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    // An empty key sequence means no shortcut. The window context lets a shortcut work from
    // whichever child window is in front. The connection has this frame as its context, so it ends
    // with the frame.
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                          auto action) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(shortcut);
        item->setShortcutContext(Qt::WindowShortcut);
        connect(item, &QAction::triggered, this, action);
        return item;
    };

    QMenu* file = addMenu("mnuF", tr("ファイル(&F)"));
    // One object serves the CSV, PDF, Anki and Parley exports, so the compound-tenses option set
    // on it below holds for the next one, whichever it is.
    auto* exports = new ExportCommands(
        {m_records, m_controller, *m_card, m_messages, *m_lexicon, false, m_practice, {}, nullptr}, *this, this);
    auto* csv = new CsvCommands(m_records, m_controller, *this, m_messages, this);
    // The export runs in one object and the import in another; this is how the import side learns
    // of a finished export.
    connect(exports, &ExportCommands::exported, csv, &CsvCommands::noteExport);
    addItem(file, "mnuFE", tr("CSV に書き出す(&E)..."), {}, [exports] { exports->run(u"csv"); });
    addItem(file, "mnuFI", tr("CSV から読み込む(&I)..."), {}, [csv] { csv->importCsv(); });
    auto* sheet = new SheetCommands(*m_card, m_messages, *m_lexicon, this);
    addItem(file, "mnuFP", tr("印刷(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P), [sheet] { sheet->print(); });
    addItem(file, "mnuFD", tr("PDF に書き出す(&D)..."), {}, [exports] { exports->run(u"pdf"); });
    addItem(file, "mnuFA", tr("Anki に書き出す(&A)..."), {}, [exports] { exports->run(u"anki"); });
    addItem(file, "mnuFL", tr("Parley に書き出す(&L)..."), {}, [exports] { exports->run(u"kvtml"); });
    addItem(file, "mnuFR", tr("Parley から読み込む(&R)..."), {}, [csv] { csv->importKvtml(); });
    // An option of both: the sheets with a second page of compound tenses per verb.
    QAction* compoundPages = addItem(file, "mnuFO", tr("複合時制も入れる(&O)"), {}, [] {});
    compoundPages->setCheckable(true);
    connect(compoundPages, &QAction::toggled, sheet, &SheetCommands::setWithCompoundTenses);
    connect(compoundPages, &QAction::toggled, exports, &ExportCommands::setWithCompoundTenses);
    file->addSeparator();
    addItem(file, "mnuFS", tr("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_controller.saveCard(); });
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_W);
    addItem(file, "mnuFW", tr("閉じる(&W)"), closeKey, [this] { m_card->selectCard(CardWindow::Close); });
    // The child windows' own menus claim Ctrl+W for their close too, and an ambiguous key runs nothing.
    for (QMdiSubWindow* window : {static_cast<QMdiSubWindow*>(m_card), static_cast<QMdiSubWindow*>(m_table)}) {
        for (QAction* action : window->systemMenu()->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            // Only Ctrl+W is taken away. The action keeps its other keys, and one that did not
            // have Ctrl+W is left as it was.
            if (keys.removeAll(closeKey) > 0)
                action->setShortcuts(keys);
        }
    }
    addItem(file, "mnuFX", tr("終了(&X)"), {}, [this] { selectForm(FormCommand::Exit); });

    QMenu* edit = addMenu("mnuE", tr("編集(&E)"));
    addItem(edit, "mnuET", tr("切り取り(&T)"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { cut(); });
    addItem(edit, "mnuEC", tr("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { copy(); });
    addItem(edit, "mnuEP", tr("貼り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { paste(); });
    // No shortcut: Ctrl+Z stays the field's own undo.
    addItem(edit, "mnuEU", tr("元に戻す(&U)"), {}, [this] { cardButtonFromMenu(CardWindow::Undo); });
    edit->addSeparator();
    addItem(edit, "mnuED", tr("活用形を削除(&D)"), {}, [this] { m_controller.deleteRecord(); });
    QAction* undoDelete =
        addItem(edit, "mnuER", tr("削除を元に戻す(&Z)"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                [this] { m_controller.undoDelete(); });
    // The signal reports changes only from its connection on, so the state at the start is asked
    // for here.
    undoDelete->setEnabled(m_controller.canUndoDelete());
    connect(&m_controller, &RecordController::deleteUndoable, undoDelete, &QAction::setEnabled);

    QMenu* insert = addMenu("mnuEI", tr("挿入(&I)"));
    addItem(insert, "mnuIC", tr("活用形登録(&C)"), QKeySequence(Qt::CTRL | Qt::Key_N),
            [this] { selectForm(FormCommand::Add); });
    addItem(insert, "mnuIR", tr("活用を入力(&R)"), QKeySequence(Qt::CTRL | Qt::Key_R),
            [this] { m_conjugation->fillCard(); });
    addItem(insert, "mnuIK", tr("活用を確認(&K)"), QKeySequence(Qt::CTRL | Qt::Key_K),
            [this] { m_conjugation->checkCard(); });
    addItem(insert, "mnuIN", tr("次の違い(&N)"), QKeySequence(Qt::Key_F8), [this] { showNextDifference(); });
    // A shortcut does not open the menu, so aboutToShow alone would miss Ctrl+R and Ctrl+K; the
    // edited infinitive gives the second occasion to prepare.
    connect(insert, &QMenu::aboutToShow, m_conjugation, &CardConjugation::prepare);
    connect(m_card, &CardWindow::infinitiveEdited, m_conjugation, &CardConjugation::prepare);

    QMenu* move = addMenu("mnuM", tr("移動(&M)"));
    addItem(move, "mnuMF", tr("最初の活用形(&F)"), QKeySequence(Qt::CTRL | Qt::Key_Home),
            [this] { cardButtonFromMenu(CardWindow::First); });
    addItem(move, "mnuMP", tr("前の活用形(&P)"), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
            [this] { cardButtonFromMenu(CardWindow::Previous); });
    addItem(move, "mnuMN", tr("次の活用形(&N)"), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
            [this] { cardButtonFromMenu(CardWindow::Next); });
    addItem(move, "mnuML", tr("最後の活用形(&L)"), QKeySequence(Qt::CTRL | Qt::Key_End),
            [this] { cardButtonFromMenu(CardWindow::Last); });

    QMenu* view = addMenu("mnuV", tr("表示(&V)"));
    addItem(view, "mnuVT", tr("活用形一覧(&T)"), {}, [this] { selectForm(FormCommand::Table); });
    addItem(view, "mnuVC", tr("活用形表示(&C)"), {}, [this] { selectForm(FormCommand::ShowCard); });
    addItem(view, "mnuVP", tr("複合時制(&P)"), {}, [this] { showCompound(); });
    addItem(view, "mnuVF", tr("検索(&F)..."), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { showSearch(); });
    addItem(view, "mnuVL", tr("練習(&L)..."), QKeySequence(Qt::CTRL | Qt::Key_L), [this] { showPractice(); });
    addItem(view, "mnuVS", tr("練習の記録(&S)"), {}, [this] { showPracticeRecord(); });

    QMenu* help = addMenu("mnuH", tr("ヘルプ(&H)"));
    addItem(help, "mnuHA", tr("Quindara について(&A)"), {}, [this] { showAbout(); });
}

// A null text means that no mark was found, and nothing is said. An expected form that is empty
// but not null is still reported, which is why isNull is asked and not isEmpty.
void MainWindow::showNextDifference()
{
    m_card->activate();
    const QString expected = m_card->focusNextMark();
    if (!expected.isNull())
        showStatus(Messages::inLexicon().arg(expected));
}

void MainWindow::cardButtonFromMenu(CardWindow::Button button)
{
    // The command acts on the card, so the card comes forward first, as it is for a click on its button.
    m_card->activate();
    m_card->selectCard(button);
}

// Works out the first place of the frame in steps: the designed client area, made larger for the
// card, then with menu bar and border, then wider for the table, and last cut and moved to fit the
// screen. Each step uses the size the one before it left.
void MainWindow::placeFrame()
{
    const qreal dpi = Twips::dpi(this);
    const int menuHeight = menuBar()->sizeHint().height();
    QRect client = Twips::toPixels(QRect(795, 1545, 8085, 6840), dpi);
    // The child area holds the whole card at its place, so that "閉じる" and the card's close box show.
    const QSize cardExtent = m_card->extentInArea();
    // The area draws its own frame on both sides of the card, so twice its width is added in each
    // direction.
    const QSize card = cardExtent + QSize(2, 2) * m_area->frameWidth();
    const int strips = Twips::toPixels(495, dpi) + Twips::toPixels(345, dpi);
    // Grows only where the card needs it. At 96 dpi the design is 539 by 456 pixels and the strips
    // take 33 and 23. With a card of 502 by 422, its frame included, the width stays 539 and the
    // height becomes 422 + 56 = 478.
    client.setSize(client.size().expandedTo(QSize(card.width(), card.height() + strips)));

    // All of it on the screen, with the window system's border where it tells it before the window shows.
    winId();
    const QMargins border = windowHandle()->frameMargins();
    QRect frame =
        QRect(client.x(), client.y() - menuHeight, client.width(), client.height() + menuHeight).marginsAdded(border);
    const QRect screen = this->screen()->availableGeometry();
    // Where the screen has room, the table opens beside the card, both seen whole.
    const int besideCard = TableWindow::widthBesideCard(cardExtent, dpi) + 2 * m_area->frameWidth();
    // The frame widens by just what the client lacks: with a client of 539, a frame of 541 and 800
    // needed, it grows by 261 to 802, if the screen is that wide. Only then is the table told to
    // open beside the card; otherwise both calls are skipped and the frame keeps its size.
    if (besideCard > client.width() && frame.width() + besideCard - client.width() <= screen.width()) {
        frame.setWidth(frame.width() + besideCard - client.width());
        m_table->openBesideCard(cardExtent);
    }
    // Cut to the screen before it is moved: for a frame larger than the screen the upper limit
    // given to qBound would lie below the lower one.
    frame.setSize(frame.size().boundedTo(screen.size()));
    frame.moveTo(qBound(screen.left(), frame.left(), screen.left() + screen.width() - frame.width()),
                 qBound(screen.top(), frame.top(), screen.top() + screen.height() - frame.height()));
    // setGeometry places the area without the border, so the border counted in above comes off
    // again.
    setGeometry(frame.marginsRemoved(border));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again, for instance after the window was minimised, and must not move a
    // frame the user has placed since.
    if (m_shown)
        return;
    m_shown = true;
    // The window manager tells the border's size a moment after the window maps; a title bar placed above the
    // screen then comes back down.
    QTimer::singleShot(FrameSettleMilliseconds, this, &MainWindow::keepFrameOnScreen);
}

// Does nothing when the whole frame is on the screen already. Otherwise it shrinks the frame if it
// is too large and then moves it by the least that brings it in: with the screen's top at 0 and a
// frame at -30, it goes to 0, and the client area begins below the title bar.
void MainWindow::keepFrameOnScreen()
{
    const QRect screen = this->screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (screen.contains(frame))
        return;
    // The border is known only now; the client area gives up what the border takes.
    const QMargins border(geometry().left() - frame.left(), geometry().top() - frame.top(),
                          frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
    QRect placed(frame.topLeft(), frame.size().boundedTo(screen.size()));
    placed.moveTo(qBound(screen.left(), placed.left(), screen.left() + screen.width() - placed.width()),
                  qBound(screen.top(), placed.top(), screen.top() + screen.height() - placed.height()));
    setGeometry(placed.marginsRemoved(border));
}

QString MainWindow::caption()
{
    return tr("Quindara　Ver.%1").arg(QStringLiteral(QUINDARA_VERSION));
}

QString MainWindow::recordLabelName(const QString& number)
{
    // A screen reader hears the label's number with what it counts.
    return tr("表示中の活用形 %1").arg(number);
}

// The number and its spoken name must change together, or a screen reader would tell the record
// shown before.
void MainWindow::setRecordLabel(const QString& text)
{
    m_recordNumber->setText(text);
    m_recordNumber->setAccessibleName(recordLabelName(text));
}

// Made at the first use, by the card's hear request or by the practice window, and then shared.
// The connection is made along with it, so a failure is shown once and not once per use.
Speaker& MainWindow::speech()
{
    if (!m_speaker) {
        m_speaker = new Speaker(this);
        connect(m_speaker, &Speaker::unavailable, this, &MainWindow::showStatus);
    }
    return *m_speaker;
}

// The texts are read from the card in field order, and index goes along unchanged: what is said of
// them is decided in sayForm.
void MainWindow::sayCardField(int index)
{
    QStringList texts;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        texts << m_card->fieldText(k);
    speech().sayForm(texts, index);
}

// The text must be set and the label shown before placeStripControls, which makes room by
// m_statusText. Starting a running timer begins its time anew, so a second text soon after the
// first gets its full time.
void MainWindow::showStatus(const QString& text)
{
    m_statusText = text;
    m_status->setText(text);
    // Whole, where the strip shows it cut.
    m_status->setToolTip(text);
    m_status->show();
    placeStripControls();
    m_statusTimer->start();
}

void MainWindow::showLexiconWaiting(int done, int total)
{
    showStatus(Messages::preparingLexicon());
    // It stays while the wait lasts.
    m_statusTimer->stop();
    // 0 of 0 shows as busy, before the count is known.
    m_statusProgress->setRange(0, qMax(0, total));
    // QProgressBar ignores a value outside its range, so it is held inside: 7 of 5 shows as 5, and
    // a negative total gives 0 of 0.
    m_statusProgress->setValue(qBound(0, done, qMax(0, total)));
    const qreal dpi = Twips::dpi(this);
    m_statusProgress->setGeometry(m_status->geometry().right() + 1, m_status->y(), Twips::toPixels(1440, dpi),
                                  m_status->height());
    m_statusProgress->show();
    m_statusProgress->raise();
}

void MainWindow::endLexiconWaiting()
{
    m_statusProgress->hide();
    if (m_status->text() == Messages::preparingLexicon()) {
        m_statusTimer->stop();
        m_status->clear();
        m_status->hide();
    }
}

void MainWindow::showTotal()
{
    // The verbs the file holds: a new verb not saved yet is none of them.
    m_recordTotal->setText(tr("全 %1 件").arg(m_records.isOpen() ? int(m_records.recordCount()) : 0));
}

void MainWindow::setScrollMaximum(int maximum)
{
    showTotal();
    // QScrollBar would pull its minimum and value down to a maximum below 1 and report it as a change.
    const QSignalBlocker blocker(m_recordScroll);
    // An empty file gives the range 1 to 1. A thumb at 8 when the new maximum is 5 goes to 5 with
    // the signals still blocked, so no record is shown for it; the caller sets the value it wants
    // afterwards.
    m_recordScroll->setRange(1, qMax(1, maximum));
}

// Unlike setScrollMaximum, this lets the signal through, so scrollMoved shows the record. The flag
// tells it that the program moved the thumb and that no question about unsaved edits is due.
void MainWindow::setScrollValue(int value)
{
    if (value == m_recordScroll->value())
        return;
    // Showing a record can lead back here while setValue is still running. Restoring the earlier
    // flag, rather than clearing it, keeps the outer call marked until it ends.
    const bool nested = m_settingScroll;
    m_settingScroll = true;
    m_recordScroll->setValue(value);
    m_settingScroll = nested;
}

// Takes each new value of the bar, from the user or from setScrollValue. If record 4 is shown and
// the user drags to 5 but cancels the question, the thumb goes back to 4; the signals are blocked
// for that, or the way back would come in here as another move.
void MainWindow::scrollMoved(int value)
{
    // Cancel, or a failed save, leaves the record shown and puts the thumb back on it.
    if (!m_settingScroll && !m_controller.askToSaveEdits()) {
        const QSignalBlocker blocker(m_recordScroll);
        m_recordScroll->setValue(m_controller.currentRecord());
        return;
    }
    if (!m_controller.showScrolledRecord(value)) {
        // The read failed: the thumb goes back to the record still shown.
        const QSignalBlocker blocker(m_recordScroll);
        m_recordScroll->setValue(m_controller.currentRecord());
    }
}

// The one place for these commands, whether they come from a toolbar button or a menu item. When
// addRecord gives false, the keyboard stays where it was.
void MainWindow::selectForm(FormCommand command)
{
    switch (command) {
    case FormCommand::Table:
        m_table->activate();
        break;
    case FormCommand::ShowCard:
        m_controller.showCard();
        break;
    case FormCommand::Add:
        // A new verb begins with its infinitive.
        if (m_controller.addRecord())
            m_card->field(VerbRecord::index(VerbRecord::Field::Infinitive))->setFocus(Qt::OtherFocusReason);
        break;
    case FormCommand::Exit:
        m_controller.exitProgram();
        break;
    }
}

// Null when no child window is current or when its focus is on something other than a text field;
// cut, copy and paste then do nothing and leave the clipboard alone.
QLineEdit* MainWindow::focusedTextField() const
{
    // The current subwindow stays set while a menu has the keyboard.
    const QMdiSubWindow* active = m_area->currentSubWindow();
    return active ? qobject_cast<QLineEdit*>(active->focusWidget()) : nullptr;
}

void MainWindow::cut()
{
    if (QLineEdit* field = focusedTextField()) {
        QGuiApplication::clipboard()->setText(field->selectedText());
        // Inserting an empty text replaces the selection with nothing. Unlike setText it does not
        // clear the field's undo history, so the cut can be undone.
        field->insert(QString());
    }
}

void MainWindow::copy()
{
    if (QLineEdit* field = focusedTextField())
        QGuiApplication::clipboard()->setText(field->selectedText());
}

void MainWindow::paste()
{
    if (QLineEdit* field = focusedTextField()) {
        // The pair comes first in the pattern, so that a Windows line break becomes one space and
        // not two: "a\r\nb" is pasted as "a b". A field has a single line, and the break would
        // otherwise run into it.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        field->insert(QGuiApplication::clipboard()->text().replace(lineBreak, QStringLiteral(" ")));
    }
}

// The frame only points to places, which must live as long as it is used here. Without this call
// m_places stays null, and the methods that save, restore or note a place do nothing. The frame
// goes to its place at once, a child window when it reports that it was placed.
void MainWindow::keepPlaces(WindowPlaces& places)
{
    m_places = &places;
    m_places->restoreFrame(*this);
}

void MainWindow::savePlaces()
{
    if (m_places)
        m_places->save(*this);
}

void MainWindow::keepPlaceOf(QMdiSubWindow* window)
{
    if (m_places)
        m_places->restoreChild(*window);
}

// Builds the window on the first call and opens the same one later. The placed signal is connected
// before open(), so that one sent during the first opening still brings back the kept place.
void MainWindow::showSearch()
{
    if (!m_search) {
        m_search = new SearchWindow(
            *m_area, m_controller, m_recordSearch, m_messages, *m_lexicon, *m_card,
            [this] { m_conjugation->fillCard(); }, this);
        connect(m_search, &SearchWindow::placed, this, [this] { keepPlaceOf(m_search); });
    }
    m_search->open();
}

void MainWindow::showCompound()
{
    if (!m_compound)
        m_compound = new CompoundWindow(*m_area, *m_lexicon, *m_card, this);
    m_compound->open();
}

void MainWindow::showPractice()
{
    if (!m_practiceWindow) {
        m_practiceWindow = new PracticeWindow(*m_area, m_controller, m_records, m_messages, *m_practice, *m_lexicon,
                                              speech(), *m_card, this);
        connect(m_practiceWindow, &PracticeWindow::placed, this, [this] { keepPlaceOf(m_practiceWindow); });
        connect(m_practiceWindow, &PracticeWindow::recordWanted, this, &MainWindow::showPracticeRecord);
    }
    m_practiceWindow->open();
}

void MainWindow::showPracticeRecord()
{
    if (!m_practiceRecord) {
        m_practiceRecord = new PracticeStatsWindow(*m_area, *m_practice, m_messages, this);
        connect(m_practiceRecord, &PracticeStatsWindow::placed, this, [this] { keepPlaceOf(m_practiceRecord); });
        // showPractice must come first: it makes m_practiceWindow if the user has not opened the
        // practice yet, and the next line uses the pointer.
        connect(m_practiceRecord, &PracticeStatsWindow::confusionPractiseWanted, this, [this](int first, int second) {
            showPractice();
            m_practiceWindow->practiseConfusion(first, second);
        });
    }
    m_practiceRecord->open();
}

// The question about edits comes before ShutDown, while the file is open and can still take them.
// Cancel, or a failed save, ignores the event and the window stays. With the file closed both
// steps are skipped, so a later close asks nothing.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // Once the file is closed (終了, or an end without a question) nothing is left to save.
    if (m_records.isOpen() && !m_controller.askToSaveEdits()) {
        event->ignore();
        return;
    }
    if (m_records.isOpen())
        m_controller.ShutDown();
    event->accept();
}

// Whatever handler is set, the practice is ended first. That order lets endPractice put 1 into
// m_exitStatus before the quit reads it. An empty function is allowed and ends only the practice.
void MainWindow::setQuitHandler(std::function<void()> quit)
{
    m_controller.setQuitHandler([this, quit = std::move(quit)] {
        endPractice();
        if (quit)
            quit();
    });
}

// The practice window hands over the answers it still holds before endAnswers counts what could
// not be recorded, or they would be missing from the count. With none lost the exit status is left
// alone, so a 1 from a failed save stays.
void MainWindow::endPractice()
{
    if (m_practiceWindow)
        m_practiceWindow->handOverAnswers();
    const int lost = m_practice->endAnswers();
    if (lost == 0)
        return;
    m_exitStatus = 1;
    //: %n: the answered groups the practice record could not take; they wait beside it for the next start
    const QString text = tr("練習の答え %n 件を記録できませんでした。", nullptr, lost);
    // With nobody at the screen a message box would hold up the end for good, so the text goes to
    // the log instead.
    if (m_unattended)
        qWarning("%s", qPrintable(text));
    else
        m_messages.inform(text);
}

void MainWindow::endUnattended()
{
    if (!m_records.isOpen())
        return;
    // A question still open has nobody to answer it: it goes as with Escape, and the end waits until the command
    // that asked has finished.
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->close();
        // A new turn of the event loop rather than a direct call, so that the command waiting on
        // the box can return first. Each turn closes one box, so several open ones go one after
        // another before anything is saved.
        QTimer::singleShot(0, this, &MainWindow::endUnattended);
        return;
    }
    // Set before the save and ShutDown, so that an endPractice they lead to logs its loss and
    // opens no box.
    m_unattended = true;
    // A failed save does not stop the end: it is logged with the file's error, and the exit status
    // tells the caller.
    if (!m_controller.saveEditsUnattended()) {
        m_exitStatus = 1;
        qWarning("%s",
                 qPrintable(Messages::cannotWrite().arg(RecordController::DataFileName, m_records.errorString())));
    }
    m_controller.ShutDown();
}

void MainWindow::showAbout()
{
    m_messages.inform(Messages::about(QStringLiteral(QUINDARA_VERSION), QDir::toNativeSeparators(m_records.path())));
}

// The filter is installed on the application, so it sees events for objects outside this frame as
// well, and each part first checks whom the event is for. Returning true ends the event here; what
// is not taken goes on to QMainWindow.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (m_places && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        auto* child = qobject_cast<QMdiSubWindow*>(watched);
        // Other MDI areas' children and plain widgets move too; only the windows of this area have
        // a place to note.
        if (child && child->mdiArea() == m_area)
            m_places->noteChild(*child);
    }
    // A resized strip changes the room right of the total, so a text being shown may move there or
    // back over the scroll bar. Without a text the controls keep their places.
    if (watched == m_statusRoom && event->type() == QEvent::Resize && !m_statusText.isEmpty())
        placeStripControls();
    if (watched == m_recordScroll && event->type() == QEvent::KeyPress) {
        // A horizontal QScrollBar inverts its controls, and Qt 6.4 turns Left and Right round with them.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            // The step is made here and the key is swallowed, or the scroll bar would handle it as
            // well and move a second time. Right goes to the next record and Left to the one
            // before.
            m_recordScroll->triggerAction(key->key() == Qt::Key_Right ? QAbstractSlider::SliderSingleStepAdd
                                                                      : QAbstractSlider::SliderSingleStepSub);
            return true;
        }
    }
    // Qt sends this event to the field before it looks for a shortcut, and a field that accepts it
    // gets the key for itself. Returning true without accepting keeps the field from seeing it, so
    // the menu's shortcut runs.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        const auto combination = static_cast<QKeyEvent*>(event)->keyCombination();
        static const std::array MenuKeys = {Qt::Key_X,      Qt::Key_C,        Qt::Key_V, Qt::Key_Home, Qt::Key_End,
                                            Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F, Qt::Key_L};
        // Only fields inside this frame are meant; those in a dialog of its own keep their keys.
        // Control must be the sole modifier: Ctrl+X goes to 切り取り, while Ctrl+Shift+X, or Ctrl+A,
        // which is not in the list, stays with the field.
        if (field && field->window() == this && combination.keyboardModifiers() == Qt::ControlModifier &&
            std::find(MenuKeys.begin(), MenuKeys.end(), combination.key()) != MenuKeys.end())
            return true;
        // A field's own redo would take Ctrl+Shift+Z from 削除を元に戻す.
        if (field && field->window() == this && combination == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
