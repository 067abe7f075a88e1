// SPDX-License-Identifier: GPL-2.0-or-later
#include "fsrsoptimizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Fits the memory model's parameters to a log of reviews and decides whether the result is worth
// proposing. Proposing splits the log in time, fits the earlier part, compares that fit with the
// current parameters on the later part, and fits the whole log only if it predicted better.
// Fitting and evaluating run the same replay, on numbers with derivatives for the gradient and on
// plain doubles for the loss. Each sequence must be in day order, since the replay stops at the
// first review past its limit and the fit finds that limit by binary search.
constexpr std::size_t N = FsrsModel::ParameterCount;

// A number with its derivatives by the 21 parameters (forward-mode differentiation): the model's formulas run on
// it unchanged and give the gradient of each prediction in one pass.
struct Jet {
    double v = 0;
    std::array<double, N> d{};

    Jet() = default;
    // Implicit on purpose: a plain number becomes a constant with zero derivatives, which is how
    // the model's T(low) in a clamp passes no gradient on.
    Jet(double value) : v(value) {}
    static Jet variable(double value, std::size_t index)
    {
        Jet x(value);
        x.d[index] = 1;
        return x;
    }
};

// The model's templates find this overload through the argument's type, so it must stay in the
// same namespace as Jet.
double valueOf(const Jet& x)
{
    return x.v;
}

Jet operator+(const Jet& a, const Jet& b)
{
    Jet r(a.v + b.v);
    for (std::size_t i = 0; i < N; ++i)
        r.d[i] = a.d[i] + b.d[i];
    return r;
}

Jet operator+(const Jet& a, double b)
{
    Jet r = a;
    r.v += b;
    return r;
}

Jet operator+(double a, const Jet& b)
{
    return b + a;
}

Jet operator-(const Jet& a)
{
    Jet r(-a.v);
    for (std::size_t i = 0; i < N; ++i)
        r.d[i] = -a.d[i];
    return r;
}

Jet operator-(const Jet& a, const Jet& b)
{
    Jet r(a.v - b.v);
    for (std::size_t i = 0; i < N; ++i)
        r.d[i] = a.d[i] - b.d[i];
    return r;
}

Jet operator-(const Jet& a, double b)
{
    return a + -b;
}

Jet operator-(double a, const Jet& b)
{
    return -b + a;
}

Jet operator*(const Jet& a, const Jet& b)
{
    Jet r(a.v * b.v);
    for (std::size_t i = 0; i < N; ++i)
        r.d[i] = a.d[i] * b.v + b.d[i] * a.v;
    return r;
}

Jet operator*(const Jet& a, double b)
{
    Jet r(a.v * b);
    for (std::size_t i = 0; i < N; ++i)
        r.d[i] = a.d[i] * b;
    return r;
}

// The quotient rule, written with the quotient already found: (a/b)' = (a' - q b') / b.
Jet operator/(const Jet& a, const Jet& b)
{
    const double inverse = 1 / b.v;
    const double q = a.v * inverse;
    Jet r(q);
    for (std::size_t i = 0; i < N; ++i)
        r.d[i] = (a.d[i] - q * b.d[i]) * inverse;
    return r;
}

Jet operator/(const Jet& a, double b)
{
    return a * (1 / b);
}

Jet operator/(double a, const Jet& b)
{
    return Jet(a) / b;
}

Jet exp(const Jet& a)
{
    const double e = std::exp(a.v);
    Jet r(e);
    for (std::size_t i = 0; i < N; ++i)
        r.d[i] = a.d[i] * e;
    return r;
}

// a^b for a > 0.
Jet pow(const Jet& a, const Jet& b)
{
    const double p = std::pow(a.v, b.v);
    const double logA = std::log(a.v);
    // Both base and exponent may depend on the parameters. For 2^3, p is 8 and byA is 1.5, so a'
    // is weighted by 12, which is 3 * 2^2, and b' by 8 ln 2.
    const double byA = b.v / a.v;
    Jet r(p);
    for (std::size_t i = 0; i < N; ++i)
        r.d[i] = p * (b.d[i] * logA + a.d[i] * byA);
    return r;
}

// Predictions are kept off 0 and 1, where a log loss would be infinite.
constexpr double Floor = 1e-4;

