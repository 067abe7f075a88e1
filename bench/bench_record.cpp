// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "datafile.h"
#include "recordcontroller.h"

#include <benchmark/benchmark.h>

namespace {

// One record read and its 53 fields decoded, alternating between the first and the last record of the file.
void BM_ReadRecord(benchmark::State& state)
{
    const int records = int(state.range(0));
    BenchWorkDir work(records);
    DataFile file;
    if (!work.isValid() || !file.open(work.dataFile())) {
        state.SkipWithError(work.isValid() ? "cannot open the data file" : qPrintable(work.error()));
        return;
    }
    int number = records;
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.readRecord(number));
        number = number == 1 ? records : 1;
    }
    if (file.readRecord(records).Infinitive.trimmed().isEmpty())
        state.SkipWithError("the last record reads empty");
}
BENCHMARK(BM_ReadRecord)->Arg(10)->Arg(1000)->Arg(10000)->Arg(32767);

} // namespace
