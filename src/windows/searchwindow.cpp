// SPDX-License-Identifier: GPL-2.0-or-later
#include "searchwindow.h"

#include "cardsurface.h"
#include "cardwindow.h"
#include "fieldheadings.h"
#include "icons.h"
#include "messageboxes.h"
#include "messages.h"
#include "recordcontroller.h"
#include "searchresultsmodel.h"
#include "sharedlexicon.h"
#include "twips.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Its first place: the top right corner of the child area, 5 by 3.75 inches.
constexpr int WidthTwips = 7200;
constexpr int HeightTwips = 5400;

} // namespace

SearchWindow::SearchWindow(QMdiArea& area, RecordController& controller, RecordSearch& search, MessageBoxes& messages,
                           SharedLexicon& lexicon, CardWindow& card, std::function<void()> fillCard, QWidget* owner)
    : QMdiSubWindow(owner), m_area(area), m_controller(controller), m_search(search), m_messages(messages),
      m_card(card), m_fillCard(std::move(fillCard)), m_lexicon(lexicon),
      m_model(new SearchResultsModel(
          search, [&controller] { return controller.searchCard(); }, this)),
      m_query(new QLineEdit), m_list(new QTableView), m_notFound(new QLabel(tr("見つかりません"), m_list->viewport()))
{
    setObjectName(QStringLiteral("frmSearch"));
    hide();
    setWindowTitle(tr("活用形の検索"));
    setWindowIcon(Icons::emblem());

    m_query->setObjectName(QStringLiteral("txtSearch"));
    m_query->setAccessibleName(windowTitle());
    m_query->setClearButtonEnabled(true);

    m_list->setObjectName(QStringLiteral("grdSearch"));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setTabKeyNavigation(false);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->verticalHeader()->minimumSectionSize());
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->horizontalHeader()->setSectionsClickable(false);
    // Widths from the longest texts a column holds, so that a list of 1000 rows is never measured row by row; each
    // at least as wide as its heading, the form's column taking the rest.
    const QFontMetrics metrics = m_list->fontMetrics();
    const int margin = 2 * metrics.averageCharWidth();
    int headingWidth = 0;
    for (int f = 0; f < VerbRecord::FieldCount; ++f)
        headingWidth = qMax(headingWidth, metrics.horizontalAdvance(FieldHeadings::field(f)));
    const std::array<int, SearchResultsModel::ColumnCount> content = {
        metrics.horizontalAdvance(QStringLiteral("32767")), metrics.horizontalAdvance(QString(12, u'm')), headingWidth,
        metrics.horizontalAdvance(QString(12, u'm'))};
    const QFontMetrics headerMetrics = m_list->horizontalHeader()->fontMetrics();
    for (int column = 0; column < SearchResultsModel::ColumnCount; ++column) {
        const int heading =
            headerMetrics.horizontalAdvance(m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
            2 * headerMetrics.averageCharWidth();
        m_columnWidths[size_t(column)] = qMax(content[size_t(column)] + margin, heading);
    }
    setColumnWidths();
    // Each new search resets the model, and with it the header's widths.
    connect(m_model, &QAbstractItemModel::modelReset, this, &SearchWindow::setColumnWidths);

    m_notFound->setObjectName(QStringLiteral("lblNotFound"));
    m_notFound->setAlignment(Qt::AlignCenter);
    m_notFound->hide();

    auto* face = new QWidget;
    auto* layout = new QVBoxLayout(face);
    layout->addWidget(m_query);
    layout->addWidget(m_list, 1);
    setWidget(face);

    m_query->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_query, &QLineEdit::textChanged, m_model, &SearchResultsModel::setQuery);
    connect(m_model, &SearchResultsModel::searchFinished, this, &SearchWindow::showResults);
    connect(m_list, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
    m_model->setAnalyser([this](const QString& form) {
        QList<SearchResultsModel::Analysis> analyses;
        // While the lexicon's table is made the records are searched alone, and the query again once it is ready.
        if (!m_lexicon.isReady()) {
            if (!std::exchange(m_awaitingLexicon, true))
                m_lexicon.whenReady(this, [this] {
                    m_awaitingLexicon = false;
                    m_model->setQuery(m_model->query());
                });
            return analyses;
        }
        return m_lexicon.recognise(form) + m_lexicon.recogniseCompound(form);
    });
    // Back from the card, whose edits or saves may have changed what the query finds.
    connect(this, &QMdiSubWindow::aboutToActivate, m_model, &SearchResultsModel::refreshIfChanged);
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::open()
{
    if (!mdiArea()) {
        // Read once the window shows, so that the first key finds all it needs: the stored records, and the
        // lexicon's table, which is made in the background if this machine has none yet.
        QTimer::singleShot(0, this, [this] {
            m_search.prepare();
            m_lexicon.prepare();
        });
        m_area.addSubWindow(this);
        const qreal dpi = Twips::dpi(this);
        // Wide enough for every column, the form's whole, where the child area has the room.
        int columns = m_list->frameWidth() * 2 + m_list->verticalScrollBar()->sizeHint().width();
        for (const int width : m_columnWidths)
            columns += width;
        const QMargins face = widget()->layout()->contentsMargins();
        const QMargins frame = contentsMargins();
        const int wanted =
            qMax(Twips::toPixels(WidthTwips, dpi), columns + face.left() + face.right() + frame.left() + frame.right());
        resize(qMin(wanted, qMax(m_area.viewport()->width(), Twips::toPixels(WidthTwips, dpi))),
               Twips::toPixels(HeightTwips, dpi));
        move(qMax(0, m_area.viewport()->width() - width()), 0);
        emit placed();
    }
    // Closing a sub-window closes the widget it holds as well: both come back.
    widget()->show();
    showNormal();
    raise();
    m_area.setActiveSubWindow(this);
    m_model->refreshIfChanged();
    m_query->setFocus(Qt::ShortcutFocusReason);
    m_query->selectAll();
}

void SearchWindow::setColumnWidths()
{
    for (int column = 0; column < SearchResultsModel::ColumnCount; ++column)
        m_list->setColumnWidth(column, m_columnWidths[size_t(column)]);
}

void SearchWindow::showResults()
{
    m_list->clearSpans();
    const int rows = m_model->rowCount();
    // A row without a record (the count of the rest) reads across the whole list.
    for (int row = 0; row < rows; ++row) {
        if (!m_model->target(row))
            m_list->setSpan(row, 0, 1, SearchResultsModel::ColumnCount);
    }
    if (rows > 0)
        m_list->setCurrentIndex(m_model->index(0, 0));
    const bool nothing = rows == 0 && !m_query->text().trimmed().isEmpty();
    if (nothing)
        m_notFound->setGeometry(m_list->viewport()->rect());
    m_notFound->setVisible(nothing);
}

void SearchWindow::openRow(int row)
{
    if (const auto analysis = m_model->analysis(row))
        openAnalysis(*analysis);
    else if (const auto target = m_model->target(row))
        openRecordAt(target->number, target->field);
}

void SearchWindow::openRecordAt(int number, int field)
{
    // The card already shows its own record, edits and all: it only comes forward.
    if (number != m_controller.currentRecord() && !m_controller.openRecord(number))
        return;
    m_card.activate();
    m_card.field(field)->setFocus(Qt::OtherFocusReason);
}

void SearchWindow::openAnalysis(const SearchResultsModel::Analysis& analysis)
{
    if (const int number = m_search.findInfinitive(analysis.infinitive, m_controller.searchCard())) {
        openRecordAt(number, analysis.field);
        return;
    }
    if (!m_messages.ask(Messages::notInCollection().arg(analysis.infinitive)))
        return;
    // As 活用形登録: the card saved, then a new record, which stays unsaved for the user to look at.
    if (!m_controller.addRecord(analysis.infinitive))
        return;
    m_fillCard();
    m_card.activate();
    m_card.field(analysis.field)->setFocus(Qt::OtherFocusReason);
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_query || watched == m_list)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return QMdiSubWindow::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openRow(m_list->currentIndex().row());
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The list moves while the keyboard stays in the text field.
            if (watched == m_query) {
                QCoreApplication::sendEvent(m_list, event);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}