using Gradient = std::array<double, N>;

// Runs each sequence through the model, telling sink each prediction on days [fromDay, untilDay) with what was
// answered; reviews from untilDay on are not read.
template <typename T, typename Sequences, typename Sink>
void replay(const std::array<T, N>& w, const Sequences& sequences, int fromDay, int untilDay, Sink&& sink)
{
    const FsrsModel::Model<T> model = FsrsModel::model(w);
    for (const FsrsOptimizer::Sequence* each : sequences) {
        const FsrsOptimizer::Sequence& sequence = *each;
        // The first review only sets the state, so a sequence needs a second one before untilDay
        // to give a prediction. The size is tested first because the other tests read elements.
        if (sequence.size() < 2 || sequence[1].day >= untilDay || sequence.back().day < fromDay)
            continue;
        FsrsModel::State<T> state = FsrsModel::first(model, sequence[0].grade);
        for (std::size_t i = 1; i < sequence.size(); ++i) {
            const FsrsOptimizer::Review& review = sequence[i];
            if (review.day >= untilDay)
                break;
            // The recall is predicted from the state before this answer. Two reviews on one day
            // give an elapsed time of 0 and so a recall of 1.
            const T r = FsrsModel::retrievability(model, double(review.day - sequence[i - 1].day), state.stability);
            // Reviews before fromDay are not reported but still move the state on, so later
            // predictions rest on the whole history.
            if (review.day >= fromDay)
                sink(r, review.grade > 1);
            if (i + 1 < sequence.size())
                state = FsrsModel::next(model, state, r, review.grade);
        }
    }
}

double logLoss(double p, bool recalled)
{
    // Caps the loss of one review at -ln(0.0001), about 9.2, however sure the wrong prediction
    // was.
    p = std::clamp(p, Floor, 1 - Floor);
    return recalled ? -std::log(p) : -std::log(1 - p);
}

using Batch = std::vector<const FsrsOptimizer::Sequence*>;

// The mean log loss of the reviews before untilDay and its gradient.
double lossAndGradient(const FsrsModel::Parameters& parameters, const Batch& sequences, int untilDay,
                       Gradient* gradient)
{
    std::array<Jet, N> w;
    for (std::size_t i = 0; i < N; ++i)
        w[i] = Jet::variable(parameters[i], i);
    double loss = 0;
    int count = 0;
    gradient->fill(0);
    replay(w, sequences, INT_MIN, untilDay, [&](const Jet& r, bool recalled) {
        ++count;
        loss += logLoss(r.v, recalled);
        // The clamped loss is flat here, so the review counts in the loss and the mean but adds no
        // gradient. A second review on the same day, with recall 1, is such a case.
        if (r.v <= Floor || r.v >= 1 - Floor)
            return;
        // The derivative of the log loss by r; the chain rule then carries it to the parameters.
        // At r = 0.8 it is -1.25 for a recalled answer and 5 for a forgotten one.
        const double slope = recalled ? -1 / r.v : 1 / (1 - r.v);
        for (std::size_t i = 0; i < N; ++i)
            (*gradient)[i] += slope * r.d[i];
    });
    // With no predictions the gradient stays all zero, and the division below is avoided.
    if (count == 0)
        return 0;
    for (double& g : *gradient)
        g /= count;
    return loss / count;
}

// The stability after a first answer that best predicts the second answers given the time between them, on a
// logarithmic scale by golden sections; start where there are too few of them to say.
double fittedInitialStability(const std::vector<std::pair<int, bool>>& seconds, const FsrsModel::Parameters& w,
                              double start)
{
    constexpr std::size_t Few = 30;
    if (seconds.size() < Few)
        return start;
    const FsrsModel::Model<double> model = FsrsModel::model(w);
    const auto loss = [&](double logStability) {
        const double s = std::exp(logStability);
        double sum = 0;
        for (const auto& [days, recalled] : seconds)
            sum += logLoss(FsrsModel::retrievability(model, days, s), recalled);
        return sum;
    };
    // The first four bounds are alike, so those of the first parameter serve for every first
    // grade.
    const FsrsModel::Bound bound = FsrsModel::Bounds[0];
    double low = std::log(bound.low);
    double high = std::log(bound.high);
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = high - ratio * (high - low);
    double b = low + ratio * (high - low);
    double lossA = loss(a);
    double lossB = loss(b);
    for (int step = 0; step < 60; ++step) {
        // The minimum lies on the side of the lower loss. The golden ratio lets one inner point be
        // reused, so each step costs one new evaluation, and 60 steps shrink the interval by a
        // factor of about 3e-13.
        if (lossA < lossB) {
            high = b;
            b = a;
            lossB = lossA;
            a = high - ratio * (high - low);
            lossA = loss(a);
        } else {
            low = a;
            a = b;
            lossA = lossB;
            b = low + ratio * (high - low);
            lossB = loss(b);
        }
    }
    return std::exp((low + high) / 2);
}

