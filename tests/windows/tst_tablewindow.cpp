// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "typing.h"

#include "colors.h"
#include "messages.h"
#include "tablemodel.h"
#include "twips.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionTitleBar>
#include <QTableView>

namespace {

using Rows = QList<QStringList>;

const QStringList Headings = {"番号", "動詞（不定形）", "過去分詞", "現在分詞", "助動詞", "ジェルンディオ"};
const QStringList NewEntryRow = {"", "[新規登録]", "", "", "", ""};
// The row of a new record that has not been saved: it has no number yet, unlike a stored row with
// empty fields.
const QStringList EmptyRow = {"", "", "", "", "", ""};
// The largest value of a signed 16-bit integer, and the highest number of records the table is
// tested with.
constexpr int LastRecord = 32767;

// A grid row as the controller writes it: the number and the five padded principal parts.
QStringList recordRow(int number, const QStringList& principal)
{
    QStringList row{RecordController::numberColumnText(number)};
    for (const QString& text : principal)
        row << padded(text);
    return row;
}

// The five principal parts in the order of the grid columns 1 to 5. The texts are unpadded;
// recordRow pads them for comparison.
const QStringList Parlare = {"parlare", "parlato", "parlante", "avere", "parlando"};
const QStringList Credere = {"credere", "creduto", "credente", "avere", "credendo"};
const QStringList Partire = {"partire", "partito", "partente", "essere", "partendo"};

// The grid expected after starting with threeVerbs(). Most tests begin from it, and many change
// single rows of it for their own result.
Rows threeVerbRows()
{
    return {Headings, recordRow(1, Parlare), recordRow(2, Credere), recordRow(3, Partire), NewEntryRow};
}

// A file of 32767 records, all zero bytes but the given ones.
QByteArray limitFile(const QMap<int, QStringList>& records)
{
    // The size is multiplied as qsizetype, so the product is not limited to the range of int.
    QByteArray bytes(qsizetype(LastRecord) * VerbRecord::RecordLength, '\0');
    // Records are numbered from 1, so record n begins at (n - 1) times the record length. The
    // replacement has to be one full record long, or the records after it would shift.
    for (auto it = records.begin(); it != records.end(); ++it)
        bytes.replace(qsizetype(it.key() - 1) * VerbRecord::RecordLength, VerbRecord::RecordLength,
                      recordBytes(it.value()));
    return bytes;
}

// The grid of a started program, normal and on screen.
QTableView* shownGrid(Program& p)
{
    if (p.table().isMinimized())
        p.table().loadAndShow(WindowState::Normal);
    // Waits for the grid to become visible, since mouse events need a laid-out widget. A timeout
    // gives null, which callers have to check.
    QTableView* grid = p.table().grid();
    if (!QTest::qWaitFor([grid] { return grid->isVisible(); }))
        return nullptr;
    return grid;
}

QPoint cellCentre(QTableView* grid, int row, int column)
{
    // Takes grid numbers and turns them into a model index by subtracting one from each.
    const QModelIndex cell = grid->model()->index(row - 1, column - 1);
    // visualRect gives the position inside the viewport, so a row further down has to be scrolled
    // into sight before its centre can be clicked.
    grid->scrollTo(cell);
    return grid->visualRect(cell).center();
}

// The two ways a user opens a row. Tests that take this as a column check that both lead to the
// same result.
enum class Activation { DoubleClick, Enter };

// Row 0: no row picked, the grid's current row is used as it is.
void activateRow(Program& p, Activation how, int row)
{
    QTableView* grid = shownGrid(p);
    // A failed check in a helper leaves the helper only. The test is marked as failed, but its
    // caller goes on with the next line.
    QVERIFY(grid);
    if (how == Activation::DoubleClick) {
        // A double-click needs a cell to land on, so row 0 makes sense with Enter alone.
        QVERIFY(row > 0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, 1));
        return;
    }
    // The click makes the row current, and Return then opens whatever row is current.
    if (row > 0)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, 1));
    QTest::keyClick(grid, Qt::Key_Return);
}

// Types into the card's principal fields and saves, as the card's buttons do.
void saveTyped(Program& p, const QStringList& principal)
{
    // Takes as many texts as are given; with fewer than five the remaining fields stay as they
    // are.
    for (int i = 0; i < principal.size(); ++i)
        typeInto(p.field(i), principal[i]);
    QVERIFY(p.controller().SaveCurrentRecord());
}

