// SPDX-License-Identifier: GPL-2.0-or-later
// Writes simulated review logs: learners with known FSRS-6 parameters answer every review the program's scheduler
// (its default parameters, a retention of 0.9) sets, recalling with the chance their own memory gives. Each log is
// a TSV of item, day and grade, in the order answered, into the folder given:
//   make_review_logs tests/practice/data
#include "fsrsscheduler.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Plays 360 days of practice for each learner and writes a line for each answer. Two schedulers
// run side by side on the same grades: one with the learner's parameters decides whether an item
// is recalled, the other with the default parameters decides when it comes up next. main() builds
// the learners from the default parameters and stops at the first log that cannot be written.
struct Learner {
    const char* name;
    FsrsModel::Parameters w;
    std::uint64_t seed;
};

// Uniform in [0, 1), the same on every platform (the standard's distributions are not).
double uniform(std::mt19937_64& random)
{
    // The upper 53 bits fit a double exactly, so the largest result is just below 1. A draw of
    // 2^63 becomes 2^52 after the shift and gives 0.5.
    return double(random() >> 11) * 0x1.0p-53;
}

// learner is the memory that decides the grade, program the scheduler's estimate that decides the
// next day. Both are empty until the first answer.
struct Item {
    std::optional<FsrsScheduler::Memory> learner;
    std::optional<FsrsScheduler::Memory> program;
    int lastDay = 0;
    int dueDay = 0;
};

bool simulate(const Learner& learner, const std::string& folder)
{
    constexpr int Days = 360;
    constexpr int IntroductionDays = 240;
    constexpr int NewPerDay = 8;
    const FsrsScheduler program;
    // Only the recall chance and the new memory are taken from this scheduler; its intervals are
    // not used.
    const FsrsScheduler memory(0.9, FsrsScheduler::MaximumInterval, learner.w);
    std::mt19937_64 random(learner.seed);
    std::vector<Item> items;
    const std::string path = folder + "/review-log-" + learner.name + ".tsv";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::fprintf(file, "# A simulated learner (%s): w =", learner.name);
    for (const double w : learner.w)
        std::fprintf(file, " %g", w);
    std::fprintf(file, "\n# item\tday\tgrade\n");
    for (int day = 0; day < Days; ++day) {
        if (day < IntroductionDays) {
            // 8 items on each of 240 days make 1920, and the last 120 days bring reviews only. A
            // new item is due on the day it is added.
            for (int n = 0; n < NewPerDay; ++n)
                items.push_back({std::nullopt, std::nullopt, day, day});
        }
        // The index is the item's number in the log, so items may only be appended. One pass a day
        // means at most one answer per item and day.
        for (std::size_t id = 0; id < items.size(); ++id) {
            Item& item = items[id];
            if (item.dueDay > day)
                continue;
            const int elapsed = day - item.lastDay;
            FsrsScheduler::Grade grade;
            if (!item.learner) {
                // A first answer has no memory to go by: 30 % are Again, 15 % Hard and 55 % Good.
                const double p = uniform(random);
                grade = p < 0.3    ? FsrsScheduler::Grade::Again
                        : p < 0.45 ? FsrsScheduler::Grade::Hard
                                   : FsrsScheduler::Grade::Good;
            } else {
                // A second number is drawn only after a recall, so a change in the draws shifts
                // the random sequence for the rest of the log.
                const bool recalled = uniform(random) < memory.retrievability(*item.learner, elapsed);
                grade = !recalled                ? FsrsScheduler::Grade::Again
                        : uniform(random) < 0.15 ? FsrsScheduler::Grade::Hard
                                                 : FsrsScheduler::Grade::Good;
            }
            item.learner = memory.review(item.learner, elapsed, grade).memory;
            const FsrsScheduler::Review scheduled = program.review(item.program, elapsed, grade);
            item.program = scheduled.memory;
            item.lastDay = day;
            item.dueDay = day + scheduled.intervalDays;
            std::fprintf(file, "%zu\t%d\t%d\n", id, day, int(grade));
        }
    }
    // Closing writes out what is still buffered, so an error at that point also counts as a
    // failure.
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_review_logs FOLDER\n");
        return 2;
    }
    FsrsModel::Parameters weak = FsrsModel::Defaults;
    weak[0] = 0.10;
    weak[1] = 0.6;
    weak[2] = 1.10;
    weak[3] = 4.0;
    weak[8] = 1.5;
    weak[11] = 1.1;
    weak[20] = 0.25;
    FsrsModel::Parameters strong = FsrsModel::Defaults;
    strong[0] = 0.5;
    strong[1] = 2.0;
    strong[2] = 4.5;
    strong[8] = 2.1;
    strong[10] = 1.0;
    strong[20] = 0.12;
    // Fixed seeds make the logs repeatable, and the name becomes part of the file name, as in
    // review-log-weak.tsv.
    const Learner learners[] = {{"weak", weak, 1}, {"strong", strong, 2}};
    for (const Learner& learner : learners) {
        if (!simulate(learner, argv[1])) {
            std::perror(argv[1]);
            return 1;
        }
    }
    return 0;
}
