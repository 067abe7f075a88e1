// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldcodec.h"
#include "recordcontroller.h"
#include "tablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <cstring>

namespace {

using Rows = QList<QStringList>;

const QStringList A = {"a1", "a2", "a3", "a4", "a5"};
// Holds an accented word, a Japanese one and an empty field, so that the byte conversion is tested
// beyond plain letters.
const QStringList B = {"b1", "città", "行く", "", "b5"};
const QStringList C = {"c1", "c2", "c3", "c4", "c5"};
// Six cells, one more than a record has, as the first is the number column, which stays empty in
// this row.
const QStringList NewEntry = {"", "[新規登録]", "", "", "", ""};

// Rows as the file holds them.
PrincipalRows principalRows(const QList<QStringList>& records)
{
    std::vector<PrincipalRows::Bytes> rows;
    for (const QStringList& fields : records) {
        // The reference is used up before the next emplace_back, which may move the elements.
        PrincipalRows::Bytes& bytes = rows.emplace_back();
        // Field k starts at k times the field length, and each text is padded to its full width
        // first. A record given here needs at least PrincipalCount texts, since they are read
        // without a check.
        for (int k = 0; k < VerbRecord::PrincipalCount; ++k)
            FieldCodec::encodeInto(VerbRecord::fixedWidth(fields[k]), bytes.data() + k * VerbRecord::FieldLength);
    }
    return PrincipalRows(std::move(rows));
}

// Builds the row the grid should show for a record: the number as the controller formats it, then
// the fields padded to their fixed width, since the model shows them with their padding.
QStringList storedRow(int number, const QStringList& fields)
{
    QStringList row{RecordController::numberColumnText(number)};
    for (const QString& field : fields)
        row << VerbRecord::fixedWidth(field);
    return row;
}

// The grid as a load leaves it: headings, stored rows A and B, the new-entry row.
void load(TableModel& model)
{
    const QStringList headings = {"h0", "h1", "h2", "h3", "h4", "h5"};
    for (int c = 0; c < TableSurface::ColumnCount; ++c)
        model.setCellText(0, c, headings[c]);
    // A new model has one empty row below the headings. It is made the new-entry row first, and
    // the stored rows inserted at 1 then push it down to row 3.
    model.setCellText(1, 1, NewEntry[1]);
    model.insertStoredRows(1, principalRows({A, B}));
}

Rows loadedRows()
{
    return {{"h0", "h1", "h2", "h3", "h4", "h5"}, storedRow(1, A), storedRow(2, B), NewEntry};
}

// Reads the whole grid by grid numbers, where row 0 holds the headings and column 0 the record
// numbers.
Rows gridRows(const TableModel& model)
{
    Rows rows;
    for (int r = 0; r < model.gridRowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < TableSurface::ColumnCount; ++c)
            cells << model.cellText(r, c);
        rows << cells;
    }
    return rows;
}

// What a view shows: the horizontal header as row 0, the vertical header as column 0.
Rows viewRows(const TableModel& model)
{
    Rows rows;
    // The corner cell belongs to neither header of a view, so it is taken from the grid itself.
    QStringList headings{model.cellText(0, 0)};
    for (int c = 0; c < model.columnCount(); ++c)
        headings << model.headerData(c, Qt::Horizontal).toString();
    rows << headings;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells{model.headerData(r, Qt::Vertical).toString()};
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.data(model.index(r, c)).toString();
        // Model index (r, c) is grid cell (r + 1, c + 1). The result has the same layout as
        // gridRows, so the tests can compare both with one expected value.
        rows << cells;
    }
    return rows;
}

} // namespace

// The model is addressed in two ways: by grid numbers, which count the headings and the number
// column, and by Qt indexes, which leave both to the headers. The tests change it through the grid
// calls and then compare both views with one expected table. Signal spies check that views are
// told about the change with the right rows, which are one lower than the grid's.
class TestTableModel : public QObject {
    Q_OBJECT

private slots:
    void startsWithOneEmptyRow();
    void loadShowsTheStoredBytes();
    void insertsRows_data();
    void insertsRows();
    void putsBackARow_data();
    void putsBackARow();
    void writesCells_data();
    void writesCells();
    void cellsAreNotEditable();
    void passesTheItemModelTester();
    void readsRowsWhenShown_data();
    void readsRowsWhenShown();
};