// The start of a record as it is stored: five fields of 20 bytes, which are the 100 bytes the
// tests cut from the file.
QByteArray principalBytes(const QStringList& principal)
{
    return recordBytes(principal).left(VerbRecord::PrincipalCount * VerbRecord::FieldLength);
}

} // namespace

// QtTest keeps the values of data columns by their meta type, so these two enumerations must be
// declared before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(Activation)
Q_DECLARE_METATYPE(QTest::MouseAction)

class TestTableWindow : public QObject {
    Q_OBJECT

private slots:
    void startUpListsTheFile_data();
    void startUpListsTheFile();
    void windowAndGrid();
    void userCannotEditCells();
    void placeInTheChildArea_data();
    void placeInTheChildArea();
    void columnWidthsMeasureTheWorkRecord_data();
    void columnWidthsMeasureTheWorkRecord();
    void activation_data();
    void activation();
    void unsavedNewRecordAsksAgainAndLeavesNoGap();
    void headingsStayOnOneLine();
    void untouchedNewCardIsNotStored_data();
    void untouchedNewCardIsNotStored();
    void activationDropsUnsavedEdits_data();
    void activationDropsUnsavedEdits();
    void clicksOutsideTheCellsKeepTheCurrentRow_data();
    void clicksOutsideTheCellsKeepTheCurrentRow();
    void saveRewritesItsRow_data();
    void saveRewritesItsRow();
    void surfaceInsertsRows_data();
    void surfaceInsertsRows();
    void surfaceWritesTheCurrentCell_data();
    void surfaceWritesTheCurrentCell();
    void gridFollowsTheWindow_data();
    void gridFollowsTheWindow();
    void closeIsRefused_data();
    void closeIsRefused();
    void fileAtTheRecordLimit();
    void newEntryRowAtTheRecordLimit();
};

void TestTableWindow::startUpListsTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Rows>("rows");

    QTest::newRow("three records") << threeVerbs() << threeVerbRows();
    // An empty file still gives a row for record 1, which exists on the card but not in the file.
    // It shows no number.
    QTest::newRow("empty file: the new record's empty row, then the new-entry row")
        << QByteArray() << Rows{Headings, EmptyRow, NewEntryRow};

    const QStringList accented = {"città", "potè", "perché", "ああ行く", "ＡＢＣ"};
    QTest::newRow("accented and Japanese fields")
        << recordBytes(accented) + recordBytes(Credere)
        << Rows{Headings, recordRow(1, accented), recordRow(2, Credere), NewEntryRow};

    // The record count is rounded to the nearest whole number and a half goes to the even one: 2.5
    // becomes 2 here, and 1.5 becomes 2 in the next row.
    QTest::newRow("two and a half records count as two")
        << threeVerbs().left(VerbRecord::RecordLength * 5 / 2)
        << Rows{Headings, recordRow(1, Parlare), recordRow(2, Credere), NewEntryRow};
    // The half record still reaches past the principal parts, so the row of credere is complete.
    QTest::newRow("one and a half records count as two")
        << threeVerbs().left(VerbRecord::RecordLength * 3 / 2)
        << Rows{Headings, recordRow(1, Parlare), recordRow(2, Credere), NewEntryRow};
}

void TestTableWindow::startUpListsTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(Rows, rows);
    Program p;
    QVERIFY(p.start(file));
    QCOMPARE(gridRows(p.table()), rows);
    // One row per record the controller knows, then the new-entry row.
    QCOMPARE(p.controller().recordCount(), rows.size() - 2);
}

void TestTableWindow::windowAndGrid()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    TableWindow& table = p.table();
    // The object names are checked because other code and tests find the window and its grid by
    // them.
    QCOMPARE(p.frame->findChild<TableWindow*>(QStringLiteral("frmTable")), &table);
    QCOMPARE(p.frame->findChild<QTableView*>(QStringLiteral("grdTable")), table.grid());
    QCOMPARE(table.widget(), table.grid());
    QCOMPARE(table.mdiArea(), p.frame->mdiArea());
    QCOMPARE(table.windowTitle(), QStringLiteral("活用一覧表"));
    QCOMPARE(table.font().family(), QStringLiteral("ＭＳ 明朝"));
    QCOMPARE(table.font().pointSizeF(), 9.0);
    QCOMPARE(table.palette().color(QPalette::Window), Colors::Green);
    const Qt::WindowFlags flags = table.windowFlags();
    QVERIFY(flags.testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
    // The program's emblem, where the toolkit's logo stood.
    QVERIFY(table.testAttribute(Qt::WA_SetWindowIcon));
    // Both images are brought to the same format first, since images of different formats do not
    // compare as equal.
    QCOMPARE(table.windowIcon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(QStringLiteral(":/icons/emblem-32.xpm")).convertToFormat(QImage::Format_ARGB32));
    // Section 0 of the header is grid column 1; the number heading belongs to the corner.
    QCOMPARE(table.grid()->model()->headerData(0, Qt::Horizontal).toString(), Headings[1]);
}

