// SPDX-License-Identifier: GPL-2.0-or-later
// The insert menu's fill and check and the search's lexicon rows as the conjugation layer computes them. A first
// use is measured once per process, on a table the user's cache already holds (bench/run.py makes it first and
// starts one process per measurement): it opens and maps the table and hashes Apertium's generator to prove the
// table true to it.

#include "conjugation.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <chrono>
#include <thread>

namespace {

const QStringList verbs = {u"andare"_qs, u"essere"_qs, u"avere"_qs, u"fare"_qs, u"accendere"_qs, u"parlare"_qs};
const QStringList typedForms = {u"vado"_qs, u"tenne"_qs, u"sia"_qs, u"parlò"_qs, u"zzz"_qs, u"facendo"_qs};

bool skipWithoutLexicon(benchmark::State& state)
{
    if (Lexicon::isInstalled())
        return false;
    state.SkipWithError("apertium-srd-ita is not installed");
    return true;
}

// andare's forms with three of them mistyped, as a card to check.
CardTexts mistypedCard(const Conjugation::Forms& forms)
{
    CardTexts card = forms.fields;
    card[FieldLayout::formField(FieldLayout::Tense::IndicativePresent, 5)] = u"vano"_qs;
    card[FieldLayout::formField(FieldLayout::Tense::IndicativeFuture, 0)] = u"anderò"_qs;
    card[FieldLayout::formField(FieldLayout::Tense::RemotePast, 2)] = u"ando"_qs;
    return card;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.sliced(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void BM_FillFirstUse(benchmark::State& state)
{
    if (skipWithoutLexicon(state))
        return;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Conjugation conjugation;
        benchmark::DoNotOptimize(conjugation.formsFor(u"andare"_qs));
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_FillFirstUse)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A verb the table lacks: a compound made from its base (riavere), and one the rules fill once its end is found no
// irregular verb's (rattristare: every -stare verb of the table is looked at).
void BM_FillLackedFirstUse(benchmark::State& state, const QString& infinitive)
{
    if (skipWithoutLexicon(state))
        return;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Conjugation conjugation;
        benchmark::DoNotOptimize(conjugation.formsFor(infinitive));
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK_CAPTURE(BM_FillLackedFirstUse, compound, u"riavere"_qs)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FillLackedFirstUse, rules, u"rattristare"_qs)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The reading starts as the user types the infinitive, and Ctrl+R comes some 300 ms later.
void BM_FillAfterTyping(benchmark::State& state)
{
    if (skipWithoutLexicon(state))
        return;
    for (auto _ : state) {
        const Conjugation conjugation;
        conjugation.prepare();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(conjugation.formsFor(u"andare"_qs));
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_FillAfterTyping)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CheckFirstUse(benchmark::State& state)
{
    if (skipWithoutLexicon(state))
        return;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Conjugation conjugation;
        const auto forms = conjugation.formsFor(u"andare"_qs);
        benchmark::DoNotOptimize(conjugation.differences(mistypedCard(*forms), *forms));
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_CheckFirstUse)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The search's first row of the lexicon: the verbs and places a typed form is.
void BM_RecogniseFirstUse(benchmark::State& state)
{
    if (skipWithoutLexicon(state))
        return;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Conjugation conjugation;
        benchmark::DoNotOptimize(conjugation.recognise(u"vado"_qs));
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_RecogniseFirstUse)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the lexicon keeps resident once it has filled, checked and recognised the forms of every verb it holds.
void BM_Resident(benchmark::State& state)
{
    if (skipWithoutLexicon(state))
        return;
    for (auto _ : state) {
        const qint64 before = residentKiB();
        const Lexicon lexicon;
        lexicon.isAvailable();
        const Conjugation conjugation(std::make_unique<Lexicon>());
        const auto andare = conjugation.formsFor(u"andare"_qs);
        conjugation.differences(mistypedCard(*andare), *andare);
        qint64 recognised = 0;
        for (int i = 0; i < lexicon.table().verbCount(); ++i) {
            const auto forms = conjugation.formsFor(lexicon.table().infinitive(i));
            for (const QString& form : forms->fields)
                recognised += conjugation.recognise(form).size();
        }
        state.counters["resident_kib"] = double(residentKiB() - before);
        state.counters["verbs"] = lexicon.table().verbCount();
        state.counters["forms"] = lexicon.table().formCount();
        state.counters["recognised"] = double(recognised);
    }
}
BENCHMARK(BM_Resident)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Fill(benchmark::State& state)
{
    if (skipWithoutLexicon(state))
        return;
    const Conjugation conjugation;
    conjugation.formsFor(verbs.first());
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(conjugation.formsFor(verbs[i++ % verbs.size()]));
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMicrosecond);

void BM_Check(benchmark::State& state)
{
    if (skipWithoutLexicon(state))
        return;
    const Conjugation conjugation;
    const auto forms = conjugation.formsFor(u"andare"_qs);
    const auto card = mistypedCard(*forms);
    conjugation.differences(card, *forms);
    for (auto _ : state)
        benchmark::DoNotOptimize(conjugation.differences(card, *forms));
}
BENCHMARK(BM_Check)->Unit(benchmark::kMicrosecond);

void BM_Recognise(benchmark::State& state)
{
    if (skipWithoutLexicon(state))
        return;
    const Conjugation conjugation;
    conjugation.recognise(typedForms.first());
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(conjugation.recognise(typedForms[i++ % typedForms.size()]));
}
BENCHMARK(BM_Recognise)->Unit(benchmark::kMicrosecond);

// Without the lexicon the rules answer alone.
void BM_FillRulesOnly(benchmark::State& state)
{
    const Conjugation conjugation(std::make_unique<Lexicon>(u"/nonexistent/a.bin"_qs, u"/nonexistent/cache"_qs));
    for (auto _ : state)
        benchmark::DoNotOptimize(conjugation.formsFor(u"parlare"_qs));
}
BENCHMARK(BM_FillRulesOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