void TestTableModel::startsWithOneEmptyRow()
{
    TableModel model;
    // Two grid rows of six cells become one model row of five columns, because the headings and
    // the number column are headers.
    QCOMPARE(gridRows(model), (Rows{QStringList(6, QString()), QStringList(6, QString())}));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 5);
}

void TestTableModel::loadShowsTheStoredBytes()
{
    TableModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    load(model);
    QCOMPARE(gridRows(model), loadedRows());
    QCOMPARE(viewRows(model), loadedRows());
    // All the loaded rows arrive in one insert.
    QCOMPARE(inserted.size(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row. Model rows 0 to 1 are grid
    // rows 1 to 2.
    QCOMPARE(inserted[0][1].toInt(), 0);
    QCOMPARE(inserted[0][2].toInt(), 1);
}

void TestTableModel::insertsRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    // Either 1 or 0, which serves both as the expected number of signals and as the flag for
    // whether a row is added.
    QTest::addColumn<int>("inserted");

    const QStringList x = {"x0", "x1"};
    QTest::newRow("above the stored rows") << 1 << x << 1;
    QTest::newRow("between stored rows") << 2 << x << 1;
    QTest::newRow("above the new-entry row") << 3 << x << 1;
    QTest::newRow("below the last row") << 4 << x << 1;
    QTest::newRow("no texts: empty cells") << 3 << QStringList() << 1;
    // The row has six cells, so the seventh text is dropped.
    QTest::newRow("more texts than cells") << 3 << QStringList{"0", "1", "2", "3", "4", "5", "6"} << 1;
    QTest::newRow("never into the headings") << 0 << x << 0;
    // The loaded grid has rows 0 to 3. Index 4 still appends a row, and 5 would leave a gap.
    QTest::newRow("never past the last row") << 5 << x << 0;
}

// Inserting with given texts changes no other row: the rows below move down but keep the numbers
// they show. Putting a row back, tested further on, renumbers them.
void TestTableModel::insertsRows()
{
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    QFETCH(int, inserted);
    TableModel model;
    load(model);
    QSignalSpy spy(&model, &QAbstractItemModel::rowsInserted);

    Rows rows = loadedRows();
    model.insertCells(row, texts);
    // The expected row is cut or filled up to six cells, as the model should do.
    QStringList cells = texts.mid(0, 6);
    while (cells.size() < 6)
        cells << QString();
    if (inserted)
        rows.insert(row, cells);
    QCOMPARE(gridRows(model), rows);
    QCOMPARE(viewRows(model), rows);
    QCOMPARE(spy.size(), inserted);
    if (inserted) {
        // The grid row less one is the model row, since the headings are not counted.
        QCOMPARE(spy[0][1].toInt(), row - 1);
        QCOMPARE(spy[0][2].toInt(), row - 1);
    }
}

void TestTableModel::putsBackARow_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("the first: the stored rows move down, numbered one more") << 1;
    QTest::newRow("between stored rows") << 2;
    QTest::newRow("after the last, before the new entry") << 3;
}

// A row put back has its number and empty parts, and the stored rows below it are numbered one
// higher. With row 2 the new row takes number 2 and the former record 2 becomes 3.
void TestTableModel::putsBackARow()
{
    QFETCH(int, row);
    TableModel model;
    load(model);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.putBackCells(row);
    Rows rows = loadedRows();
    QStringList put{RecordController::numberColumnText(row)};
    while (put.size() < 6)
        put << QString();
    rows.insert(row, put);
    // After the insert the stored rows end at 3 and the new-entry row is 4, which must stay
    // without a number. With row 3 there is nothing to renumber.
    for (int r = row + 1; r <= 3; ++r)
        rows[r][0] = RecordController::numberColumnText(r);
    QCOMPARE(gridRows(model), rows);
    QCOMPARE(viewRows(model), rows);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted[0][1].toInt(), row - 1);
}