void TestTableWindow::userCannotEditCells()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QTableView* grid = shownGrid(p);
    QVERIFY(grid);
    // Makes a cell current, so that the keys below have something to act on. F2, plain typing and
    // Delete are the keys by which a table might start to edit or clear a cell.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, 1));
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(grid, QStringLiteral("xy"));
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(gridRows(p.table()), threeVerbRows());
    QCOMPARE(grid->model()->flags(grid->model()->index(1, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
}

void TestTableWindow::placeInTheChildArea_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("three records: shown normal at once") << threeVerbs();
    QTest::newRow("empty file: minimised first, then normal") << QByteArray();
}

void TestTableWindow::placeInTheChildArea()
{
    QFETCH(QByteArray, file);
    Program p;
    QVERIFY(p.start(file));
    // With no records the table starts minimised; with records it is shown at once. After
    // loadAndShow both cases must have the same place.
    QCOMPARE(p.table().isMinimized(), file.isEmpty());
    p.table().loadAndShow(WindowState::Normal);
    // The child area as it was at the load, before any scroll bar.
    const QSize area = p.frame->mdiArea()->contentsRect().size();
    // Full width and three quarters of the height. The product is formed before the division, so a
    // height of 401 gives 1203 / 4 = 300.
    QCOMPARE(p.table().geometry(), QRect(0, 0, area.width(), area.height() * 3 / 4));
}

void TestTableWindow::columnWidthsMeasureTheWorkRecord_data()
{
    QTest::addColumn<QByteArray>("file");
    // The texts whose widths the columns should have: the principal parts of record 1, before
    // padding.
    QTest::addColumn<QStringList>("measured");

    QTest::newRow("record 1 of single-byte letters") << threeVerbs() << Parlare;
    const QStringList wide = {"行く", "行った", "ＡＢＣＤＥＦＧＨＩＪ", "ある", "行って"};
    QTest::newRow("record 1 with double-byte letters") << recordBytes(wide) + threeVerbs() << wide;
    // Nothing read yet: 20 NUL characters, which take the room of 20 spaces.
    QTest::newRow("empty file") << QByteArray() << QStringList(5, QString());
}

// Each column is as wide as the padded text of record 1 in that column. The window measures in
// twips, and at 96 dpi a pixel is 1440 / 96 = 15 twips, so nothing is lost on the way back to
// pixels.
void TestTableWindow::columnWidthsMeasureTheWorkRecord()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, measured);
    Program p;
    QVERIFY(p.start(file));
    // At 96 dpi a whole pixel is a whole number of twips, so the twips rounding keeps the measured width.
    QCOMPARE(Twips::dpi(&p.table()), 96.0);
    // Measures with the font the grid uses, so the widths can be compared exactly.
    const QFontMetrics metrics(Fonts::mincho(9), &p.table());
    for (int c = 1; c <= 5; ++c)
        QCOMPARE(p.table().grid()->columnWidth(c - 1), metrics.horizontalAdvance(padded(measured[c - 1])));
}

