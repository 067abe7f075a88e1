// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardsurface.h"
#include "messageboxes.h"
#include "principalrows.h"
#include "recordcontroller.h"
#include "scriptedmessageboxes.h"
#include "statusbarsurface.h"
#include "tablesurface.h"
#include "testsupport.h"

#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <map>
#include <optional>

// Stand-ins for the three windows and the message boxes, with the same load and scroll-bar behaviour.
struct FakeWorld {
    // Shared by all the fakes, so a test can check the order of events across windows and message
    // boxes.
    QStringList log;
    // Null until the body of FakeProgram's constructor runs. The fakes use it without a check, so
    // nothing may be shown or scrolled before then.
    RecordController* controller = nullptr;
};

class FakeCard : public CardSurface {
public:
    explicit FakeCard(FakeWorld& world) : m_world(world) {}
    QString fieldText(int index) const override { return fields[size_t(index)]; }
    // New text also drops the field's mark, since the mark belonged to the text that was there.
    void setFieldText(int index, const QString& text) override
    {
        fields[size_t(index)] = text;
        marks.erase(index);
    }
    // The first show loads the card, later ones just change the state. The state is set after
    // loadCard returns, so the log reads "card load" and then "card normal", and state is still
    // empty while the controller fills the fields.
    void loadAndShow(WindowState s) override
    {
        if (!state) {
            m_world.log << QStringLiteral("card load");
            m_world.controller->loadCard();
        }
        state = s;
        m_world.log << (s == WindowState::Normal ? QStringLiteral("card normal") : QStringLiteral("card minimized"));
    }
    // On a card not yet shown this logs three entries: load, normal, active.
    void activate() override
    {
        loadAndShow(WindowState::Normal);
        m_world.log << QStringLiteral("card active");
    }

    void markField(int index, const QString& expected) override { marks[index] = expected; }
    void clearMarks() override { marks.clear(); }

    std::array<QString, VerbRecord::FieldCount> fields;
    std::map<int, QString> marks;
    // Empty means never shown, which is what triggers the load.
    std::optional<WindowState> state;

private:
    FakeWorld& m_world;
};

class FakeTable : public TableSurface {
public:
    // What the new-entry row must show.
    static inline const QString NewEntry = QStringLiteral("[新規登録]");

    explicit FakeTable(FakeWorld& world) : m_world(world) {}
    void selectCell(int r, int c) override
    {
        row = r;
        column = c;
    }
    // Goes to the cell last chosen with selectCell, or to the top left one if none was.
    void setCellText(const QString& text) override { grid[row][column] = text; }
    // Missing cells are filled with empty ones up to ColumnCount, so that a later setCellText in a
    // right-hand column finds its cell.
    void insertRow(int index, const QString& tabSeparated) override
    {
        QStringList cells = tabSeparated.split(QLatin1Char('\t'));
        while (cells.size() < TableSurface::ColumnCount)
            cells << QString();
        grid.insert(index, cells);
    }
    // The headings are row 0, so a record's number is also its index in the grid: record 1 goes to
    // grid[1].
    void insertStoredRows(int firstNumber, PrincipalRows rows) override
    {
        // Cell by cell: a field may hold a tab byte.
        for (int i = 0; i < rows.count(); ++i) {
            QStringList cells{RecordController::numberColumnText(firstNumber + i)};
            for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
                cells << rows.text(i, f);
            grid.insert(firstNumber + i, cells);
        }
    }
    // Read at once, as a view that shows every row would; the reader is kept for the tests to call again.
    void insertRowsToRead(int firstNumber, int count, RowReader read) override
    {
        laterRows = {firstNumber, count};
        reader = read;
        insertStoredRows(firstNumber, read(firstNumber, count));
    }
    // The rows behind move up by one and get the number of their new place: with 2 removed from 1,
    // 2, 3, the old 3 becomes 2. A row with an empty number cell keeps it empty, like the blank
    // row the grid starts with.
    void removeRow(int index) override
    {
        grid.removeAt(index);
        for (qsizetype r = index; r < grid.size(); ++r) {
            if (!grid[r][0].isEmpty())
                grid[r][0] = RecordController::numberColumnText(int(r));
        }
    }
    // The reverse of removeRow, for the number column alone: the row comes back with its number
    // and empty cells, and the texts have to be set afterwards. Numbering starts at index + 1
    // because the new row already has its own.
    void putBackRow(int index) override
    {
        QStringList cells{RecordController::numberColumnText(index)};
        while (cells.size() < TableSurface::ColumnCount)
            cells << QString();
        grid.insert(index, cells);
        for (qsizetype r = index + 1; r < grid.size(); ++r) {
            if (!grid[r][0].isEmpty())
                grid[r][0] = RecordController::numberColumnText(int(r));
        }
    }
    // Keeps the text the width is to be measured by, as there is no font here to measure with.
    void setColumnWidthFor(int c, const QString& text) override { widthTexts[size_t(c)] = text; }
    void loadAndShow(WindowState s) override
    {
        if (!state) {
            m_world.log << QStringLiteral("table load");
            m_world.controller->loadTable();
        }
        state = s;
        m_world.log << (s == WindowState::Normal ? QStringLiteral("table normal") : QStringLiteral("table minimized"));
    }
    void activate() override
    {
        loadAndShow(WindowState::Normal);
        m_world.log << QStringLiteral("table active");
    }
    // A table never shown has an empty state, which doesn't equal Normal, so it gives false just
    // as a minimized one does.
    bool takeKeyboard() override { return state == WindowState::Normal; }

