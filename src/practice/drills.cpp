// SPDX-License-Identifier: GPL-2.0-or-later
#include "drills.h"

#include "dictationdrill.h"
#include "typedrecalldrill.h"

// Holds the one instance of each drill, built on first use and never replaced, so pointers to them
// last.
const Drill& Drills::typedRecall()
{
    static const TypedRecallDrill drill;
    return drill;
}

const Drill& Drills::dictation()
{
    static const DictationDrill drill;
    return drill;
}

QList<const Drill*> Drills::all()
{
    return {&typedRecall(), &dictation()};
}