void TestTableWindow::activation_data()
{
    QTest::addColumn<QByteArray>("file");
    // Each kind of row is tried with both ways of opening it where both are possible; the
    // remaining columns say what must be asked, shown and left unchanged.
    QTest::addColumn<Activation>("how");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("cardNormal");
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<Rows>("rows");

    const Rows three = threeVerbRows();
    // After a Yes the new record has an empty row 4, and the new-entry row moves down to 5.
    Rows threeAndNew = three;
    threeAndNew.insert(4, EmptyRow);
    const QString none;
    const QStringList ask{Messages::addForms()};

    QTest::newRow("double-click a stored row") << threeVerbs() << Activation::DoubleClick << 2 << QList<bool>{}
                                               << QStringList{} << "2" << true << padded("credere") << three;
    QTest::newRow("Enter on a stored row") << threeVerbs() << Activation::Enter << 3 << QList<bool>{} << QStringList{}
                                           << "3" << true << padded("partire") << three;
    // Row 0 sends Return without a click, so this tests which row is current right after the
    // start.
    QTest::newRow("Enter before any pick opens the first verb")
        << threeVerbs() << Activation::Enter << 0 << QList<bool>{} << QStringList{} << "1" << true << padded("parlare")
        << three;
    // After a No the card stays minimised on record 1 and the table has no extra row.
    QTest::newRow("double-click the new-entry row, No")
        << threeVerbs() << Activation::DoubleClick << 4 << QList<bool>{false} << ask << "1" << false
        << padded("parlare") << three;
    QTest::newRow("Enter on the new-entry row, No") << threeVerbs() << Activation::Enter << 4 << QList<bool>{false}
                                                    << ask << "1" << false << padded("parlare") << three;
    QTest::newRow("double-click the new-entry row, Yes")
        << threeVerbs() << Activation::DoubleClick << 4 << QList<bool>{true} << ask << "4" << true << none
        << threeAndNew;
    QTest::newRow("Enter on the new-entry row, Yes")
        << threeVerbs() << Activation::Enter << 4 << QList<bool>{true} << ask << "4" << true << none << threeAndNew;

    // The message about missing data already appears at the start, so it stands first in the list
    // of boxes.
    const QStringList emptyStart{Messages::noData(), Messages::addForms()};
    // The row looks like a stored one but its record was never saved, so opening it asks the same
    // question as the new-entry row.
    QTest::newRow("empty file: double-click the unsaved new record's row, No")
        << QByteArray() << Activation::DoubleClick << 1 << QList<bool>{false} << emptyStart << "1" << true << none
        << Rows{Headings, EmptyRow, NewEntryRow};
    // The new record holds nothing: the one asked for takes its place.
    QTest::newRow("empty file: Enter on the unsaved new record's row, Yes")
        << QByteArray() << Activation::Enter << 1 << QList<bool>{true} << emptyStart << "1" << true << none
        << Rows{Headings, EmptyRow, NewEntryRow};
}

void TestTableWindow::activation()
{
    QFETCH(QByteArray, file);
    QFETCH(Activation, how);
    QFETCH(int, row);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, shown);
    QFETCH(QString, label);
    QFETCH(bool, cardNormal);
    QFETCH(QString, infinitive);
    QFETCH(Rows, rows);

    Program p;
    QVERIFY(p.start(file));
    // Queued after the start, so these answers are there for the activation.
    p.boxes.answers.assign(answers.begin(), answers.end());
    activateRow(p, how, row);

    QCOMPARE(p.boxes.shown, shown);
    // An answer left over would mean that a question was not asked.
    QVERIFY(p.boxes.answers.empty());
    QCOMPARE(p.label(), label);
    // Opening a record must bring the card up, while a refused question must leave it minimised.
    QCOMPARE(!p.card().isMinimized() && p.card().isVisible(), cardNormal);
    QCOMPARE(p.field(0)->text(), VerbRecord::withoutPadding(infinitive));
    QCOMPARE(gridRows(p.table()), rows);
    // The headings and the new-entry row are no records, so two rows are taken off.
    QCOMPARE(p.controller().recordCount(), rows.size() - 2);
    // Activation never writes.
    QCOMPARE(p.fileBytes(), file);
}

void TestTableWindow::unsavedNewRecordAsksAgainAndLeavesNoGap()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // One Yes for each request. The second request comes while record 4 is still empty.
    p.boxes.answers = {true, true};
    activateRow(p, Activation::Enter, 4);
    QCOMPARE(p.label(), QStringLiteral("4"));
    activateRow(p, Activation::DoubleClick, 4);
    QCOMPARE(p.boxes.shown, (QStringList{Messages::addForms(), Messages::addForms()}));
    // Record 4 held nothing: the new record asked for again takes its place.
    QCOMPARE(p.label(), QStringLiteral("4"));

    const QStringList amare = {"amare", "amato", "amante", "avere", "amando"};
    // Saving is what gives the new record its row number and its place in the file.
    saveTyped(p, amare);
    Rows rows = threeVerbRows();
    // Row 4 is where the new-entry row stood; inserting there puts the saved record in front of
    // it.
    rows.insert(4, recordRow(4, amare));
    QCOMPARE(gridRows(p.table()), rows);
    const QByteArray bytes = p.fileBytes();
    // Had the second request made a record 5, the file would now be longer or hold an empty record
    // 4.
    QCOMPARE(bytes.size(), 4 * VerbRecord::RecordLength);
    // Record 4 starts after three full records.
    QCOMPARE(bytes.mid(3 * VerbRecord::RecordLength, 100), principalBytes(amare));
}

