// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

// FSRS-6's memory model as formulas over a number type: double for the scheduler, a number that carries its
// derivatives for the optimiser, so that both go by the same formulas. Grades are 1 (again) to 4 (easy). Reviews
// have no same-day steps: an answer on the day of the last one goes by the same formulas at full recall, and a lapse
// never leaves the memory stronger than it was.
namespace FsrsModel {

constexpr std::size_t ParameterCount = 21;
using Parameters = std::array<double, ParameterCount>;

// FSRS-6's default parameters w0 to w20.
constexpr Parameters Defaults = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
};

constexpr double MinStability = 0.001;
constexpr double MaxStability = 36500;

// The published bounds of each parameter.
struct Bound {
    double low;
    double high;
};
constexpr std::array<Bound, ParameterCount> Bounds = {{
    {MinStability, 100},
    {MinStability, 100},
    {MinStability, 100},
    {MinStability, 100},
    {1, 10},
    {0.001, 4},
    {0.001, 4},
    {0.001, 0.75},
    {0, 4.5},
    {0, 0.8},
    {0.001, 3.5},
    {0.001, 5},
    {0.001, 0.25},
    {0.001, 0.9},
    {0, 4},
    {0, 1},
    {1, 6},
    {0, 2},
    {0, 2},
    {0, 0.8},
    {0.1, 0.8},
}};

// Parameters inside their bounds.
inline bool isValid(const Parameters& w)
{
    for (std::size_t i = 0; i < ParameterCount; ++i) {
        if (!(w[i] >= Bounds[i].low && w[i] <= Bounds[i].high))
            return false;
    }
    return true;
}

template <typename T> struct State {
    T stability;
    T difficulty;
};

// The plain value of a number, for comparisons: a clamp passes no derivative on.
inline double valueOf(double x)
{
    return x;
}

template <typename T> T clamped(const T& x, double low, double high)
{
    if (valueOf(x) < low)
        return T(low);
    if (valueOf(x) > high)
        return T(high);
    return x;
}

// The parameters and what each answer's formulas take from them alone.
template <typename T> struct Model {
    std::array<T, ParameterCount> w;
    // f in R = (1 + f t / S)^-decay, so that R(S) = 0.9.
    T factor;
    // The first difficulty of an easy answer, which the difficulty reverts towards.
    T easyDifficulty;
    T growth;
};

template <typename T> T initialDifficulty(const std::array<T, ParameterCount>& w, int grade)
{
    using std::exp;
    return w[4] - exp(w[5] * double(grade - 1)) + 1.0;
}

template <typename T> Model<T> model(const std::array<T, ParameterCount>& w)
{
    using std::exp;
    using std::pow;
    return {w, pow(T(0.9), -1.0 / w[20]) - 1.0, initialDifficulty(w, 4), exp(w[8])};
}

template <typename T> T retrievability(const Model<T>& m, double elapsedDays, const T& stability)
{
    using std::pow;
    return pow(1.0 + m.factor * std::max(elapsedDays, 0.0) / stability, -m.w[20]);
}

template <typename T> State<T> first(const Model<T>& m, int grade)
{
    return {clamped(m.w[std::size_t(grade - 1)], MinStability, MaxStability),
            clamped(initialDifficulty(m.w, grade), 1, 10)};
}

// The state after an answer of the given grade at recall r.
template <typename T> State<T> next(const Model<T>& m, const State<T>& state, const T& r, int grade)
{
    using std::exp;
    using std::pow;
    const auto& w = m.w;
    const T& s = state.stability;
    const T& d = state.difficulty;
    T stability = s;
    if (grade == 1) {
        const T afterLapse = w[11] * pow(d, -w[12]) * (pow(s + 1.0, w[13]) - 1.0) * exp(w[14] * (1.0 - r));
        if (valueOf(afterLapse) < valueOf(s))
            stability = afterLapse;
    } else {
        T growth = m.growth * (11.0 - d) * pow(s, -w[9]) * (exp(w[10] * (1.0 - r)) - 1.0);
        if (grade == 2)
            growth = growth * w[15];
        else if (grade == 4)
            growth = growth * w[16];
        stability = s * (growth + 1.0);
    }
    // The step shrinks as the difficulty nears 10; then a little of the way back to the first difficulty of an easy
    // answer, which is not clamped here.
    const T step = -w[6] * double(grade - 3) * (10.0 - d) / 9.0;
    const T difficulty = w[7] * m.easyDifficulty + (1.0 - w[7]) * (d + step);
    return {clamped(stability, MinStability, MaxStability), clamped(difficulty, 1, 10)};
}

} // namespace FsrsModel
