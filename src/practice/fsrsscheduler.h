// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <optional>

// FSRS-6 with its 21 default parameters: a form's memory is its stability (the days until the chance of recall
// falls to 90 %) and its difficulty (1 to 10); each answer's grade (Anki's four) updates both and sets the next
// review. Reviews fall on whole days and have no same-day steps, and intervals are not fuzzed.
class FsrsScheduler {
public:
    enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };
    struct Memory {
        double stability = 0;
        double difficulty = 0;
        friend bool operator==(const Memory&, const Memory&) = default;
    };
    struct Review {
        Memory memory;
        int intervalDays = 0;
    };

    static constexpr double DefaultRetention = 0.9;
    static constexpr int MaximumInterval = 36500;

    // desiredRetention is the chance of recall at which a review falls due, above 0 and below 1; no interval is
    // longer than maximumInterval days (at least 1), except that a better grade still waits a day longer.
    explicit FsrsScheduler(double desiredRetention = DefaultRetention, int maximumInterval = MaximumInterval);

    double desiredRetention() const { return m_retention; }
    int maximumInterval() const { return m_maximumInterval; }

    // The chance of recall elapsedDays after the last answer.
    double retrievability(const Memory& memory, double elapsedDays) const;

    // The memory after an answer given elapsedDays after the previous one (none before the first answer), and the
    // days until the next review.
    Review review(const std::optional<Memory>& memory, int elapsedDays, Grade grade) const;

private:
    Memory next(const std::optional<Memory>& memory, int elapsedDays, Grade grade) const;
    double initialDifficulty(int grade) const;
    int interval(double stability) const;

    double m_retention;
    int m_maximumInterval;
    // f in R = (1 + f t / S)^-decay, so that R(S) = 0.9.
    double m_factor;
    // The interval for the desired retention, as a multiple of the stability (1 at 0.9).
    double m_intervalFactor;
};
