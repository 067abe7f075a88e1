// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "recordcontroller.h"
#include "recordsearch.h"
#include "searchresultsmodel.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// What a learner types, from the densest (a letter found in a million fields) to one that matches nothing.
struct Query {
    const char* text;
    bool found;
};
const std::array<Query, 6> Queries = {{
    {"a", true},
    {"parl", true},
    {"vendesti", true},
    {"PARLÒ", true},
    {"話す", true},
    {"zzz", false},
}};

// From setting the query to the model holding its rows.
void runQuery(SearchResultsModel& model, const QString& query)
{
    model.setQuery(query);
    if (model.isSearching()) {
        QEventLoop loop;
        QObject::connect(&model, &SearchResultsModel::searchFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

bool programReady(benchmark::State& state, BenchProgram& program)
{
    if (!program.isValid())
        state.SkipWithError(qPrintable(program.error()));
    return program.isValid();
}

// One query at a time: results for the first screen (and the count of the rest) after each key.
void BM_Search(benchmark::State& state)
{
    const int records = int(state.range(0));
    const Query& query = Queries[size_t(state.range(1))];
    BenchProgram& program = BenchProgram::shared(records);
    if (!programReady(state, program))
        return;
    // The program's own search, as the search window has it; its first search, which reads the file, is
    // BM_SearchBuild's.
    RecordController& controller = program.controller();
    SearchResultsModel model(program.frame().recordSearch(), [&controller] { return controller.searchCard(); });
    runQuery(model, QStringLiteral("zzz"));
    const QString text = QString::fromUtf8(query.text);
    for (auto _ : state)
        runQuery(model, text);
    state.SetLabel(query.text);
    state.counters["matches"] = model.matchCount();
    if (query.found != (model.matchCount() > 0))
        state.SkipWithError(query.found ? "nothing found" : "found what is not there");
}

// The first search: every stored record read and its folded texts kept.
void BM_SearchBuild(benchmark::State& state)
{
    const int records = int(state.range(0));
    BenchProgram& program = BenchProgram::shared(records);
    if (!programReady(state, program))
        return;
    RecordController& controller = program.controller();
    for (auto _ : state) {
        RecordSearch search(
            [&program](const RecordSearch::Visit& visit) { return program.records().visitRecords(visit); },
            [&program] { return int(program.records().recordCount()); });
        SearchResultsModel model(search, [&controller] { return controller.searchCard(); });
        runQuery(model, QStringLiteral("zzz"));
        benchmark::DoNotOptimize(search.recordCount());
    }
}

void searchArgs(benchmark::internal::Benchmark* bench)
{
    for (int records : {10, 1000, 10000, 32767})
        for (int q = 0; q < int(Queries.size()); ++q)
            bench->Args({records, q});
}

// Each search takes milliseconds: 20 of them are enough, with 24 of these to run.
BENCHMARK(BM_Search)->Apply(searchArgs)->Unit(benchmark::kMillisecond)->Iterations(20);
// The first search reads the file; once per repetition.
BENCHMARK(BM_SearchBuild)->Arg(10)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
