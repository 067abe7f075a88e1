// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "compoundtenseitems.h"
#include "storedfielditems.h"

// One question of the practice: a verb's record and one group of its items, asked together.
struct PracticeGroup {
    static constexpr int PrincipalParts = StoredFieldItems::PrincipalParts;
    // The stored fields' groups, then the compound tenses'.
    static constexpr int StoredCount = StoredFieldItems::GroupCount;
    static constexpr int Count = StoredCount + CompoundTenseItems::GroupCount;
    static constexpr quint32 CompoundGroups = CompoundTenseItems::Groups;

    int record = 0;
    int group = 0;

    friend bool operator==(const PracticeGroup&, const PracticeGroup&) = default;
};