void TestTableWindow::headingsStayOnOneLine()
{
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QTableView* grid = p.table().grid();
    QHeaderView* header = grid->horizontalHeader();
    // The size hint is the room the header needs for the heading on one line, so no column may be
    // narrower.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        QVERIFY2(grid->columnWidth(c) >= header->sectionSizeHint(c), qPrintable(QString::number(c)));
    // A column measured for a text narrower than its heading still holds the heading on one line.
    TableSurface& table = p.table();
    table.setColumnWidthFor(5, QStringLiteral("a"));
    // Row 0 is the heading row. The heading is written after the narrow width was set, so the
    // width has to grow with it.
    table.selectCell(0, 5);
    table.setCellText(QStringLiteral("ジェルンディオ"));
    // Grid column 5 is column 4 of the view.
    QVERIFY(grid->columnWidth(4) >= header->sectionSizeHint(4));
    QVERIFY(grid->columnWidth(4) >= grid->fontMetrics().horizontalAdvance(QStringLiteral("ジェルンディオ")));
}

void TestTableWindow::untouchedNewCardIsNotStored_data()
{
    QTest::addColumn<QString>("away");
    QTest::addColumn<QString>("label");
    QTest::newRow("|<<") << "first"
                         << "1";
    QTest::newRow("the record scroll bar") << "scroll"
                                           << "2";
    QTest::newRow("a table row") << "row"
                                 << "3";
    // Leaving by the menu ends the test before the label is compared, so the number in this row is
    // not used.
    QTest::newRow("終了") << "exit"
                          << "4";
}

// Adds a new card, types nothing and leaves it in one of four ways. The record must vanish without
// a question and without a change to the file, and the table, the scroll bar and the record count
// must go back to three.
void TestTableWindow::untouchedNewCardIsNotStored()
{
    QFETCH(QString, away);
    QFETCH(QString, label);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    trigger(*p.frame, QStringLiteral("mnuIC"));
    QCOMPARE(p.label(), QStringLiteral("4"));
    // Headings, three stored rows, the empty row of the new card and the new-entry row.
    QCOMPARE(gridRows(p.table()).size(), 6);

    if (away == QLatin1String("first"))
        click(p.card(), QStringLiteral("cmdSelectCard_0"));
    else if (away == QLatin1String("scroll"))
        recordScroll(*p.frame)->setValue(2);
    else if (away == QLatin1String("row"))
        activateRow(p, Activation::DoubleClick, 3);
    else
        trigger(*p.frame, QStringLiteral("mnuFX"));

    QCOMPARE(p.fileBytes(), threeVerbs());
    QVERIFY(p.boxes.shown.isEmpty());
    if (away == QLatin1String("exit")) {
        // After leaving the program only the file, the boxes and the single quit are checked.
        QCOMPARE(p.quits, 1);
        return;
    }
    QCOMPARE(p.label(), label);
    QCOMPARE(gridRows(p.table()), threeVerbRows());
    // The scroll bar's maximum follows the record count, so it would still be 4 if the dropped
    // card were counted.
    QCOMPARE(recordScroll(*p.frame)->maximum(), 3);
    QCOMPARE(p.controller().recordCount(), 3);
}

void TestTableWindow::activationDropsUnsavedEdits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("infinitive");
    QTest::newRow("a stored row") << 2 << padded("credere");
    QTest::newRow("the new-entry row, Yes") << 4 << QString();
}

// Types over the infinitive of record 1, opens another row and answers No to saving. Opening
// record 1 again must show the stored text on the card and in the table.
void TestTableWindow::activationDropsUnsavedEdits()
{
    QFETCH(int, row);
    QFETCH(QString, infinitive);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    p.card().loadAndShow(WindowState::Normal);
    typeInto(p.field(0), QStringLiteral("amare"));
    // Answers the question of the new-entry row. Opening a stored row does not ask it, so the
    // answer is then left unused.
    p.boxes.answers = {true};
    // いいえ to "変更を保存しますか？": the edits go.
    p.boxes.threeWayAnswers = {MessageBoxes::Answer::No};

    activateRow(p, Activation::DoubleClick, row);
    QCOMPARE(p.field(0)->text(), VerbRecord::withoutPadding(infinitive));
    // This second move comes from a card without edits, so no further answer is needed for saving.
    activateRow(p, Activation::DoubleClick, 1);
    QCOMPARE(p.field(0)->text(), "parlare");
    QCOMPARE(p.table().cellText(1, 1), padded("parlare"));
    QCOMPARE(p.fileBytes(), threeVerbs());
}

