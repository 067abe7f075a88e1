// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "recordcontroller.h"
#include "recordsearch.h"
#include "searchresultsmodel.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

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
        // Over the collection, as the frame's own search reads it.
        RecordSearch search(program.records());
        SearchResultsModel model(search, [&controller] { return controller.searchCard(); });
        runQuery(model, QStringLiteral("zzz"));
        benchmark::DoNotOptimize(search.recordCount());
    }
}

// The first search and the slowest query on it in turn with iconv of the data file, the reading it is compared with;
// the counters are the medians of each turn's ratios.
void BM_SearchOverIconv(benchmark::State& state)
{
    const int records = int(state.range(0));
    BenchProgram& program = BenchProgram::shared(records);
    const QString data = BenchFixtures::path(records);
    if (!programReady(state, program))
        return;
    RecordController& controller = program.controller();
    PairedRatios firstOverIconv;
    PairedRatios slowestOverIconv;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Over the collection, as the frame's own search reads it.
        RecordSearch search(program.records());
        SearchResultsModel model(search, [&controller] { return controller.searchCard(); });
        runQuery(model, QStringLiteral("zzz"));
        const auto built = Clock::now();
        runQuery(model, QString::fromUtf8(Queries[0].text));
        const auto searched = Clock::now();
        const double iconv = timeIconv(data);
        if (iconv < 0 || model.matchCount() == 0) {
            state.SkipWithError(iconv < 0 ? "iconv failed" : "nothing found");
            return;
        }
        const double first = std::chrono::duration<double>(built - start).count();
        firstOverIconv.add(first, iconv);
        slowestOverIconv.add(std::chrono::duration<double>(searched - built).count(), iconv);
        state.SetIterationTime(first);
    }
    state.counters["first_iconv"] = firstOverIconv.median();
    state.counters["slowest_iconv"] = slowestOverIconv.median();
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
BENCHMARK(BM_SearchOverIconv)->Arg(32767)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
