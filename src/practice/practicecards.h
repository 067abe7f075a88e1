// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <QString>

#include <array>
#include <functional>

// What the practice reads of the cards, whoever holds the data file.
class PracticeCards {
public:
    using Fields = std::array<QString, VerbRecord::FieldCount>;
    // Visits records in order with a bit g set for each group g that has a filled field; returns false to stop.
    using FilledGroups = std::function<bool(int record, quint32 groups)>;
    // The groups looked at in a record: the others are never reported filled.
    using WantedGroups = std::function<quint32(int record)>;
    static constexpr quint32 EveryGroup = ~0u;

    virtual ~PracticeCards() = default;
    virtual int recordCount() const = 0;
    // A stored record's 53 fields; false when it cannot be read.
    virtual bool fields(int record, Fields* fields) const = 0;
    // From record first to the last, of each record's wanted groups only; false when a read failed.
    virtual bool visitFilledGroups(int first, const WantedGroups& wanted, const FilledGroups& visit) const = 0;

    // The groups with a filled field in a record as the file holds it (1060 bytes of code page 932): a field of
    // spaces, NUL bytes and ideographic spaces is empty. Only the given groups are looked at: the compound tenses
    // ask the lexicon, which costs more than reading the whole file.
    static quint32 filledGroups(const char* record, quint32 groups = EveryGroup);
    // The same from the record's texts.
    static quint32 filledGroups(const Fields& fields);
};
