// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "itemcatalogue.h"
#include "practice.h"
#include "practicefixture.h"
#include "practicewindow.h"

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>

// The practice in the whole program at the largest collection: 32767 records with every form reviewed once (about
// 1.6 million states), answered on each of the last 30 days, so that most of them are due.
//   bench_practice --fixtures=DIR [Google Benchmark's options]

namespace {

constexpr int Records = 32767;

struct Filled : PracticeFixture::Filled {
    QString path;
};

// The practice record beside the program's data file, each group answered right once.
Filled fill(BenchProgram& program)
{
    Filled filled;
    VerbCollection& records = program.records();
    filled.path = PracticeStore::pathBeside(records.path());
    static_cast<PracticeFixture::Filled&>(filled) =
        PracticeFixture::fill([&](const PracticeFixture::Visit& visit) { return records.visitRecords(visit); },
                              filled.path, program.frame().practice().today());
    return filled;
}

const Filled& filledFor(BenchProgram& program)
{
    static const Filled filled = fill(program);
    return filled;
}

// 表示 → 練習 with the practice record closed: the record opened (schema, WAL, the states of records no longer
// stored forgotten), the reviews due and the new groups counted, the window in front with "復習 N 件・新しい活用 M 件".
void BM_OpenPracticeWindow(benchmark::State& state)
{
    BenchProgram& program = BenchProgram::shared(Records);
    const Filled& filled = filledFor(program);
    if (!program.isValid() || !filled.error.isEmpty()) {
        state.SkipWithError(qPrintable(program.isValid() ? filled.error : program.error()));
        return;
    }
    MainWindow& frame = program.frame();
    for (auto _ : state) {
        state.PauseTiming();
        frame.practice().store().close();
        if (frame.practiceWindow())
            frame.practiceWindow()->hide();
        state.ResumeTiming();
        frame.showPractice();
        QCoreApplication::processEvents();
    }
    const QLabel* due = frame.practiceWindow()->dueLabel();
    if (!frame.practice().isOpen())
        state.SkipWithError(qPrintable(due->text()));
    state.counters["states"] = double(filled.states);
    state.counters["fill_s"] = filled.seconds;
    state.counters["db_MB"] = double(QFileInfo(filled.path).size()) / 1e6;
    state.SetLabel(due->text().toStdString());
}
BENCHMARK(BM_OpenPracticeWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

// 始める: the sitting planned (the first 500 due groups and the new ones) and its first question shown.
void BM_StartSitting(benchmark::State& state)
{
    BenchProgram& program = BenchProgram::shared(Records);
    if (!program.isValid() || !filledFor(program).error.isEmpty()) {
        state.SkipWithError("no program");
        return;
    }
    MainWindow& frame = program.frame();
    frame.showPractice();
    for (auto _ : state) {
        frame.practiceWindow()->start();
        QCoreApplication::processEvents();
        state.PauseTiming();
        frame.showPractice();
        frame.practiceWindow()->hide();
        frame.practiceWindow()->open();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartSitting)->Unit(benchmark::kMillisecond)->Iterations(20);

// 確認 on a group: the card read and compared with its states, each typed form judged (the first one wrong) with
// the lexicon where Apertium's is installed, the answers and new states recorded in one transaction with a full
// sync, the verdicts shown.
void BM_CheckAndRecordGroup(benchmark::State& state)
{
    BenchProgram& program = BenchProgram::shared(Records);
    if (!program.isValid() || !filledFor(program).error.isEmpty()) {
        state.SkipWithError("no program");
        return;
    }
    MainWindow& frame = program.frame();
    frame.showPractice();
    PracticeWindow& window = *frame.practiceWindow();
    window.start();
    for (auto _ : state) {
        state.PauseTiming();
        if (window.page() != PracticeWindow::Page::Question) {
            window.open();
            window.start();
        }
        for (int i = 0; i < PracticeWindow::MostFields; ++i)
            window.answerField(i)->setText(i == 0 ? QStringLiteral("sbagliato") : QStringLiteral("parlo"));
        state.ResumeTiming();
        window.check();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.goOn();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CheckAndRecordGroup)->Unit(benchmark::kMillisecond)->Iterations(200);

// 表示 → 練習 on a collection without a practice record: the counter "created" is 1 when that made the record's
// file, which nothing needs before a sitting records an answer.
void BM_OpenPracticeWindowWithoutRecord(benchmark::State& state)
{
    BenchProgram program(10);
    if (!program.isValid()) {
        state.SkipWithError(qPrintable(program.error()));
        return;
    }
    const QString path = PracticeStore::pathBeside(program.records().path());
    for (auto _ : state) {
        program.frame().showPractice();
        QCoreApplication::processEvents();
    }
    state.counters["created"] = QFileInfo::exists(path) ? 1 : 0;
}
BENCHMARK(BM_OpenPracticeWindowWithoutRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
