#include "mainwindow.h"

#include "cardwindow.h"
#include "colors.h"
#include "conjugator.h"
#include "csvcommands.h"
#include "fonts.h"
#include "messageboxes.h"
#include "messages.h"
#include "sheetcommands.h"
#include "tablewindow.h"
#include "twips.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

struct ToolbarButton {
    const char* caption;
    QRect twips;
};

const std::array<ToolbarButton, 4> ToolbarButtons = {{
    {"活用形一覧", {0, 0, 1335, 420}},
    {"活用形表示", {1320, 0, 1455, 420}},
    {"活用形登録", {2760, 0, 1455, 420}},
    {"終了", {4200, 0, 1335, 420}},
}};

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

MainWindow::MainWindow(MessageBoxes& messages, QWidget* parent)
    : QMainWindow(parent), m_area(new QMdiArea), m_card(new CardWindow(*m_area, m_controller, this)),
      m_table(new TableWindow(*m_area, m_controller, this)), m_controller(*m_card, *m_table, *this, messages)
{
    setObjectName(QStringLiteral("mdiMain"));
    setWindowTitle(Caption);
    m_controller.setQuitHandler([] { QCoreApplication::exit(0); });

    m_area->setObjectName(QStringLiteral("mdiArea"));
    m_area->setBackground(Colors::Green);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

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

    // QLineEdit claims Ctrl+X, Ctrl+C and Ctrl+V for itself; the edit menu must get them.
    qApp->installEventFilter(this);
}

bool MainWindow::load()
{
    return m_controller.StartUp();
}

QFrame* MainWindow::createToolbar()
{
    const qreal dpi = Twips::dpi(this);
    const auto [strip, inside] = createStrip(QStringLiteral("Picture1"), 495, Colors::Green, this);

    for (int i = 0; i < int(ToolbarButtons.size()); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(ToolbarButtons[size_t(i)].caption), inside);
        button->setObjectName(QStringLiteral("cmdSelectForm_%1").arg(i));
        button->setFont(Fonts::pGothic(9.75));
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, palette.color(QPalette::Base));
        button->setPalette(palette);
        button->setFocusPolicy(Qt::NoFocus);
        place(button, ToolbarButtons[size_t(i)].twips, dpi);
        connect(button, &QPushButton::clicked, this, [this, i] { selectForm(FormCommand(i)); });
    }

    auto* emblem = new QLabel(inside);
    emblem->setObjectName(QStringLiteral("Picture3"));
    emblem->setPixmap(QPixmap(QStringLiteral(":/icons/emblem-32.xpm")));
    emblem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fillBackground(emblem, Colors::Green);
    place(emblem, QRect(6600, 0, 615, 495), dpi);
    return strip;
}

QFrame* MainWindow::createStatusBar()
{
    const qreal dpi = Twips::dpi(this);
    const auto [strip, inside] = createStrip(QStringLiteral("Picture2"), 345, palette().color(QPalette::Base), this);

    m_recordNumber = new QLabel(inside);
    m_recordNumber->setObjectName(QStringLiteral("lblRecordNumber"));
    m_recordNumber->setAlignment(Qt::AlignCenter);
    m_recordNumber->setFont(Fonts::pGothic(9));
    place(m_recordNumber, QRect(0, 0, 732, 315), dpi);

    m_recordScroll = new QScrollBar(Qt::Horizontal, inside);
    m_recordScroll->setObjectName(QStringLiteral("hsbRecordNumber"));
    m_recordScroll->setRange(1, 1);
    m_recordScroll->setValue(1);
    m_recordScroll->setSingleStep(1);
    m_recordScroll->setPageStep(1);
    place(m_recordScroll, QRect(720, 0, 7368, 315), dpi);
    // Tracking reports every thumb position during a drag, and each one shows its record.
    m_recordScroll->setTracking(true);
    connect(m_recordScroll, &QScrollBar::valueChanged, this,
            [this](int value) { m_controller.showScrolledRecord(value); });
    return strip;
}

