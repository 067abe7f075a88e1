// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <QString>

#include <functional>

// A practice record for the benchmarks, written through the store as the program records answers: each group of
// every stored record answered right once, on one of the 30 days before today, so that most of them are due.
namespace PracticeFixture {

struct Filled {
    QString error;
    qint64 states = 0;
    double seconds = 0;
};

using Visit = std::function<bool(int number, const VerbRecord& record)>;
// Visits every stored record in order; false when a read failed.
using Records = std::function<bool(const Visit& visit)>;

// Fills the record at practicePath (created when missing) from the records.
Filled fill(const Records& records, const QString& practicePath, int today);

} // namespace PracticeFixture
