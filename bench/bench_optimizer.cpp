// SPDX-License-Identifier: GPL-2.0-or-later
// Fitting FSRS-6 to a log of 100 000 reviews (the target: 10 s on one core), and the time-split proposal, which fits
// twice. The log is the simulated weak learner's of the tests, its items taken over again until there are enough.
#include "fsrsoptimizer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::vector<FsrsOptimizer::Sequence> hundredThousandReviews()
{
    std::map<int, FsrsOptimizer::Sequence> items;
    std::ifstream file(BENCH_REVIEW_LOG);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream cells(line);
        int item = 0;
        FsrsOptimizer::Review review;
        cells >> item >> review.day >> review.grade;
        items[item].push_back(review);
    }
    std::vector<FsrsOptimizer::Sequence> sequences;
    int reviews = 0;
    while (reviews < 100000 && !items.empty()) {
        for (const auto& [item, sequence] : items) {
            if (reviews >= 100000)
                break;
            const std::size_t take = std::min(sequence.size(), std::size_t(100000 - reviews + 1));
            sequences.emplace_back(sequence.begin(), sequence.begin() + std::ptrdiff_t(take));
            reviews += int(take) - 1;
        }
    }
    return sequences;
}

void BM_FitHundredThousandReviews(benchmark::State& state)
{
    const std::vector<FsrsOptimizer::Sequence> sequences = hundredThousandReviews();
    for (auto _ : state)
        benchmark::DoNotOptimize(FsrsOptimizer::fit(sequences, FsrsModel::Defaults));
    state.counters["reviews"] = FsrsOptimizer::evaluate(FsrsModel::Defaults, sequences).reviews;
}
BENCHMARK(BM_FitHundredThousandReviews)->Unit(benchmark::kSecond)->Iterations(3);

void BM_ProposeHundredThousandReviews(benchmark::State& state)
{
    const std::vector<FsrsOptimizer::Sequence> sequences = hundredThousandReviews();
    for (auto _ : state)
        benchmark::DoNotOptimize(FsrsOptimizer::propose(sequences, FsrsModel::Defaults));
}
BENCHMARK(BM_ProposeHundredThousandReviews)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
