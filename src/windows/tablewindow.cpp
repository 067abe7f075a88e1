// SPDX-License-Identifier: GPL-2.0-or-later
#include "tablewindow.h"

#include "colors.h"
#include "fonts.h"
#include "icons.h"
#include "numberheader.h"
#include "recordcontroller.h"
#include "tablemodel.h"
#include "twips.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

namespace {

// Between the card and a table beside it; the table at least as wide as the frame's designed client area.
constexpr int GapTwips = 120;
constexpr int BesideCardTwips = 8085;

void makeFixedCells(QHeaderView* header)
{
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

TableWindow::TableWindow(QMdiArea& area, RecordController& controller, QWidget* owner)
    : QMdiSubWindow(owner), m_area(area), m_controller(controller), m_model(new TableModel(this)),
      m_grid(new QTableView(this))
{
    setObjectName(QStringLiteral("frmTable"));
    hide();
    setWindowTitle(tr("活用一覧表"));
    // Without an icon of its own the window would show the toolkit's logo.
    setWindowIcon(Icons::emblem());
    setFont(Fonts::mincho(9));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Colors::Green);
    setPalette(palette);
    setAutoFillBackground(true);

    m_grid->setObjectName(QStringLiteral("grdTable"));
    m_grid->setAccessibleName(windowTitle());
    // The back colour is the window's own; the grid keeps the toolkit's colours.
    QPalette gridPalette = m_grid->palette();
    gridPalette.setColor(QPalette::Window, QPalette().color(QPalette::Window));
    m_grid->setPalette(gridPalette);
    m_grid->setVerticalHeader(new NumberHeader(m_grid));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Every field carries its trailing spaces, which an ellipsis would replace.
    m_grid->setTextElideMode(Qt::ElideNone);
    m_grid->setWordWrap(false);
    makeFixedCells(m_grid->horizontalHeader());
    makeFixedCells(m_grid->verticalHeader());
    // Column 0 keeps the toolkit's default column width; rows are as low as the font allows, like the headings.
    m_grid->verticalHeader()->setFixedWidth(m_grid->horizontalHeader()->defaultSectionSize());
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->minimumSectionSize());

    // The view's corner button is the heading cell of column 0; it has no text of its own.
    m_corner = m_grid->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        m_numberColumnCurrent = false;
        m_headingCurrent.reset();
    });
    setWidget(m_grid);
}

void TableWindow::selectCell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= TableSurface::ColumnCount)
        return;
    if (row == 0) {
        m_headingCurrent = column;
        return;
    }
    const QModelIndex cell = m_model->modelIndex(row, qMax(column, 1));
    // The program's moves of the current cell never scroll the grid; the user's do.
    const bool autoScroll = m_grid->hasAutoScroll();
    m_grid->setAutoScroll(false);
    m_grid->selectionModel()->setCurrentIndex(cell, column >= 1 ? QItemSelectionModel::ClearAndSelect
                                                                : QItemSelectionModel::Clear);
    m_grid->setAutoScroll(autoScroll);
    m_numberColumnCurrent = column == 0;
}

void TableWindow::setCellText(const QString& text)
{
    m_model->setCellText(currentRow(), currentColumn(), text);
    // A heading on one line: its column is at least as wide as the heading.
    if (currentRow() == 0 && currentColumn() > 0) {
        const int column = TableModel::viewColumn(currentColumn());
        QHeaderView* header = m_grid->horizontalHeader();
        m_grid->setColumnWidth(column, qMax(m_grid->columnWidth(column), header->sectionSizeHint(column)));
    }
}

void TableWindow::insertRow(int index, const QString& tabSeparated)
{
    m_model->insertCells(index, tabSeparated.split(QLatin1Char('\t')));
}

void TableWindow::removeRow(int index)
{
    m_model->removeCells(index);
}

void TableWindow::putBackRow(int index)
{
    m_model->putBackCells(index);
}

void TableWindow::insertStoredRows(int firstNumber, PrincipalRows rows)
{
    m_model->insertStoredRows(firstNumber, std::move(rows));
}

void TableWindow::insertRowsToRead(int firstNumber, int count, RowReader read)
{
    m_model->insertRowsToRead(firstNumber, count, std::move(read));
}

