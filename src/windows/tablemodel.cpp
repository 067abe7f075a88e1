// SPDX-License-Identifier: GPL-2.0-or-later
#include "tablemodel.h"

#include "recordcontroller.h"

// Answers the view and the grid-coordinate calls from rows of two kinds: rows that own their
// texts, and rows that hold only a number and, once read, an index into m_raw. data, headerData
// and cellText all end in rowText, which decodes a cell on demand and calls readAround when the
// row's bytes are not there yet. The inserting and removing methods change m_rows between the
// begin and end calls that keep attached views in step, and removing or putting back a row also
// renumbers the rows below it. The model starts with one row of empty texts.
TableModel::TableModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_rows.push_back(Row{-1, 0, std::make_unique<Texts>()});
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TableSurface::ColumnCount - 1;
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    // checkIndex turns away an index that is out of range or belongs to another model, since
    // m_rows is subscripted unchecked below.
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    return rowText(m_rows[size_t(index.row())], index.column() + 1);
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < TableSurface::ColumnCount - 1 ? QVariant(m_headings[size_t(section + 1)]) : QVariant();
    return section < int(m_rows.size()) ? QVariant(rowText(m_rows[size_t(section)], 0)) : QVariant();
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    // Only the program writes cells.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

bool TableModel::isCell(int row, int column) const
{
    return row >= 0 && row < gridRowCount() && column >= 0 && column < TableSurface::ColumnCount;
}

QString TableModel::rowText(const Row& row, int column) const
{
    if (row.texts)
        return (*row.texts)[size_t(column)];
    // The number comes from the row itself, so painting the vertical header reads no records.
    if (column == 0)
        return RecordController::numberColumnText(row.number);
    if (row.raw < 0)
        readAround(row);
    // raw is still -1 when there is no reader or it returned too few rows; the cell then shows
    // blanks of the field's length. m_raw has no number column, so grid column 1 is its column 0.
    return row.raw < 0 ? QString(VerbRecord::FieldLength, u' ') : m_raw.text(row.raw, column - 1);
}

void TableModel::readAround(const Row& row) const
{
    // As many rows as a view shows many times over, so that scrolling reads seldom.
    constexpr size_t BlockRows = 256;
    if (!m_read)
        return;
    // The index comes from the address, so row must be an element of m_rows, not a copy. Index 300
    // gives the block from 256 up to 512, or to the last row if that comes first.
    const size_t at = size_t(&row - m_rows.data());
    const size_t begin = at - at % BlockRows;
    const size_t end = qMin(begin + BlockRows, m_rows.size());
    // Unread rows show stored records, which stand in the grid in the order of their numbers.
    int from = 0;
    // Zero in from means no unread row found yet, as row numbers start at 1. The row that caused
    // the read is itself unread, so the range is never empty.
    int to = 0;
    for (size_t i = begin; i < end; ++i) {
        const Row& unread = m_rows[i];
        if (unread.texts || unread.raw >= 0)
            continue;
        from = from == 0 ? unread.number : qMin(from, unread.number);
        to = qMax(to, unread.number);
    }
    // One call spans the lowest to the highest unread number. With 257 and 259 unread it asks for
    // 3 rows; if 258 was already read, it keeps its old index and the second copy goes unused.
    const PrincipalRows read = m_read(from, to - from + 1);
    // Taken before the append, this is where the first new row will stand: with 10 rows held and
    // from 257, number 259 gets index 12. Rows beyond a short answer stay at -1 and are asked for
    // again.
    const int firstRaw = m_raw.count();
    for (size_t i = begin; i < end; ++i) {
        Row& unread = m_rows[i];
        if (!unread.texts && unread.raw < 0 && unread.number - from < read.count())
            unread.raw = firstRaw + unread.number - from;
    }
    m_raw.append(read);
}

QModelIndex TableModel::modelIndex(int gridRow, int gridColumn) const
{
    return index(gridRow - 1, viewColumn(gridColumn));
}

QString TableModel::cellText(int row, int column) const
{
    if (!isCell(row, column))
        return QString();
    return row == 0 ? m_headings[size_t(column)] : rowText(m_rows[size_t(row - 1)], column);
}

void TableModel::setCellText(int row, int column, const QString& text)
{
    // Every save rewrites the row's unchanged number, and a header change makes the view measure its sections again.
    if (!isCell(row, column) || cellText(row, column) == text)
        return;
    if (row == 0) {
        m_headings[size_t(column)] = text;
    } else {
        Row& target = m_rows[size_t(row - 1)];
        if (!target.texts) {
            // The other cells keep what they showed.
            auto texts = std::make_unique<Texts>();
            // rowText may read a block here, but that only fills in raw and leaves m_rows in
            // place, so target stays valid. The texts are attached after the loop because rowText
            // prefers them once they are set.
            for (int c = 0; c < TableSurface::ColumnCount; ++c)
                (*texts)[size_t(c)] = rowText(target, c);
            target.texts = std::move(texts);
        }
        (*target.texts)[size_t(column)] = text;
    }
    emitCellChanged(row, column);
}

