// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "csvexport.h"
#include "csvimportplan.h"
#include "datafile.h"
#include "fieldheadings.h"
#include "filerecords.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

QStringList headings()
{
    QStringList list;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        list << FieldHeadings::fileHeading(k);
    return list;
}

// The export as the command runs it: every stored record to a new file beside the old one, renamed over it.
bool exportTo(const DataFile& file, int records, const QString& path)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
           CsvExport(headings()).write(out, FileRecords(file, records), {}) && out.commit();
}

void BM_CsvExport(benchmark::State& state)
{
    const int records = int(state.range(0));
    BenchWorkDir work(records);
    QTemporaryDir out;
    DataFile file;
    if (!work.isValid() || !out.isValid() || !file.open(work.dataFile())) {
        state.SkipWithError(work.isValid() ? "cannot open the data file" : qPrintable(work.error()));
        return;
    }
    const QString path = out.filePath(QStringLiteral("morvane.csv"));
    for (auto _ : state) {
        if (!exportTo(file, records, path)) {
            state.SkipWithError("the export failed");
            return;
        }
    }
    state.counters["bytes"] = double(QFile(path).size());
    // The import reads the CSV that bench/run.py wrote beside the fixture, which must be this export's.
    QFile written(path);
    QFile fixture(BenchFixtures::csvPath(records));
    if (!written.open(QIODevice::ReadOnly) || !fixture.open(QIODevice::ReadOnly) ||
        written.readAll() != fixture.readAll())
        state.SkipWithError("the export differs from the fixture's CSV");
}
BENCHMARK(BM_CsvExport)->Arg(10)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond)->UseRealTime();

// The import into an empty data file: the whole table read and checked, then every record written and synced. The
// CSV is the fixture's, so that bench/run.py can time iconv over the same file.
void BM_CsvImport(benchmark::State& state)
{
    const int records = int(state.range(0));
    const QString csv = BenchFixtures::csvPath(records);
    QTemporaryDir out;
    if (csv.isEmpty() || !out.isValid()) {
        state.SkipWithError("no CSV beside the fixture under --fixtures");
        return;
    }
    DataFile target;
    if (!target.open(out.filePath(QStringLiteral("morvane.dat")))) {
        state.SkipWithError("cannot open the target data file");
        return;
    }
    for (auto _ : state) {
        QFile in(csv);
        CsvImportPlan plan;
        if (!in.open(QIODevice::ReadOnly) || !plan.check(in, FieldHeadings::fileHeading(0), 1, {}) ||
            plan.recordCount() != records || !plan.problems().empty() || !target.appendRecords(1, plan.records(), {})) {
            state.SkipWithError("the import failed");
            return;
        }
        state.PauseTiming();
        target.truncate(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CsvImport)->Arg(10)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond)->UseRealTime();

// The export, the import and their references in turn: iconv of the data file from code page 932 and iconv of the
// CSV into it. The time is the import's; the counters are the medians of each turn's export over iconv of the data
// file ("export_data"), and of its import over either ("import_data", "import_csv").
void BM_CsvOverIconv(benchmark::State& state)
{
    const int records = int(state.range(0));
    const QString csv = BenchFixtures::csvPath(records);
    const QString data = BenchFixtures::path(records);
    BenchWorkDir work(records);
    QTemporaryDir out;
    DataFile source;
    DataFile target;
    if (csv.isEmpty() || !work.isValid() || !out.isValid() || !source.open(work.dataFile()) ||
        !target.open(out.filePath(QStringLiteral("morvane.dat")))) {
        state.SkipWithError("no fixture and CSV under --fixtures");
        return;
    }
    const QString exported = out.filePath(QStringLiteral("morvane.csv"));
    PairedRatios exportOverData;
    PairedRatios importOverData;
    PairedRatios importOverCsv;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!exportTo(source, records, exported)) {
            state.SkipWithError("the export failed");
            return;
        }
        const auto exportEnd = Clock::now();
        QFile in(csv);
        CsvImportPlan plan;
        if (!in.open(QIODevice::ReadOnly) || !plan.check(in, FieldHeadings::fileHeading(0), 1, {}) ||
            plan.recordCount() != records || !plan.problems().empty() || !target.appendRecords(1, plan.records(), {})) {
            state.SkipWithError("the import failed");
            return;
        }
        const auto importEnd = Clock::now();
        target.truncate(0);
        const double dataSeconds = timeIconv(data);
        const double csvSeconds = timeIconv(csv, true);
        if (dataSeconds < 0 || csvSeconds < 0) {
            state.SkipWithError("iconv failed");
            return;
        }
        const double exportSeconds = std::chrono::duration<double>(exportEnd - start).count();
        const double importSeconds = std::chrono::duration<double>(importEnd - exportEnd).count();
        exportOverData.add(exportSeconds, dataSeconds);
        importOverData.add(importSeconds, dataSeconds);
        importOverCsv.add(importSeconds, csvSeconds);
        state.SetIterationTime(importSeconds);
    }
    state.counters["export_data"] = exportOverData.median();
    state.counters["import_data"] = importOverData.median();
    state.counters["import_csv"] = importOverCsv.median();
}
BENCHMARK(BM_CsvOverIconv)->Arg(32767)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
