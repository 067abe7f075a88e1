// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "practicecards.h"

class VerbCollection;

// The cards as the data file holds them, read through the collection's open file; what the card shows but has not
// saved does not count.
class StoredPracticeCards : public PracticeCards {
public:
    explicit StoredPracticeCards(const VerbCollection& records) : m_records(records) {}

    int recordCount() const override;
    bool fields(int record, Fields* fields) const override;
    bool visitFilledGroups(int first, const WantedGroups& wanted, const FilledGroups& visit) const override;

private:
    const VerbCollection& m_records;
};
