// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "datafile.h"

#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <chrono>

#include <unistd.h>

namespace {

// The file as the fixture made it, written back before each removal so that every one starts from the same file;
// synced, so that the removal's own sync does not write the restored bytes as well.
bool restore(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush() &&
           ::fsync(file.handle()) == 0;
}

// 活用形を削除 on record 1: the file without it is written beside it, synced and renamed over it.
void BM_RemoveFirstRecord(benchmark::State& state)
{
    BenchWorkDir work(int(state.range(0)));
    QFile fixture(work.dataFile());
    if (!work.isValid() || !fixture.open(QIODevice::ReadOnly)) {
        state.SkipWithError(qPrintable(work.error()));
        return;
    }
    const QByteArray bytes = fixture.readAll();
    fixture.close();
    for (auto _ : state) {
        state.PauseTiming();
        DataFile file;
        if (!restore(work.dataFile(), bytes) || !file.open(work.dataFile())) {
            state.SkipWithError("cannot write the data file again");
            return;
        }
        state.ResumeTiming();
        if (!file.removeRecord(1)) {
            state.SkipWithError(qPrintable(file.errorString()));
            return;
        }
        state.PauseTiming();
        file.close();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_RemoveFirstRecord)->Arg(32767)->Unit(benchmark::kMillisecond)->UseRealTime();

// The removal and what it is measured against in turn: a synced copy of the same file in the same folder,
// dd bs=4M conv=fsync as a process, since the removal too writes the whole file and syncs it. The time is the
// removal's, the counter "ratio" the median of each pair's removal over copy.
void BM_RemoveOverSyncedCopy(benchmark::State& state)
{
    BenchWorkDir work(int(state.range(0)));
    QFile fixture(work.dataFile());
    if (!work.isValid() || !fixture.open(QIODevice::ReadOnly)) {
        state.SkipWithError(qPrintable(work.error()));
        return;
    }
    const QByteArray bytes = fixture.readAll();
    fixture.close();
    const QString copy = work.dataFile() + QStringLiteral(".copy");
    const QStringList dd{QStringLiteral("if=") + work.dataFile(), QStringLiteral("of=") + copy, QStringLiteral("bs=4M"),
                         QStringLiteral("conv=fsync"), QStringLiteral("status=none")};
    PairedRatios ratios;
    double copied = 0;
    for (auto _ : state) {
        DataFile file;
        if (!restore(work.dataFile(), bytes) || !file.open(work.dataFile())) {
            state.SkipWithError("cannot write the data file again");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        if (!file.removeRecord(1)) {
            state.SkipWithError(qPrintable(file.errorString()));
            return;
        }
        const auto removed = std::chrono::steady_clock::now();
        file.close();
        // The copy of the file as it was, with nothing of its own copy to give back.
        if (!restore(work.dataFile(), bytes) || (!QFile::remove(copy) && QFile::exists(copy))) {
            state.SkipWithError("cannot write the data file again");
            return;
        }
        const auto copyStart = std::chrono::steady_clock::now();
        if (QProcess::execute(QStringLiteral("dd"), dd) != 0) {
            state.SkipWithError("dd failed");
            return;
        }
        const auto end = std::chrono::steady_clock::now();
        const double removal = std::chrono::duration<double>(removed - start).count();
        const double copying = std::chrono::duration<double>(end - copyStart).count();
        ratios.add(removal, copying);
        copied += copying;
        state.SetIterationTime(removal);
    }
    state.counters["ratio"] = ratios.median();
    state.counters["copy_ms"] = benchmark::Counter(copied * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RemoveOverSyncedCopy)->Arg(32767)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
