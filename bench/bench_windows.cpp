// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "cardsurface.h"
#include "cardwindow.h"
#include "datafile.h"
#include "fonts.h"
#include "statusbarsurface.h"
#include "tablewindow.h"
#include "twips.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

const auto Sizes = {10, 1000, 10000, 32767};

void sizes(benchmark::internal::Benchmark* b)
{
    for (int records : Sizes)
        b->Arg(records);
}

// The card shows the working record whole in all 53 fields, and the card is on screen.
bool cardShowsWorkRecord(BenchProgram& program)
{
    CardWindow* card = program.frame().card();
    if (!card->isVisible() || card->isMinimized())
        return false;
    for (int i = 0; i < VerbRecord::FieldCount; ++i) {
        if (card->field(i)->text() != VerbRecord::withoutPadding(program.controller().workRecord().field(i)))
            return false;
    }
    return !program.controller().workRecord().Infinitive.trimmed().isEmpty();
}

// Record n on the card, with the label and the scroll bar at it, as the card's buttons leave them.
void moveTo(BenchProgram& program, int n)
{
    RecordController& controller = program.controller();
    controller.loadRecord(n);
    controller.ShowRecordNumber();
}

// A program on a fixture with the card normal, as after "活用形表示", on record n. The programs are shared, so
// every benchmark sets the state it needs.
bool startWithCard(benchmark::State& state, BenchProgram& program, int n)
{
    if (!program.isValid()) {
        state.SkipWithError(qPrintable(program.error()));
        return false;
    }
    program.frame().card()->loadAndShow(WindowState::Normal);
    moveTo(program, n);
    QApplication::processEvents();
    return true;
}

void BM_LoadCurrentRecord(benchmark::State& state)
{
    const int records = int(state.range(0));
    BenchProgram& program = BenchProgram::shared(records);
    if (!startWithCard(state, program, 1))
        return;
    RecordController& controller = program.controller();
    qint16 number = qint16(records);
    for (auto _ : state) {
        controller.loadRecord(number);
        number = number == 1 ? qint16(records) : qint16(1);
    }
    if (!cardShowsWorkRecord(program))
        state.SkipWithError("the card does not show the record");
}
BENCHMARK(BM_LoadCurrentRecord)->Apply(sizes);

// The record scroll bar moved by the program: label, CurrentRecord and LoadCurrentRecord through the real handling.
void scrollBench(benchmark::State& state, bool paint)
{
    const int records = int(state.range(0));
    BenchProgram& program = BenchProgram::shared(records);
    // Starting on record 1, every move changes the value.
    if (!startWithCard(state, program, 1))
        return;
    MainWindow& frame = program.frame();
    const QScrollBar* scrollBar = frame.findChild<QScrollBar*>(QStringLiteral("hsbRecordNumber"));
    if (scrollBar->maximum() != records) {
        state.SkipWithError(qPrintable(QStringLiteral("the scroll bar ends at %1").arg(scrollBar->maximum())));
        return;
    }
    int value = records;
    int last = value;
    for (auto _ : state) {
        frame.setScrollValue(value);
        if (paint)
            QApplication::processEvents();
        last = value;
        value = value == 1 ? records : 1;
    }
    if (scrollBar->value() != last || program.controller().currentRecord() != last || !cardShowsWorkRecord(program))
        state.SkipWithError("the scroll bar did not bring the record to the card");
}

void BM_ScrollMove(benchmark::State& state)
{
    scrollBench(state, false);
}
BENCHMARK(BM_ScrollMove)->Apply(sizes);

