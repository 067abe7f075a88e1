// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>

class Drill;

// Every drill of the practice, under the numbers the practice record keeps; a new drill is a number and a line here.
namespace Drills {
constexpr int TypedRecall = 0;
constexpr int Dictation = 1;
// この取り違えを練習: made for each pair of places (MinimalPairDrill), all under this one number.
constexpr int MinimalPair = 2;

const Drill& typedRecall();
// 聞き取り: each form heard, then typed.
const Drill& dictation();
// Every drill, in the order they are offered.
QList<const Drill*> all();
} // namespace Drills
