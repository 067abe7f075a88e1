// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>

class Drill;

// Every drill of the practice, under the numbers the practice record keeps; a new drill is a number and a line here.
namespace Drills {
constexpr int TypedRecall = 0;

const Drill& typedRecall();
// Every drill, in the order they are offered.
QList<const Drill*> all();
} // namespace Drills