// Adam's steps, each over a batch of items of about BatchReviews reviews, at least MinEpochs times over the log, the
// rate falling along a half cosine.
constexpr int Steps = 400;
constexpr int BatchReviews = 512;
constexpr int MinEpochs = 8;
constexpr double Rate = 0.04;
constexpr double Beta1 = 0.9;
constexpr double Beta2 = 0.999;
constexpr double Epsilon = 1e-8;

// Parameters the model does not use with whole-day reviews.
bool isFitted(std::size_t i)
{
    // Parameters 17 to 19 appear in none of the model's formulas and keep their starting values.
    return i < 17 || i > 19;
}

} // namespace

FsrsOptimizer::Evaluation FsrsOptimizer::evaluate(const FsrsModel::Parameters& parameters,
                                                  const std::vector<Sequence>& sequences, int fromDay, int untilDay)
{
    Evaluation evaluation;
    double loss = 0;
    Batch all;
    for (const Sequence& sequence : sequences)
        all.push_back(&sequence);
    replay(parameters, all, fromDay, untilDay, [&](double r, bool recalled) {
        ++evaluation.reviews;
        loss += logLoss(r, recalled);
    });
    // A loss of 0 with no reviews means nothing was measured, not a perfect prediction.
    evaluation.logLoss = evaluation.reviews > 0 ? loss / evaluation.reviews : 0;
    return evaluation;
}

// Sets the four initial stabilities directly from the second answers, then refines them with the
// other fitted parameters by gradient steps. Returns nothing only when progress asks to stop.
std::optional<FsrsModel::Parameters> FsrsOptimizer::fit(const std::vector<Sequence>& sequences,
                                                        const FsrsModel::Parameters& start, int untilDay,
                                                        const Progress& progress)
{
    FsrsModel::Parameters w = start;
    std::array<std::vector<std::pair<int, bool>>, 4> seconds;
    for (const Sequence& sequence : sequences) {
        // The grade picks one of four lists, so one outside 1 to 4 must not get through.
        if (sequence.size() >= 2 && sequence[1].day < untilDay && sequence[0].grade >= 1 && sequence[0].grade <= 4)
            seconds[std::size_t(sequence[0].grade - 1)].emplace_back(sequence[1].day - sequence[0].day,
                                                                     sequence[1].grade > 1);
    }
    for (std::size_t g = 0; g < 4; ++g)
        w[g] = fittedInitialStability(seconds[g], w, w[g]);

    // The items in batches of about the same number of reviews, shuffled again for each pass over the log by a fixed
    // generator, so that a fit comes out the same each time.
    Batch items;
    int reviews = 0;
    for (const Sequence& sequence : sequences) {
        const auto end = std::lower_bound(sequence.begin(), sequence.end(), untilDay,
                                          [](const Review& r, int day) { return r.day < day; });
        if (end - sequence.begin() >= 2) {
            items.push_back(&sequence);
            reviews += int(end - sequence.begin()) - 1;
        }
    }
    // Also keeps the shuffle's size() - 1 from wrapping round.
    if (items.empty())
        return w;
    // 10000 reviews make 19 batches, passed over about 21 times in 400 steps. The upper limit is
    // 400 / 8 = 50, beyond which the batches grow instead.
    const int batchCount = std::clamp(reviews / BatchReviews, 1, std::max(1, Steps / MinEpochs));
    std::vector<Batch> batches;
    std::uint64_t seed = 0x5DEECE66Dull;
    const auto shuffle = [&] {
        for (std::size_t i = items.size() - 1; i > 0; --i) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            // Takes the high bits, as the low bits of such a generator repeat after short periods.
            std::swap(items[i], items[std::size_t((seed >> 33) % (i + 1))]);
        }
        batches.assign(std::size_t(batchCount), {});
        // Spreads the items evenly and in order: 10 items in 3 batches fall 4, 3 and 3.
        for (std::size_t i = 0; i < items.size(); ++i)
            batches[i * std::size_t(batchCount) / items.size()].push_back(items[i]);
    };

    Gradient m{};
    Gradient v{};
    Gradient gradient;
    for (int step = 1; step <= Steps; ++step) {
        if (progress && !progress(step - 1, Steps))
            return std::nullopt;
        const int inPass = (step - 1) % batchCount;
        if (inPass == 0)
            shuffle();
        lossAndGradient(w, batches[std::size_t(inPass)], untilDay, &gradient);
        // Falls from 0.04 at the first step through 0.02 at step 201 to almost 0 at the last.
        const double rate = Rate * 0.5 * (1 + std::cos(M_PI * (step - 1) / Steps));
        // The running means start at 0 and would be too small at first. At step 1 the divisor is
        // 0.1, which turns 0.1 times the gradient back into the gradient.
        const double correction1 = 1 - std::pow(Beta1, step);
        const double correction2 = 1 - std::pow(Beta2, step);
        for (std::size_t i = 0; i < N; ++i) {
            if (!isFitted(i))
                continue;
            m[i] = Beta1 * m[i] + (1 - Beta1) * gradient[i];
            v[i] = Beta2 * v[i] + (1 - Beta2) * gradient[i] * gradient[i];
            w[i] -= rate * (m[i] / correction1) / (std::sqrt(v[i] / correction2) + Epsilon);
            // Clamped after each step, so that the next replay has valid parameters; the model
            // divides by the last one.
            w[i] = std::clamp(w[i], FsrsModel::Bounds[i].low, FsrsModel::Bounds[i].high);
        }
    }
    if (progress && !progress(Steps, Steps))
        return std::nullopt;
    return w;
}

