// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "storedfielditems.h"

// One question of the practice: a verb's record and one group of its items, asked together.
struct PracticeGroup {
    // The stored fields' groups, the only ones so far.
    static constexpr int PrincipalParts = StoredFieldItems::PrincipalParts;
    static constexpr int Count = StoredFieldItems::GroupCount;

    int record = 0;
    int group = 0;

    friend bool operator==(const PracticeGroup&, const PracticeGroup&) = default;
};