void MainWindow::createMenus()
{
    auto addMenu = [this](const char* name, const char* caption) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto addItem = [this](QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut,
                          auto action) {
        QAction* item = menu->addAction(QString::fromUtf8(caption));
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(shortcut);
        item->setShortcutContext(Qt::WindowShortcut);
        connect(item, &QAction::triggered, this, action);
        return item;
    };

    QMenu* file = addMenu("mnuF", "ファイル(&F)");
    auto* csv = new CsvCommands(m_controller, this);
    addItem(file, "mnuFE", "CSV に書き出す(&E)...", {}, [csv] { csv->exportCsv(); });
    addItem(file, "mnuFI", "CSV から読み込む(&I)...", {}, [csv] { csv->importCsv(); });
    auto* sheet = new SheetCommands(m_controller, this);
    addItem(file, "mnuFP", "印刷(&P)...", QKeySequence(Qt::CTRL | Qt::Key_P), [sheet] { sheet->print(); });
    addItem(file, "mnuFD", "PDF に書き出す(&D)...", {}, [sheet] { sheet->exportPdf(); });
    file->addSeparator();
    addItem(file, "mnuFX", "終了(&X)", {}, [this] { selectForm(FormCommand::Exit); });

    QMenu* edit = addMenu("mnuE", "編集(&E)");
    addItem(edit, "mnuET", "切り取り(&T)", QKeySequence(Qt::CTRL | Qt::Key_X), [this] { cut(); });
    addItem(edit, "mnuEC", "コピー(&C)", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { copy(); });
    addItem(edit, "mnuEP", "貼り付け(&P)", QKeySequence(Qt::CTRL | Qt::Key_V), [this] { paste(); });

    QMenu* insert = addMenu("mnuEI", "挿入(&I)");
    addItem(insert, "mnuIC", "活用形登録(&C)", {}, [this] { selectForm(FormCommand::Add); });
    addItem(insert, "mnuIR", "規則活用を入力(&R)", QKeySequence(Qt::CTRL | Qt::Key_R),
            [this] { suggestRegularForms(); });

    QMenu* view = addMenu("mnuV", "表示(&V)");
    addItem(view, "mnuVT", "活用形一覧(&T)", {}, [this] { selectForm(FormCommand::Table); });
    addItem(view, "mnuVC", "活用形表示(&C)", {}, [this] { selectForm(FormCommand::ShowCard); });
}

void MainWindow::placeFrame()
{
    const qreal dpi = Twips::dpi(this);
    const int menuHeight = menuBar()->sizeHint().height();
    const QRect client = Twips::toPixels(QRect(795, 1545, 8085, 6840), dpi);
    setGeometry(client.x(), client.y() - menuHeight, client.width(), client.height() + menuHeight);
}

void MainWindow::setRecordLabel(const QString& text)
{
    m_recordNumber->setText(text);
}

void MainWindow::setScrollMaximum(int maximum)
{
    // QScrollBar would pull its minimum and value down to a maximum below 1 and report it as a change.
    const QSignalBlocker blocker(m_recordScroll);
    m_recordScroll->setRange(1, qMax(1, maximum));
}

void MainWindow::setScrollValue(int value)
{
    if (value != m_recordScroll->value())
        m_recordScroll->setValue(value);
}

void MainWindow::selectForm(FormCommand command)
{
    switch (command) {
    case FormCommand::Table:
        m_controller.table().loadAndShow(WindowState::Normal);
        break;
    case FormCommand::ShowCard:
        m_controller.card().loadAndShow(WindowState::Normal);
        m_controller.LoadCurrentRecord();
        break;
    case FormCommand::Add:
        m_controller.card().loadAndShow(WindowState::Normal);
        if (m_controller.SaveCurrentRecord())
            m_controller.AddNewRecord();
        break;
    case FormCommand::Exit:
        if (m_controller.SaveCurrentRecord())
            m_controller.ShutDown();
        break;
    }
}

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
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        field->insert(QGuiApplication::clipboard()->text().replace(lineBreak, QStringLiteral(" ")));
    }
}

void MainWindow::suggestRegularForms()
{
    CardSurface& card = m_controller.card();
    const auto forms = Conjugator::regularForms(card.fieldText(0).trimmed());
    if (!forms) {
        m_controller.messages().inform(Messages::CannotConjugate);
        return;
    }
    card.loadAndShow(WindowState::Normal);
    for (int i = 1; i < VerbRecord::FieldCount; ++i) {
        // The auxiliary cannot be told from the spelling; text the user typed is never replaced.
        if (i == VerbRecord::index(VerbRecord::Field::Auxiliary) || !card.fieldText(i).trimmed().isEmpty())
            continue;
        card.setFieldText(i, (*forms)[size_t(i)]);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    m_controller.ShutDown();
    event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        const auto combination = static_cast<QKeyEvent*>(event)->keyCombination();
        if (field && field->window() == this && combination.keyboardModifiers() == Qt::ControlModifier &&
            (combination.key() == Qt::Key_X || combination.key() == Qt::Key_C || combination.key() == Qt::Key_V))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}
