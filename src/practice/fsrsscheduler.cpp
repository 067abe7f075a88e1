// SPDX-License-Identifier: GPL-2.0-or-later
#include "fsrsscheduler.h"

#include <algorithm>
#include <cmath>

namespace {

// FSRS-6's default parameters w0 to w20.
constexpr std::array<double, 21> W = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
};
// Kept positive, so every use as an exponent negates it.
constexpr double Decay = W[20];
// A floor above zero keeps the division by stability and its negative power finite.
constexpr double MinStability = 0.001;
constexpr double MaxStability = 36500;

double clampedStability(double stability)
{
    return std::clamp(stability, MinStability, MaxStability);
}

} // namespace

// Solving R(S) = 0.9 for f gives 0.9^(-1/decay) - 1, about 0.98. The interval factor divides by
// it, so m_factor must stay declared before m_intervalFactor. A desired retention of 0.8 gives
// intervals of about 3.3 times the stability.
FsrsScheduler::FsrsScheduler(double desiredRetention, int maximumInterval)
    : m_retention(desiredRetention), m_maximumInterval(std::max(1, maximumInterval)),
      m_factor(std::pow(0.9, -1 / Decay) - 1), m_intervalFactor((std::pow(desiredRetention, -1 / Decay) - 1) / m_factor)
{
}

double FsrsScheduler::retrievability(const Memory& memory, double elapsedDays) const
{
    // A negative elapsed time counts as 0, which gives a chance of 1.
    return std::pow(1 + m_factor * std::max(elapsedDays, 0.0) / memory.stability, -Decay);
}

double FsrsScheduler::initialDifficulty(int grade) const
{
    // Left unclamped: grade 1 gives W[4] itself, but grade 4 gives about -4.77, so a caller that
    // stores the result clamps it.
    return W[4] - std::exp(W[5] * (grade - 1)) + 1;
}

FsrsScheduler::Memory FsrsScheduler::next(const std::optional<Memory>& memory, int elapsedDays, Grade grade) const
{
    const int g = int(grade);
    // The first answer ignores elapsedDays and takes its stability straight from W: Good starts at
    // 2.3065 days.
    if (!memory)
        return {W[size_t(g - 1)], std::clamp(initialDifficulty(g), 1.0, 10.0)};

    const double s = memory->stability;
    const double d = memory->difficulty;
    const double r = retrievability(*memory, elapsedDays);
    double stability;
    if (grade == Grade::Again) {
        const double afterLapse =
            W[11] * std::pow(d, -W[12]) * (std::pow(s + 1, W[13]) - 1) * std::exp(W[14] * (1 - r));
        // A lapse never leaves the memory stronger than it was.
        stability = std::min(afterLapse, s);
    } else {
        const double hardPenalty = grade == Grade::Hard ? W[15] : 1.0;
        const double easyBonus = grade == Grade::Easy ? W[16] : 1.0;
        // The growth factor is at least 1, as d is at most 10 and r at most 1. At r = 1 it is
        // exactly 1, and a lower r makes it grow. Stability 10, difficulty 5 and r = 0.9 give
        // about 32 for Good and 23 for Hard.
        stability = s * (std::exp(W[8]) * (11 - d) * std::pow(s, -W[9]) * (std::exp(W[10] * (1 - r)) - 1) *
                             hardPenalty * easyBonus +
                         1);
    }
    // The step shrinks as the difficulty nears 10; then a little of the way back to the first difficulty of an easy
    // answer, which is not clamped here.
    const double step = -W[6] * (g - 3) * (10 - d) / 9;
    // Good adds no step. Again at difficulty 5 adds 3.0194 * 2 * 5 / 9, about 3.35, and ends near
    // 8.34.
    const double difficulty = W[7] * initialDifficulty(4) + (1 - W[7]) * (d + step);
    return {clampedStability(stability), std::clamp(difficulty, 1.0, 10.0)};
}

int FsrsScheduler::interval(double stability) const
{
    // Clamped while still a double, so that a huge product is cut down before the conversion to
    // int.
    const double days = std::round(stability * m_intervalFactor);
    return int(std::clamp(days, 1.0, double(m_maximumInterval)));
}

FsrsScheduler::Review FsrsScheduler::review(const std::optional<Memory>& memory, int elapsedDays, Grade grade) const
{
    const Memory again = next(memory, elapsedDays, Grade::Again);
    const Memory hard = next(memory, elapsedDays, Grade::Hard);
    // A better grade always waits at least a day longer than a worse one.
    const int hardDays = interval(hard.stability);
    // Again yields to Hard here, then Hard moves above Again. If every interval came to 1 day, the
    // four grades would give 1, 2, 3 and 4.
    const int againDays = std::min(interval(again.stability), hardDays);
    const int hardAfterAgain = std::max(hardDays, againDays + 1);
    switch (grade) {
    case Grade::Again:
        return {again, againDays};
    case Grade::Hard:
        return {hard, hardAfterAgain};
    case Grade::Good:
    case Grade::Easy:
        break;
    }
    const Memory good = next(memory, elapsedDays, Grade::Good);
    const int goodDays = std::max(interval(good.stability), hardAfterAgain + 1);
    if (grade == Grade::Good)
        return {good, goodDays};
    // Good's interval is worked out for Easy too, as the floor it must exceed.
    const Memory easy = next(memory, elapsedDays, Grade::Easy);
    return {easy, std::max(interval(easy.stability), goodDays + 1)};
}