void TestTableWindow::clicksOutsideTheCellsKeepTheCurrentRow_data()
{
    QTest::addColumn<QTest::MouseAction>("action");
    QTest::newRow("clicks") << QTest::MouseClick;
    QTest::newRow("double-clicks open nothing") << QTest::MouseDClick;
}

// Presses on the headings, the row numbers and the empty space below the rows must neither open a
// record nor move the current row. Return at the end shows which row is still current.
void TestTableWindow::clicksOutsideTheCellsKeepTheCurrentRow()
{
    QFETCH(QTest::MouseAction, action);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    QTableView* grid = shownGrid(p);
    QVERIFY(grid);
    // Makes row 3 current. The presses below aim at the first column and the first row, so a
    // change would be noticed.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 3, 2));
    QHeaderView* headings = grid->horizontalHeader();
    QHeaderView* numbers = grid->verticalHeader();
    const QPoint belowTheRows(cellCentre(grid, 1, 1).x(), grid->viewport()->height() - 3);
    // Makes sure the point lies below the last row; otherwise the press would hit a cell and test
    // something else.
    QVERIFY(!grid->indexAt(belowTheRows).isValid());
    // A header scrolls with the grid, so the section's place is asked for, and the press lands 5
    // pixels inside it.
    QTest::mouseEvent(action, headings->viewport(), Qt::LeftButton, {},
                      QPoint(headings->sectionViewportPosition(0) + 5, headings->height() / 2));
    QTest::mouseEvent(action, numbers->viewport(), Qt::LeftButton, {},
                      QPoint(numbers->width() / 2, numbers->sectionViewportPosition(0) + 5));
    QTest::mouseEvent(action, grid->viewport(), Qt::LeftButton, {}, belowTheRows);
    // Checked before Return is pressed, since that key does open a record.
    QVERIFY(p.boxes.shown.isEmpty());
    QCOMPARE(p.label(), QStringLiteral("1"));
    QVERIFY(p.card().isMinimized());

    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(p.label(), QStringLiteral("3"));
    QCOMPARE(p.field(0)->text(), "partire");
}

void TestTableWindow::saveRewritesItsRow_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("opened");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<Rows>("rows");

    const QStringList amare = {"amare", "amato", "amante", "avere", "amando"};
    QTest::newRow("stored record 2") << threeVerbs() << 2 << amare
                                     << Rows{Headings, recordRow(1, Parlare), recordRow(2, amare),
                                             recordRow(3, Partire), NewEntryRow};
    QTest::newRow("new record from the new-entry row")
        << threeVerbs() << 4 << amare
        << Rows{Headings,   recordRow(1, Parlare), recordRow(2, Credere), recordRow(3, Partire), recordRow(4, amare),
                NewEntryRow};
    // Opened 0 means that no row is activated: the card already shows the unsaved first record.
    QTest::newRow("the empty file's first record")
        << QByteArray() << 0 << amare << Rows{Headings, recordRow(1, amare), NewEntryRow};
    const QStringList accented = {"città", "andò", "行く", "essere", "ＡＢ"};
    QTest::newRow("accented and Japanese text")
        << threeVerbs() << 3 << accented
        << Rows{Headings, recordRow(1, Parlare), recordRow(2, Credere), recordRow(3, accented), NewEntryRow};
}

// Saving must write the typed parts into the row of the current record and into its place in the
// file, and leave the other rows alone.
void TestTableWindow::saveRewritesItsRow()
{
    QFETCH(QByteArray, file);
    QFETCH(int, opened);
    QFETCH(QStringList, typed);
    QFETCH(Rows, rows);
    Program p;
    QVERIFY(p.start(file));
    // Used up only when the new-entry row is opened, which asks before it adds a record.
    p.boxes.answers = {true};
    if (opened > 0)
        activateRow(p, Activation::DoubleClick, opened);
    // Taken before saving, so the place in the file is worked out from the record the card stood
    // on.
    const int record = p.controller().currentRecord();

    saveTyped(p, typed);
    QCOMPARE(gridRows(p.table()), rows);
    QCOMPARE(p.fileBytes().mid((record - 1) * VerbRecord::RecordLength, 100), principalBytes(typed));
}