void TableModel::emitCellChanged(int row, int column)
{
    // The corner cell belongs to neither header's sections, so there is no section to announce.
    if (row == 0 && column == 0)
        return;
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
    } else if (column == 0) {
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    } else {
        const QModelIndex cell = modelIndex(row, column);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
    }
}

void TableModel::insertCells(int row, const QStringList& texts)
{
    if (row < 1 || row > gridRowCount())
        return;
    auto cells = std::make_unique<Texts>();
    for (int c = 0; c < TableSurface::ColumnCount && c < texts.size(); ++c)
        (*cells)[size_t(c)] = texts[c];
    beginInsertRows(QModelIndex(), row - 1, row - 1);
    m_rows.insert(m_rows.begin() + (row - 1), Row{-1, 0, std::move(cells)});
    endInsertRows();
}

void TableModel::putBackCells(int row)
{
    if (row < 1 || row > gridRowCount())
        return;
    insertCells(row, {RecordController::numberColumnText(row)});
    // The later rows move down, each numbered one more; a row without a number (the new entry) keeps none.
    for (size_t i = size_t(row); i < m_rows.size(); ++i) {
        Row& moved = m_rows[i];
        if (!moved.texts)
            ++moved.number;
        else if (!(*moved.texts)[0].isEmpty())
            (*moved.texts)[0] = RecordController::numberColumnText(int(i) + 1);
    }
    // row is also the model index of the first row that moved. When the row was put back at the
    // end, nothing moved and the range would be reversed.
    if (row < int(m_rows.size()))
        emit headerDataChanged(Qt::Vertical, row, int(m_rows.size()) - 1);
}

void TableModel::removeCells(int row)
{
    // gridRowCount() is one past the last row: insertCells accepts it to append, but here there is
    // no row to remove.
    if (row < 1 || row >= gridRowCount())
        return;
    beginRemoveRows(QModelIndex(), row - 1, row - 1);
    m_rows.erase(m_rows.begin() + (row - 1));
    endRemoveRows();
    // Rows read at the load keep their bytes; only the number moves. A row without a number (the new entry) keeps
    // none.
    for (size_t i = size_t(row - 1); i < m_rows.size(); ++i) {
        // After grid row 5 is removed, i starts at 4 with the old row 6: without texts its number
        // drops from 6 to 5, with texts it gets 4 + 1 = 5.
        Row& moved = m_rows[i];
        if (!moved.texts)
            --moved.number;
        else if (!(*moved.texts)[0].isEmpty())
            (*moved.texts)[0] = RecordController::numberColumnText(int(i) + 1);
    }
    if (row - 1 < int(m_rows.size()))
        emit headerDataChanged(Qt::Vertical, row - 1, int(m_rows.size()) - 1);
}

void TableModel::insertRowsToRead(int firstNumber, int count, TableSurface::RowReader read)
{
    const int gridRow = firstNumber;
    if (count <= 0 || gridRow < 1 || gridRow > gridRowCount())
        return;
    // The one reader serves all unread rows, including those of earlier calls. It is set before
    // the insertion is announced, since a view may ask for the new cells at once.
    m_read = std::move(read);
    const int at = gridRow - 1;
    beginInsertRows(QModelIndex(), at, at + count - 1);
    std::vector<Row> added(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        added[size_t(i)].number = firstNumber + i;
    // A Row owns its texts through a unique_ptr and cannot be copied, hence the move iterators.
    m_rows.insert(m_rows.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
}

void TableModel::insertStoredRows(int firstNumber, PrincipalRows rows)
{
    const int gridRow = firstNumber;
    if (rows.isEmpty() || gridRow < 1 || gridRow > gridRowCount())
        return;
    // Both counts are needed before rows is moved from or appended. With 100 rows already held,
    // the first new row gets index 100, whatever its number.
    const int count = rows.count();
    const int firstRaw = m_raw.count();
    // The load's 3 MB of rows are taken over, not copied.
    if (m_raw.isEmpty())
        m_raw = std::move(rows);
    else
        m_raw.append(rows);

    std::vector<Row> added(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        added[size_t(i)].raw = firstRaw + i;
        added[size_t(i)].number = firstNumber + i;
    }
    const int at = gridRow - 1;
    beginInsertRows(QModelIndex(), at, at + count - 1);
    m_rows.insert(m_rows.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    endInsertRows();
}