void TableWindow::setColumnWidthFor(int column, const QString& text)
{
    m_grid->setColumnWidth(TableModel::viewColumn(column), measuredWidth(text));
}

void TableWindow::loadAndShow(WindowState state)
{
    if (!m_loaded) {
        m_loaded = true;
        m_area.addSubWindow(this);
        const QSize area = childAreaSize();
        const qreal dpi = Twips::dpi(this);
        if (!m_cardExtent.isEmpty() && area.width() >= widthBesideCard(m_cardExtent, dpi)) {
            const int left = m_cardExtent.width() + Twips::toPixels(GapTwips, dpi);
            setGeometry(left, 0, area.width() - left, qMin(area.height(), m_cardExtent.height()));
        } else {
            setGeometry(0, 0, area.width(), area.height() * 3 / 4);
        }
        emit placed();
        m_controller.loadTable();
    }
    if (state == WindowState::Normal)
        showNormal();
    else
        showMinimized();
}

void TableWindow::activate()
{
    loadAndShow(WindowState::Normal);
    raise();
    m_area.setActiveSubWindow(this);
    m_grid->setFocus(Qt::OtherFocusReason);
}

bool TableWindow::takeKeyboard()
{
    if (!m_loaded || isMinimized() || mdiArea() != &m_area)
        return false;
    m_area.setActiveSubWindow(this);
    return true;
}

QString TableWindow::cellText(int row, int column) const
{
    return m_model->cellText(row, column);
}

int TableWindow::rowCount() const
{
    return m_model->gridRowCount();
}

QTableView* TableWindow::grid() const
{
    return m_grid;
}

void TableWindow::openBesideCard(const QSize& cardExtent)
{
    m_cardExtent = cardExtent;
}

int TableWindow::widthBesideCard(const QSize& cardExtent, qreal dpi)
{
    return cardExtent.width() + Twips::toPixels(GapTwips, dpi) + Twips::toPixels(BesideCardTwips, dpi);
}

QSize TableWindow::childAreaSize() const
{
    // The load runs before the frame is first shown, when its layouts have not yet given the child area its size.
    QWidgetList chain;
    for (QWidget* w = &m_area; w; w = w->parentWidget())
        chain.prepend(w);
    for (QWidget* w : chain) {
        if (QLayout* layout = w->layout())
            layout->activate();
    }
    return m_area.contentsRect().size();
}

int TableWindow::measuredWidth(const QString& text) const
{
    // Only the empty-file start measures NUL characters; they take the room of spaces.
    QString measured = text;
    measured.replace(QChar(0), QLatin1Char(' '));
    const qreal dpi = Twips::dpi(this);
    return Twips::toPixels(Twips::fromPixels(fontMetrics().horizontalAdvance(measured), dpi), dpi);
}

int TableWindow::currentRow() const
{
    return m_headingCurrent ? 0 : TableModel::gridRow(m_grid->currentIndex());
}

int TableWindow::currentColumn() const
{
    if (m_headingCurrent)
        return *m_headingCurrent;
    return m_numberColumnCurrent ? 0 : TableModel::gridColumn(m_grid->currentIndex());
}

void TableWindow::activateCurrentRow()
{
    const int row = currentRow();
    if (row >= 1)
        m_controller.openRecord(row);
}

void TableWindow::closeEvent(QCloseEvent* event)
{
    // The controller writes into the grid on every save and every new record, so the window stays for the run.
    event->ignore();
    loadAndShow(WindowState::Minimized);
}

bool TableWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner();
        return true;
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Only a double-click on a cell opens a row, and it is the row of that cell, as a press makes it current.
        const QModelIndex cell = m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (cell.isValid()) {
            m_grid->setCurrentIndex(cell);
            m_numberColumnCurrent = false;
            m_headingCurrent.reset();
            activateCurrentRow();
        }
        return true;
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            activateCurrentRow();
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void TableWindow::paintCorner()
{
    QStyleOptionHeader option;
    option.initFrom(m_corner);
    option.rect = m_corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = m_model->cellText(0, 0);
    option.textAlignment = m_grid->verticalHeader()->defaultAlignment();
    QPainter painter(m_corner);
    m_corner->style()->drawControl(QStyle::CE_Header, &option, &painter, m_corner);
}