void TestTableWindow::surfaceInsertsRows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cells");

    QTest::newRow("empty text: empty cells") << 2 << QString() << EmptyRow;
    // The text is split at the tabs, and the pieces fill the row from the number column on; cells
    // without a piece stay empty.
    QTest::newRow("pieces fill from column 0")
        << 1 << QStringLiteral(" 9\tx\ty") << QStringList{" 9", "x", "y", "", "", ""};
    QTest::newRow("all six pieces") << 3 << QStringLiteral("a\tb\tc\td\te\tf")
                                    << QStringList{"a", "b", "c", "d", "e", "f"};
    // The two tabs give two empty pieces before the "z", which therefore lands in column 2.
    QTest::newRow("an empty piece keeps its place")
        << 4 << QStringLiteral("\t\tz") << QStringList{"", "", "z", "", "", ""};
    // The grid has rows 0 to 4, so index 5 adds a row at the end.
    QTest::newRow("below the new-entry row") << 5 << QStringLiteral("n") << QStringList{"n", "", "", "", "", ""};
}

void TestTableWindow::surfaceInsertsRows()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QStringList, cells);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // The calls go through the TableSurface interface, while the result is read from the window.
    TableSurface& surface = p.table();
    surface.insertRow(index, text);
    Rows rows = threeVerbRows();
    // No number changes in the rows below, as inserting a row does not renumber.
    rows.insert(index, cells);
    QCOMPARE(gridRows(p.table()), rows);
}

void TestTableWindow::surfaceWritesTheCurrentCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("number column of a stored row") << 2 << 0;
    QTest::newRow("a principal part of a stored row") << 2 << 3;
    QTest::newRow("the last column") << 1 << 5;
    QTest::newRow("the new-entry row") << 4 << 1;
}

// setCellText takes no position: it writes to the cell that selectCell made current, so the two
// calls belong together in this order.
void TestTableWindow::surfaceWritesTheCurrentCell()
{
    QFETCH(int, row);
    QFETCH(int, column);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    TableSurface& surface = p.table();
    surface.selectCell(row, column);
    surface.setCellText(QStringLiteral("written"));
    Rows rows = threeVerbRows();
    rows[row][column] = QStringLiteral("written");
    QCOMPARE(gridRows(p.table()), rows);

    // The current row is the one the controller selected, also in the number column.
    QTest::keyClick(p.table().grid(), Qt::Key_Return);
    // Rows 1 to 3 open their own record. Row 4 is the new-entry row, whose question has no queued
    // answer here, and the card stays on record 1.
    QCOMPARE(p.label(), row <= 3 ? QString::number(row) : QStringLiteral("1"));
    QCOMPARE(p.boxes.shown, row <= 3 ? QStringList() : QStringList{Messages::addForms()});
}

void TestTableWindow::gridFollowsTheWindow_data()
{
    QTest::addColumn<QStringList>("steps");
    // An empty size: the whole child area.
    QTest::addColumn<QSize>("size");
    QTest::newRow("resized smaller") << QStringList{"resize 300x200"} << QSize(300, 200);
    QTest::newRow("resized larger") << QStringList{"resize 520x390"} << QSize(520, 390);
    QTest::newRow("maximised") << QStringList{"maximise"} << QSize();
    // Going back to normal must restore the size from before, not the maximised one.
    QTest::newRow("maximised and back") << QStringList{"resize 250x150", "maximise", "normal"} << QSize(250, 150);
    QTest::newRow("minimised and back") << QStringList{"resize 250x150", "minimise", "normal"} << QSize(250, 150);
}

// Carries out the steps in order and then compares the window with the expected size and the grid
// with the window's inner area.
void TestTableWindow::gridFollowsTheWindow()
{
    QFETCH(QStringList, steps);
    QFETCH(QSize, size);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    TableWindow& table = p.table();
    for (const QString& step : steps) {
        if (step == "maximise") {
            table.showMaximized();
        } else if (step == "minimise") {
            table.loadAndShow(WindowState::Minimized);
            // A minimised window must hide its grid; the step "normal" has to show it again.
            QVERIFY(!table.grid()->isVisible());
        } else if (step == "normal") {
            table.loadAndShow(WindowState::Normal);
        } else {
            // Skips the 7 characters of "resize ", so that "resize 300x200" leaves "300x200" and
            // splits into width and height.
            const QStringList wh = step.mid(7).split('x');
            table.resize(wh[0].toInt(), wh[1].toInt());
        }
    }
    // A default QSize is invalid, and that stands for the maximised case, where the window fills
    // the viewport of the child area.
    QCOMPARE(table.size(), size.isValid() ? size : p.frame->mdiArea()->viewport()->size());
    QVERIFY(table.grid()->isVisible());
    QCOMPARE(table.grid()->geometry(), table.contentsRect());
}

void TestTableWindow::closeIsRefused_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close()") << QStringLiteral("close()");
    QTest::newRow("system menu") << QStringLiteral("system menu");
    QTest::newRow("close box") << QStringLiteral("close box");
}

