// SPDX-License-Identifier: GPL-2.0-or-later
// The confusions of 練習の記録 over a log of 1.6 million answers (the target: 100 ms), one in twenty of them typing
// another place's form, spread over 90 days and 32767 verbs.
#include "practicestore.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Answers = 1600000;
// A fixed day, not the clock's, so the log and the queried range are the same on every run.
constexpr int Today = 2460700;

bool fill(const QString& path)
{
    {
        // Opening the store makes the tables the inserts below need; the scope closes it before a
        // second connection writes to the file.
        PracticeStore made;
        if (!made.open(path, 0600))
            return false;
    }
    bool done = true;
    {
        // The connection and its queries must be gone before removeDatabase, hence the inner
        // scope.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        // One transaction for all rows, as a commit for each insert would dominate the filling.
        // After a failure done stays false and nothing is committed.
        done = db.open() && db.transaction();
        QSqlQuery verb(db);
        done = done && verb.prepare(QStringLiteral("INSERT INTO verb (record, infinitive) VALUES (?, ?)"));
        for (int v = 1; done && v <= 32767; ++v) {
            verb.bindValue(0, v);
            verb.bindValue(1, QStringLiteral("verbo%1").arg(v));
            done = verb.exec();
        }
        QSqlQuery insert(db);
        done = done && insert.prepare(QStringLiteral(
                           "INSERT INTO answer_log (time, day, verb, drill, item, typed, expected, grade, milliseconds,"
                           " scheduled, typed_item) VALUES (0, ?, ?, 0, ?, ?, 'parleremo', ?, 3000, 1, ?)"));
        for (int n = 0; done && n < Answers; ++n) {
            const bool confused = n % 20 == 0;
            const int item = 5 + n % 48;
            insert.bindValue(0, Today - n % 90);
            insert.bindValue(1, 1 + n % 32767);
            insert.bindValue(2, item);
            insert.bindValue(3, confused ? QVariant(QStringLiteral("parleremmo")) : QVariant());
            insert.bindValue(4, confused ? 1 : 3);
            insert.bindValue(5, confused ? QVariant(5 + (item - 5 + 6 * (1 + n % 3)) % 48) : QVariant());
            // The typed place lies 6, 12 or 18 places on, wrapping within 5 to 52, so it never
            // equals the item. For n = 40 the item is 45 and the shift 12: 5 + (40 + 12) % 48 = 9.
            // Right answers bind NULL.
            done = insert.exec();
        }
        done = done && db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return done;
}

void BM_ConfusionsOfNinetyDays(benchmark::State& state)
{
    // Declared before the store, so the directory is removed only after the store is destroyed.
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    if (!fill(path)) {
        state.SkipWithError("the log could not be written");
        return;
    }
    PracticeStore store;
    if (!store.open(path, 0600)) {
        state.SkipWithError("the record could not be opened");
        return;
    }
    QList<PracticeStore::Confusion> confusions;
    for (auto _ : state) {
        // Today - 89 is the oldest day that fill writes.
        if (!store.confusions(Today - 89, &confusions))
            state.SkipWithError("the confusions could not be read");
    }
    state.counters["pairs"] = confusions.size();
    state.counters["answers"] = Answers;
}
// The fixed count also spares trial runs, each of which would fill the log again.
BENCHMARK(BM_ConfusionsOfNinetyDays)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Qt loads its SQL driver plugin through the application object, so it must exist before the
    // benchmarks run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
