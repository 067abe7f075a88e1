// SPDX-License-Identifier: GPL-2.0-or-later
#include "benchprogram.h"
#include "datafile.h"
#include "datafilepracticecards.h"
#include "practicesession.h"
#include "sharedlexicon.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// The practice at the largest collection: 32767 records with every form reviewed once (about 1.6 million states),
// answered on each of the last 30 days, so that most of them are due. Opening the record and finding what is due;
// checking a group's six forms and recording them, the sync included.
//   bench_practice --fixtures=DIR [Google Benchmark's options]

namespace {

constexpr int Records = 32767;
const int Today = int(QDate::currentDate().toJulianDay());

struct Collection {
    std::unique_ptr<BenchWorkDir> work;
    DataFile file;
    QString practicePath;
    QString error;
    qint64 states = 0;
    double fillSeconds = 0;

    // The data file copied from the fixture, and the practice record filled beside it: each group answered right
    // once, on one of the last 30 days.
    void fill()
    {
        work = std::make_unique<BenchWorkDir>(Records);
        if (!work->isValid()) {
            error = work->error();
            return;
        }
        if (!file.open(work->dataFile())) {
            error = file.errorString();
            return;
        }
        practicePath = PracticeStore::pathBeside(work->dataFile());
        PracticeStore store(QStringLiteral("fill"));
        if (!store.open(practicePath, 0600)) {
            error = store.errorString();
            return;
        }
        QElapsedTimer timer;
        timer.start();
        const FsrsScheduler scheduler;
        const FsrsScheduler::Review review = scheduler.review({}, 0, FsrsScheduler::Grade::Good);
        QList<PracticeStore::GroupAnswer> batch;
        const bool read = file.readRecords(1, Records, [&](int r, const VerbRecord& record) {
            for (int g = 0; g < PracticeGroup::Count; ++g) {
                PracticeStore::GroupAnswer answer;
                answer.group = {r, g};
                answer.infinitive = record.Infinitive.trimmed();
                answer.day = Today - 1 - (r * PracticeGroup::Count + g) % 30;
                answer.time = qint64(answer.day - 2440588) * 86400000;
                answer.seconds = 20;
                for (const int field : PracticeGroup::fields(g)) {
                    const QString form = record.field(field).trimmed();
                    if (form.isEmpty())
                        continue;
                    answer.answers << PracticeStore::LoggedAnswer{field, form, form, FsrsScheduler::Grade::Good};
                    answer.states << PracticeStore::FormState{
                        field, form, review.memory, answer.day, answer.day + review.intervalDays, 1, 0};
                    ++states;
                }
                if (!answer.states.isEmpty())
                    batch << answer;
            }
            if (batch.size() >= 4000 || r == Records) {
                if (!store.record(batch))
                    return false;
                batch.clear();
            }
            return true;
        });
        if (!read)
            error = store.errorString().isEmpty() ? file.errorString() : store.errorString();
        fillSeconds = double(timer.elapsed()) / 1000;
    }
};

Collection& collection()
{
    static Collection c;
    static const bool filled = (c.fill(), true);
    Q_UNUSED(filled);
    return c;
}

qint64 fileSize(const QString& path)
{
    return QFileInfo(path).size();
}

// From the closed record to the first question: open it (schema check, WAL), count the due reviews and the new
// groups, plan the sitting, read the first group's card and states.
void BM_OpenAndFindDue(benchmark::State& state)
{
    Collection& c = collection();
    if (!c.error.isEmpty()) {
        state.SkipWithError(qPrintable(c.error));
        return;
    }
    const DataFilePracticeCards cards(c.file);
    PracticeSession::Overview overview;
    for (auto _ : state) {
        PracticeStore store;
        PracticeSession session(store, cards);
        PracticeSession::Question question;
        if (!store.open(c.practicePath, 0600) || !session.overview(Today, {}, &overview) || !session.start(Today, {}) ||
            !session.question(&question)) {
            state.SkipWithError(qPrintable(session.errorString()));
            return;
        }
        benchmark::DoNotOptimize(question);
        state.PauseTiming();
        store.close();
        state.ResumeTiming();
    }
    state.counters["due"] = overview.reviews;
    state.counters["new"] = overview.fresh;
    state.counters["states"] = double(c.states);
    state.counters["fill_s"] = c.fillSeconds;
    state.counters["db_MB"] = double(fileSize(c.practicePath)) / 1e6;
}
BENCHMARK(BM_OpenAndFindDue)->Unit(benchmark::kMillisecond)->Iterations(20);

// One group: its card read and compared with its states, the typed forms judged (the first one wrong) with the
// lexicon's check and places where Apertium's lexicon is installed, and the answers recorded in one transaction
// with a full sync.
void BM_CheckAndRecordGroup(benchmark::State& state)
{
    Collection& c = collection();
    if (!c.error.isEmpty()) {
        state.SkipWithError(qPrintable(c.error));
        return;
    }
    const DataFilePracticeCards cards(c.file);
    PracticeStore store;
    PracticeSession session(store, cards);
    if (!store.open(c.practicePath, 0600) || !session.start(Today, {})) {
        state.SkipWithError(qPrintable(store.errorString()));
        return;
    }
    SharedLexicon lexicon;
    const bool withLexicon = lexicon.isAvailable();
    qint64 time = QDateTime::currentMSecsSinceEpoch();
    for (auto _ : state) {
        PracticeSession::Question question;
        if (!session.question(&question) || session.isFinished()) {
            state.SkipWithError("the sitting ended");
            return;
        }
        PracticeCards::Fields card;
        cards.fields(question.group.record, &card);
        const FormJudge::Reference reference =
            withLexicon ? PracticeSession::reference(lexicon, question.infinitive) : FormJudge::Reference{};
        QStringList typed;
        for (const int field : question.fields)
            typed << card[size_t(field)].trimmed();
        typed[0] = QStringLiteral("sbagliato");
        QList<FormJudge::Judgement> judgements;
        if (!session.answer(typed, 20, ++time, reference, &judgements)) {
            state.SkipWithError(qPrintable(session.errorString()));
            return;
        }
        benchmark::DoNotOptimize(judgements);
    }
    state.counters["lexicon"] = withLexicon ? 1 : 0;
    store.close();
    state.counters["db_MB"] = double(fileSize(c.practicePath)) / 1e6;
}
BENCHMARK(BM_CheckAndRecordGroup)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char* argv[])
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--fixtures=", 11) == 0)
            BenchFixtures::setRoot(QString::fromLocal8Bit(argv[i] + 11));
        else
            args.push_back(argv[i]);
    }
    int count = int(args.size());
    args.push_back(nullptr);
    QCoreApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
