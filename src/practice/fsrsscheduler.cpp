// SPDX-License-Identifier: GPL-2.0-or-later
#include "fsrsscheduler.h"

#include <algorithm>
#include <cmath>

FsrsScheduler::FsrsScheduler(double desiredRetention, int maximumInterval, const FsrsModel::Parameters& parameters)
    : m_model(FsrsModel::model(parameters)), m_retention(desiredRetention),
      m_maximumInterval(std::max(1, maximumInterval)),
      m_intervalFactor((std::pow(desiredRetention, -1 / parameters[20]) - 1) / m_model.factor)
{
}

double FsrsScheduler::retrievability(const Memory& memory, double elapsedDays) const
{
    return FsrsModel::retrievability(m_model, elapsedDays, memory.stability);
}

FsrsScheduler::Memory FsrsScheduler::next(const std::optional<Memory>& memory, int elapsedDays, Grade grade) const
{
    if (!memory) {
        const FsrsModel::State<double> state = FsrsModel::first(m_model, int(grade));
        return {state.stability, state.difficulty};
    }
    const FsrsModel::State<double> state = FsrsModel::next(m_model, {memory->stability, memory->difficulty},
                                                           retrievability(*memory, elapsedDays), int(grade));
    return {state.stability, state.difficulty};
}

int FsrsScheduler::interval(double stability) const
{
    const double days = std::round(stability * m_intervalFactor);
    return int(std::clamp(days, 1.0, double(m_maximumInterval)));
}

FsrsScheduler::Review FsrsScheduler::review(const std::optional<Memory>& memory, int elapsedDays, Grade grade) const
{
    const Memory again = next(memory, elapsedDays, Grade::Again);
    const Memory hard = next(memory, elapsedDays, Grade::Hard);
    // A better grade always waits at least a day longer than a worse one.
    const int hardDays = interval(hard.stability);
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
    const Memory easy = next(memory, elapsedDays, Grade::Easy);
    return {easy, std::max(interval(easy.stability), goodDays + 1)};
}
