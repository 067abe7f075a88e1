// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "datafile.h"

#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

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

// What the removal is measured against: cp of the same file in the same folder, as a process.
void BM_CopyFile(benchmark::State& state)
{
    BenchWorkDir work(int(state.range(0)));
    if (!work.isValid()) {
        state.SkipWithError(qPrintable(work.error()));
        return;
    }
    const QString copy = work.dataFile() + QStringLiteral(".copy");
    for (auto _ : state) {
        if (QProcess::execute(QStringLiteral("cp"), {work.dataFile(), copy}) != 0) {
            state.SkipWithError("cp failed");
            return;
        }
        state.PauseTiming();
        QFile::remove(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyFile)->Arg(32767)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