// The reference for a scroll step: 53 line edits in the card's font and size, shaping off, in a subwindow of an MDI
// area as the frame must have, given the texts of the first and the last record in turn, as a scroll between them
// sets them.
class BareCard {
public:
    explicit BareCard(int records) : m_card(new QWidget)
    {
        BenchWorkDir work(records);
        DataFile file;
        m_valid = work.isValid() && file.open(work.dataFile()) && file.readRecord(1, m_first) &&
                  file.readRecord(records, m_last);
        QFont font = Fonts::mincho(9);
        font.setStyleStrategy(QFont::PreferNoShaping);
        for (int i = 0; i < VerbRecord::FieldCount; ++i) {
            auto* field = new QLineEdit(m_card);
            field->setFont(font);
            field->setGeometry(Twips::toPixels(QRect(1680 * (i % 8), 450 * (i / 8), 1455, 405), Twips::dpi(m_card)));
            m_fields.push_back(field);
        }
        m_card->resize(m_card->childrenRect().size());
        m_area.addSubWindow(m_card)->show();
        m_area.resize(m_card->size() + QSize(80, 80));
        m_area.show();
        QApplication::processEvents();
    }

    bool isValid() const { return m_valid; }
    void step()
    {
        const VerbRecord& shown = m_toLast ? m_last.record : m_first.record;
        // The texts as the card shows them, without the padding.
        for (int i = 0; i < VerbRecord::FieldCount; ++i)
            m_fields[size_t(i)]->setText(VerbRecord::withoutPadding(shown.field(i)));
        m_toLast = !m_toLast;
    }
    // The fields show the record the last step set.
    bool shows() const
    {
        return m_fields.front()->text() == VerbRecord::withoutPadding((m_toLast ? m_first : m_last).record.field(0));
    }

private:
    QMdiArea m_area;
    QWidget* const m_card;
    std::vector<QLineEdit*> m_fields;
    StoredRecord m_first;
    StoredRecord m_last;
    bool m_toLast = true;
    bool m_valid = false;
};

void BM_BareCard(benchmark::State& state)
{
    BareCard card(int(state.range(0)));
    if (!card.isValid()) {
        state.SkipWithError("cannot read the fixture");
        return;
    }
    for (auto _ : state)
        card.step();
    if (!card.shows())
        state.SkipWithError("the fields do not show the record");
}
BENCHMARK(BM_BareCard)->Arg(32767);

// A scroll step and a bare card's step in turn, each timed, so that a busy machine slows both alike: the time is the
// scroll's, the counter "ratio" the median of each pair's scroll over bare card.
void BM_ScrollOverBareCard(benchmark::State& state)
{
    const int records = int(state.range(0));
    BenchProgram& program = BenchProgram::shared(records);
    if (!startWithCard(state, program, 1))
        return;
    BareCard card(records);
    if (!card.isValid()) {
        state.SkipWithError("cannot read the fixture");
        return;
    }
    MainWindow& frame = program.frame();
    int value = records;
    PairedRatios ratios;
    double bare = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame.setScrollValue(value);
        const auto between = std::chrono::steady_clock::now();
        card.step();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(between - start).count();
        const double bareSeconds = std::chrono::duration<double>(end - between).count();
        ratios.add(seconds, bareSeconds);
        bare += bareSeconds;
        state.SetIterationTime(seconds);
        value = value == 1 ? records : 1;
    }
    if (!cardShowsWorkRecord(program) || !card.shows())
        state.SkipWithError("the cards do not show the records");
    state.counters["ratio"] = ratios.median();
    state.counters["bare_us"] = benchmark::Counter(bare * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScrollOverBareCard)->Arg(32767)->UseManualTime();

// The same with the event loop run after each move, so the frame's pending paint is done too.
void BM_ScrollMovePainted(benchmark::State& state)
{
    scrollBench(state, true);
}
BENCHMARK(BM_ScrollMovePainted)->Apply(sizes);

// SaveCurrentRecord on the last record: fields to record, grid row, positioned write and fdatasync.
void BM_SaveCurrentRecord(benchmark::State& state)
{
    const int records = int(state.range(0));
    BenchProgram& program = BenchProgram::shared(records);
    if (!startWithCard(state, program, records))
        return;
    RecordController& controller = program.controller();
    bool saved = true;
    for (auto _ : state)
        saved = controller.SaveCurrentRecord() && saved;
    if (!saved)
        state.SkipWithError("a save failed");
    else if (program.frame().table()->cellText(records, 1) != controller.workRecord().Infinitive)
        state.SkipWithError("the grid row does not show the saved record");
}
BENCHMARK(BM_SaveCurrentRecord)->Apply(sizes)->UseRealTime();