    // The headings row and one empty row, as the window starts.
    QList<QStringList> grid{QStringList(TableSurface::ColumnCount, QString()),
                            QStringList(TableSurface::ColumnCount, QString())};
    std::array<QString, TableSurface::ColumnCount> widthTexts;
    int row = 0;
    int column = 0;
    std::optional<WindowState> state;
    // The first number and the count of the rows inserted to read, and their reader.
    QPair<int, int> laterRows;
    RowReader reader;

private:
    FakeWorld& m_world;
};

class FakeStatusBar : public StatusBarSurface {
public:
    explicit FakeStatusBar(FakeWorld& world) : m_world(world) {}
    void setRecordLabel(const QString& text) override { label = text; }
    void showStatus(const QString& text) override { status = text; }
    void setScrollMaximum(int m) override { maximum = m; }
    // Like a QScrollBar, it reports a change only when the value differs, so setting 1 at the
    // start is silent. The value is stored before the controller is told; if the controller sets
    // the same value again while showing the record, the call ends at the check above instead of
    // looping.
    void setScrollValue(int v) override
    {
        if (v == value)
            return;
        value = v;
        ++changes;
        m_world.log << QStringLiteral("scroll change %1").arg(v);
        m_world.controller->showScrolledRecord(v);
    }

    QString label;
    QString status;
    int maximum = 1;
    int value = 1;
    // Counts real changes, not calls.
    int changes = 0;

private:
    FakeWorld& m_world;
};

// Scripted answers, with each box noted in the world's log so tests see when it came.
class FakeMessageBoxes : public ScriptedMessageBoxes {
public:
    explicit FakeMessageBoxes(FakeWorld& world) : m_world(world) {}
    void inform(const QString& text) override
    {
        ScriptedMessageBoxes::inform(text);
        m_world.log << QStringLiteral("message");
    }
    bool ask(const QString& text) override
    {
        // Logged before the scripted answer is taken, so the question stands in the log ahead of
        // whatever the answer sets off.
        m_world.log << QStringLiteral("question");
        return ScriptedMessageBoxes::ask(text);
    }
    Answer askYesNoCancel(const QString& text) override
    {
        m_world.log << QStringLiteral("question");
        return ScriptedMessageBoxes::askYesNoCancel(text);
    }

private:
    FakeWorld& m_world;
};

// The controller with the fakes, working in a temporary directory of its own.
class FakeProgram {
public:
    // By now the members are all built, so the address handed to the fakes is that of a finished
    // controller.
    FakeProgram() { world.controller = &controller; }
    bool isValid() const { return m_dir.isValid(); }

private:
    // Members are built in the order they are declared and destroyed in reverse. m_dir has to come
    // before m_here, which takes its path, world before the fakes that refer to it, and the fakes
    // and records before the controller.
    QTemporaryDir m_dir;
    WorkingDirectory m_here{m_dir.path()};

public:
    FakeWorld world;
    FakeCard card{world};
    FakeTable table{world};
    FakeStatusBar status{world};
    FakeMessageBoxes boxes{world};
    VerbCollection records;
    RecordController controller{records, card, table, status, boxes};
    RecordSearch search{records};
};
