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

} // namespace