// A card that runs the card's load (record 1 into WorkRecord, for the column widths) and shows nothing.
class LoadOnlyCard : public CardSurface {
public:
    RecordController* controller = nullptr;
    QString fieldText(int) const override { return QString(); }
    void setFieldText(int, const QString&) override {}
    void loadAndShow(WindowState) override
    {
        if (!m_loaded)
            controller->loadCard();
        m_loaded = true;
    }
    void activate() override {}

private:
    bool m_loaded = false;
};

class QuietStatusBar : public StatusBarSurface {
public:
    void setRecordLabel(const QString&) override {}
    void setScrollMaximum(int) override {}
    void setScrollValue(int) override {}
};

// Passes everything to the real table and times its first window state, which runs its load.
class TimedTable : public TableSurface {
public:
    explicit TimedTable(TableWindow& table) : m_table(table) {}
    void selectCell(int row, int column) override { m_table.selectCell(row, column); }
    void setCellText(const QString& text) override { m_table.setCellText(text); }
    void insertRow(int index, const QString& tabSeparated) override { m_table.insertRow(index, tabSeparated); }
    void insertStoredRows(int firstNumber, PrincipalRows rows) override
    {
        m_table.insertStoredRows(firstNumber, std::move(rows));
    }
    void insertRowsToRead(int firstNumber, int count, RowReader read) override
    {
        m_table.insertRowsToRead(firstNumber, count, std::move(read));
    }
    void removeRow(int index) override { m_table.removeRow(index); }
    void putBackRow(int index) override { m_table.putBackRow(index); }
    void setColumnWidthFor(int column, const QString& text) override { m_table.setColumnWidthFor(column, text); }
    void activate() override { m_table.activate(); }
    bool takeKeyboard() override { return m_table.takeKeyboard(); }
    void loadAndShow(WindowState state) override
    {
        const auto start = std::chrono::steady_clock::now();
        m_table.loadAndShow(state);
        if (loadSeconds < 0)
            loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    double loadSeconds = -1;

private:
    TableWindow& m_table;
};

// The real table window in a bare MDI area, driven by a controller of its own; the table holds a reference to the
// controller before it is built, as in the frame.
struct TableRig {
    TableRig()
        : area(new QMdiArea(&owner)), window(new TableWindow(*area, controller, &owner)), table(*window),
          controller(records, card, table, statusBar, boxes)
    {
        card.controller = &controller;
        auto* layout = new QVBoxLayout(&owner);
        layout->addWidget(area);
        owner.resize(539, 416);
        owner.show();
    }

    QWidget owner;
    QMdiArea* const area;
    ScriptedMessageBoxes boxes;
    LoadOnlyCard card;
    QuietStatusBar statusBar;
    TableWindow* const window;
    TimedTable table;
    VerbCollection records;
    RecordController controller;
};

// The table window's load on its own: the window made, laid out and listing every record.
void BM_TableLoad(benchmark::State& state)
{
    const int records = int(state.range(0));
    BenchWorkDir work(records);
    if (!work.isValid()) {
        state.SkipWithError(qPrintable(work.error()));
        return;
    }
    const WorkingDirectory here(work.path());
    for (auto _ : state) {
        TableRig rig;
        if (!rig.controller.StartUp()) {
            state.SkipWithError("startup failed");
            return;
        }
        QApplication::processEvents();
        state.SetIterationTime(rig.table.loadSeconds);
        if (rig.window->rowCount() != records + 2) {
            state.SkipWithError("the table does not list every record");
            return;
        }
    }
}
// Building and tearing down the rig costs far more than the load it measures, so the count is fixed.
BENCHMARK(BM_TableLoad)->Apply(sizes)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