void TestTableModel::writesCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Names the signal expected. An empty text means the cell changes without a signal, while
    // "none" means that nothing is written at all.
    QTest::addColumn<QString>("signal");

    QTest::newRow("a heading") << 0 << 2 << "horizontal header";
    // The corner has neither a model index nor a header section, so there is no signal that could
    // name it.
    QTest::newRow("the number heading") << 0 << 0 << "";
    QTest::newRow("the number of a stored row") << 2 << 0 << "vertical header";
    QTest::newRow("a principal part of a stored row") << 1 << 3 << "data";
    QTest::newRow("the last column of a stored row") << 2 << 5 << "data";
    QTest::newRow("the new-entry row") << 3 << 1 << "data";
    QTest::newRow("outside: below the last row") << 4 << 1 << "none";
    QTest::newRow("outside: right of the last column") << 1 << 6 << "none";
}

void TestTableModel::writesCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, signal);
    TableModel model;
    load(model);
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy headers(&model, &QAbstractItemModel::headerDataChanged);

    model.setCellText(row, column, QStringLiteral("written"));
    Rows rows = loadedRows();
    // Also true for the corner, whose signal text is empty: its cell does change.
    if (signal != "none")
        rows[row][column] = QStringLiteral("written");
    QCOMPARE(gridRows(model), rows);
    QCOMPARE(viewRows(model), rows);

    // Both spies are compared in each row, so a wrong signal sent besides the right one is noticed
    // too.
    QCOMPARE(data.size(), signal == "data" ? 1 : 0);
    QCOMPARE(headers.size(), signal.endsWith("header") ? 1 : 0);
    if (signal == "data") {
        // First and last index are the same, so only the written cell is announced.
        QCOMPARE(data[0][0].toModelIndex(), model.index(row - 1, column - 1));
        QCOMPARE(data[0][1].toModelIndex(), model.index(row - 1, column - 1));
    } else if (signal.endsWith("header")) {
        const bool horizontal = signal.startsWith("horizontal");
        QCOMPARE(headers[0][0].value<Qt::Orientation>(), horizontal ? Qt::Horizontal : Qt::Vertical);
        // Header sections count from 0 without the corner: grid column 2 is section 1 of the
        // horizontal header, and grid row 2 is section 1 of the vertical one.
        QCOMPARE(headers[0][1].toInt(), horizontal ? column - 1 : row - 1);
        QCOMPARE(headers[0][2].toInt(), horizontal ? column - 1 : row - 1);
    }
}

void TestTableModel::cellsAreNotEditable()
{
    TableModel model;
    load(model);
    const QModelIndex cell = model.index(0, 0);
    QVERIFY(!(model.flags(cell) & Qt::ItemIsEditable));
    // Writes from a view are refused, although the controller's setCellText still changes cells.
    QVERIFY(!model.setData(cell, QStringLiteral("typed")));
    QCOMPARE(gridRows(model), loadedRows());
}

// Qt's model tester listens to the model's signals and fails the test when rows, indexes or
// signals do not agree. The calls mix each kind of change so that it sees them in one run.
void TestTableModel::passesTheItemModelTester()
{
    TableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    load(model);
    model.insertCells(3, QStringList());
    model.insertCells(1, {" 9", "x"});
    model.insertCells(model.gridRowCount(), {"last"});
    model.insertStoredRows(1, principalRows({C, A}));
    model.putBackCells(2);
    for (int c = 0; c < TableSurface::ColumnCount; ++c)
        model.setCellText(4, c, QStringLiteral("w%1").arg(c));
    model.setCellText(0, 1, QStringLiteral("heading"));
    // These rows are not given now; the function supplies them when they are needed. Here it
    // returns as many copies of B as it is asked for.
    model.insertRowsToRead(3, 300, [](int, int count) { return principalRows(QList<QStringList>(count, B)); });
    model.removeCells(200);
    model.putBackCells(290);
    // The load leaves 4 grid rows. Three inserted rows, two stored ones, one put back and 300 to
    // read make 310; the removal and the last put back cancel out.
    QCOMPARE(model.gridRowCount(), 310);
    // Row 250 is one of the rows to read, so asking for the cell makes the model fetch it. Column
    // 2 holds the second field.
    QCOMPARE(model.cellText(250, 2), VerbRecord::fixedWidth(B[1]));
}