// Tries to close the table in three ways. The window must become minimised instead, stay in the
// child area and still work afterwards, because the controller goes on writing to its grid.
void TestTableWindow::closeIsRefused()
{
    QFETCH(QString, how);
    Program p;
    QVERIFY(p.start(threeVerbs()));
    // A QPointer turns null when its object is deleted, so the check after the attempt shows
    // whether the window still exists.
    QPointer<TableWindow> table = &p.table();
    if (how == "close()") {
        table->close();
    } else if (how == "system menu") {
        const QList<QAction*> items = table->systemMenu()->actions();
        // The entry is found by its shortcut Ctrl+F4, because its text depends on the language.
        const auto close = std::find_if(items.begin(), items.end(), [](QAction* a) {
            return a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4);
        });
        // Checked first, since the iterator is followed on the next line.
        QVERIFY(close != items.end());
        (*close)->trigger();
    } else {
        clickCloseBox(table);
    }
    QVERIFY(table);
    QVERIFY(table->isMinimized());
    QCOMPARE(table->mdiArea(), p.frame->mdiArea());

    // The grid still takes the controller's writes, and the toolbar brings the window back.
    saveTyped(p, {"amare"});
    // Row 1 has the text saved while the window was minimised.
    QCOMPARE(table->cellText(1, 1), padded("amare"));
    QTest::mouseClick(p.frame->findChild<QPushButton*>(QStringLiteral("cmdSelectForm_0")), Qt::LeftButton);
    QVERIFY(!table->isMinimized());
    QVERIFY(table->grid()->isVisible());
}

// Starts with the largest file, where only records 1, 2 and 32767 have content, and checks rows at
// both ends. The last record must also open by a double-click, after scrolling down to it.
void TestTableWindow::fileAtTheRecordLimit()
{
    const QStringList accented = {"città", "potè", "行く", "essere", "andò"};
    Program p;
    QVERIFY(p.start(limitFile({{1, Parlare}, {2, accented}, {LastRecord, Partire}})));
    TableWindow& table = p.table();
    // 32767 records with the headings and the new-entry row make 32769 rows.
    QCOMPARE(table.rowCount(), LastRecord + 2);
    QCOMPARE(gridRow(table, 1), recordRow(1, Parlare));
    QCOMPARE(gridRow(table, 2), recordRow(2, accented));
    // Zero bytes read as spaces.
    QCOMPARE(gridRow(table, 3), recordRow(3, QStringList(5, QString())));
    QCOMPARE(gridRow(table, LastRecord), recordRow(LastRecord, Partire));
    QCOMPARE(gridRow(table, LastRecord + 1), NewEntryRow);
    // The number column keeps its width whatever numbers it holds, and the cells begin right of it.
    QTableView* grid = shownGrid(p);
    QVERIFY(grid);
    grid->scrollToBottom();
    // The view is scrolled to the end first, so that the longest numbers are the ones on show.
    QCOMPARE(grid->verticalHeader()->width(), grid->horizontalHeader()->defaultSectionSize());
    // The cells start one pixel right of the number column, so neither covers the other.
    QCOMPARE(grid->viewport()->geometry().left(), grid->verticalHeader()->geometry().right() + 1);

    activateRow(p, Activation::DoubleClick, LastRecord);
    QCOMPARE(p.label(), QStringLiteral("32767"));
    QCOMPARE(p.field(0)->text(), "partire");
}

// At the limit the question is still asked, but a Yes leads to the message about too many records.
// Nothing may be added, and the card stays minimised on record 1.
void TestTableWindow::newEntryRowAtTheRecordLimit()
{
    Program p;
    QVERIFY(p.start(limitFile({{1, Parlare}})));
    p.boxes.answers = {true};
    // The new-entry row follows the last record, so it is grid row 32768.
    activateRow(p, Activation::Enter, LastRecord + 1);
    QCOMPARE(p.boxes.shown, (QStringList{Messages::addForms(), Messages::tooManyRecords()}));
    QCOMPARE(p.controller().recordCount(), LastRecord);
    // No row was inserted for the refused record: the count is the same as right after the load.
    QCOMPARE(p.table().rowCount(), LastRecord + 2);
    QCOMPARE(p.label(), QStringLiteral("1"));
    QVERIFY(p.card().isMinimized());
}

// Makes this test a program of its own. As the class is declared here and not in a header, the moc
// output is included after it.
QTEST_MAIN(TestTableWindow)
#include "tst_tablewindow.moc"
