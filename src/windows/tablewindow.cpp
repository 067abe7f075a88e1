#include "tablewindow.h"

#include "fieldcodec.h"
#include "recordcontroller.h"

#include <QMdiArea>
#include <QTableView>

// Stand-in until the real table arrives.
namespace {
struct Stub {
    QMdiArea* area;
    RecordController* controller;
    QList<QStringList> grid;
    int row = 0, column = 0;
};
std::map<const TableWindow*, Stub> stubs;
} // namespace

TableWindow::TableWindow(QMdiArea& area, RecordController& controller, MessageBoxes&, QWidget* owner)
    : QMdiSubWindow(owner)
{
    setObjectName(QStringLiteral("frmTable"));
    hide();
    stubs[this] = Stub{&area, &controller, {}};
    setWidget(new QTableView);
}

void TableWindow::selectCell(int row, int column)
{
    stubs[this].row = row;
    stubs[this].column = column;
}

void TableWindow::setCellText(const QString& text)
{
    stubs[this].grid[stubs[this].row][stubs[this].column] = text;
}

void TableWindow::insertRow(int index, const QString& tabSeparated)
{
    QStringList cells = tabSeparated.split(QLatin1Char('\t'));
    while (cells.size() < 6)
        cells << QString();
    stubs[this].grid.insert(index, cells);
}

void TableWindow::setWindowState(WindowState state)
{
    Stub& s = stubs[this];
    if (!mdiArea()) {
        s.area->addSubWindow(this);
        s.grid = {{"番号", "動詞（不定形）", "過去分詞", "現在分詞", "助動詞", "ジェルンディオ"}, QStringList(6, QString())};
        s.grid[1][1] = QStringLiteral("[新規登録]");
        RecordController& c = *s.controller;
        c.RecordCount = c.fileRecordCount();
        const auto rows = c.readPrincipalBytes(c.RecordCount);
        for (int i = 1; i <= c.RecordCount; ++i) {
            QString text = RecordController::numberColumnText(i);
            for (int f = 0; f < 5; ++f)
                text += QLatin1Char('\t') + FieldCodec::decode(rows[size_t(i - 1)].data() + 20 * f, 20);
            insertRow(i, text);
        }
    }
    if (state == WindowState::Normal)
        showNormal();
    else
        showMinimized();
}

QString TableWindow::cellText(int row, int column) const
{
    return stubs.at(this).grid[row][column];
}

int TableWindow::rowCount() const
{
    return int(stubs.at(this).grid.size());
}

QTableView* TableWindow::grid() const
{
    return qobject_cast<QTableView*>(widget());
}