namespace {

// The fields a row of record number holds in readsRowsWhenShown.
QStringList fieldsOf(int number)
{
    // Each text names its record and field, such as "r400 f2", so a row read from the wrong place
    // is seen at once.
    QStringList fields;
    for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
        fields << QStringLiteral("r%1 f%2").arg(number).arg(f);
    return fields;
}

} // namespace

void TestTableModel::readsRowsWhenShown_data()
{
    using Reads = QList<QPair<int, int>>;
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("number");
    QTest::addColumn<Reads>("reads");

    // Records 1 and 2 are loaded, 3 to 602 are to read: 256 model rows a block.
    QTest::newRow("a row of the first block reads the block's unread rows") << "" << 3 << 3 << Reads{{3, 254}};
    // Grid row 400 is model row 399, which lies in the second block, model rows 256 to 511. Those
    // are the records 257 to 512.
    QTest::newRow("a row further down reads its block only") << "" << 400 << 400 << Reads{{257, 256}};
    // The third block starts at record 513, and from there to 602 are 90 records.
    QTest::newRow("the last block ends at the last row") << "" << 602 << 602 << Reads{{513, 90}};
    // Row 401 lies in the same block as 400, so the first request already brought both.
    QTest::newRow("a row read is not read again") << "ask 401" << 400 << 400 << Reads{{257, 256}};
    // The function is asked by the numbers the records have after the removal, so row and record
    // number still agree, and the block begins at 257 as before.
    QTest::newRow("after a removal a row reads the record that moved up")
        << "remove 2" << 399 << 399 << Reads{{257, 256}};
    QTest::newRow("after a put back a row reads the record that moved down")
        << "put back 2" << 401 << 401 << Reads{{257, 256}};
    // Writing one cell must not lose the other fields of a row not read yet. One read in all shows
    // that the block is fetched once, for the write and the later display together.
    QTest::newRow("a cell written keeps the others as read") << "write 400" << 400 << 400 << Reads{{257, 256}};
}

void TestTableModel::readsRowsWhenShown()
{
    using Reads = QList<QPair<int, int>>;
    QFETCH(QString, before);
    QFETCH(int, row);
    QFETCH(int, number);
    QFETCH(Reads, reads);

    TableModel model;
    model.insertStoredRows(1, principalRows({A, B}));
    Reads asked;
    // Notes each request and answers with exactly the records asked for, numbered from the first
    // one on.
    model.insertRowsToRead(3, 600, [&asked](int from, int count) {
        asked.append({from, count});
        QList<QStringList> records;
        for (int n = from; n < from + count; ++n)
            records << fieldsOf(n);
        return principalRows(records);
    });
    // The headings, two loaded rows, 600 unread ones and the empty last row.
    QCOMPARE(model.gridRowCount(), 1 + 2 + 600 + 1);
    // The numbers need no read.
    QCOMPARE(model.headerData(599, Qt::Vertical).toString(), RecordController::numberColumnText(600));
    QCOMPARE(asked, Reads());

    if (before == "ask 401") {
        // The value is not used; the call is made for the read it causes.
        model.cellText(401, 1);
    } else if (before == "remove 2") {
        model.removeCells(2);
    } else if (before == "put back 2") {
        model.putBackCells(2);
    } else if (before == "write 400") {
        model.setCellText(400, 2, QStringLiteral("written"));
    }
    QStringList expected = storedRow(number, fieldsOf(number));
    if (before == "write 400")
        expected[2] = QStringLiteral("written");
    QStringList shown;
    for (int c = 0; c < TableSurface::ColumnCount; ++c)
        shown << model.cellText(row, c);
    QCOMPARE(shown, expected);
    // Asks once more the way a view does, by model index. It must give the same text and cause no
    // further read.
    QCOMPARE(model.data(model.modelIndex(row, 5)).toString(), expected[5]);
    QCOMPARE(asked, reads);
}

QTEST_MAIN(TestTableModel)
#include "tst_tablemodel.moc"
