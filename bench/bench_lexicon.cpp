// SPDX-License-Identifier: GPL-2.0-or-later
// The insert menu's fill and check as the conjugation layer computes them, with and without the lexicon's first
// reading. A first use is measured once per process (the heap of a process that has read the lexicon before is
// warm), so bench/run.py starts one process per measurement.

#include "conjugation.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

const QStringList verbs = {u"andare"_qs, u"essere"_qs, u"avere"_qs, u"fare"_qs, u"accendere"_qs, u"parlare"_qs};

bool skipWithoutLexicon(benchmark::State& state)
{
    if (Lexicon::isInstalled())
        return false;
    state.SkipWithError("apertium-srd-ita is not installed");
    return true;
}

// andare's forms with three of them mistyped, as a card to check.
std::array<QString, 53> mistypedCard(const Conjugation::Forms& forms)
{
    std::array<QString, 53> card = forms.fields;
    card[10] = u"vano"_qs;
    card[17] = u"anderò"_qs;
    card[43] = u"ando"_qs;
    return card;
}

// The time from the command to the forms; the lexicon's 30 MB are freed only when the program ends, not timed.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

// The usual way: the reading starts as the user types the infinitive, and Ctrl+R comes some 300 ms later.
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

// Without the lexicon the rules answer alone.
void BM_FillRulesOnly(benchmark::State& state)
{
    const Conjugation conjugation(std::make_unique<Lexicon>(u"/nonexistent/a.bin"_qs, u"/nonexistent/b.bin"_qs));
    for (auto _ : state)
        benchmark::DoNotOptimize(conjugation.formsFor(u"parlare"_qs));
}
BENCHMARK(BM_FillRulesOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