std::optional<FsrsOptimizer::Proposal> FsrsOptimizer::propose(const std::vector<Sequence>& sequences,
                                                              const FsrsModel::Parameters& current,
                                                              const Progress& progress)
{
    Proposal proposal;
    std::vector<int> days;
    for (const Sequence& sequence : sequences) {
        // First reviews are left out, since they are not predicted.
        for (std::size_t i = 1; i < sequence.size(); ++i)
            days.push_back(sequence[i].day);
    }
    proposal.reviews = int(days.size());
    if (proposal.reviews < EnoughReviews)
        return proposal;
    std::sort(days.begin(), days.end());
    // The split is a whole day: every review on it belongs to the later part, since the fit stops
    // before that day.
    proposal.splitDay = days[std::size_t(double(days.size()) * FitShare)];
    // A log of one day cannot be split in time.
    if (proposal.splitDay == days.front())
        return proposal;
    proposal.enough = true;

    // Joins two fits into one progress scale: the first reports 0 to 400 of 800, the second 400 to
    // 800.
    const auto half = [&](int offset) -> Progress {
        if (!progress)
            return {};
        return [&progress, offset](int done, int total) { return progress(offset + done, 2 * total); };
    };
    const std::optional<FsrsModel::Parameters> earlier =
        fit(sequences, FsrsModel::Defaults, proposal.splitDay, half(0));
    // Nothing returned means stopped; a proposal without parameters means there is nothing better
    // to offer.
    if (!earlier)
        return std::nullopt;
    // Both are measured from the split day on, on answers the earlier fit has not seen.
    proposal.currentLoss = evaluate(current, sequences, proposal.splitDay).logLoss;
    proposal.fittedLoss = evaluate(*earlier, sequences, proposal.splitDay).logLoss;
    if (proposal.fittedLoss >= proposal.currentLoss)
        return proposal;
    // The proposed parameters come from the whole log, while fittedLoss remains that of the
    // earlier fit.
    const std::optional<FsrsModel::Parameters> all = fit(sequences, FsrsModel::Defaults, INT_MAX, half(Steps));
    if (!all)
        return std::nullopt;
    proposal.parameters = all;
    return proposal;
}
