// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbtable.h"

#include <functional>
#include <optional>

// What the table holds for a verb, made from the forms Apertium's generator gives: its slips mended by rules, one
// rule for each kind of slip, and beside each form the variants a grammar gives for the same place.
class VerbCorrections {
public:
    using Generated = std::array<QStringList, FieldLayout::FieldCount>;
    // The generator's forms of another verb, for the compounds conjugated from their base.
    using Lookup = std::function<std::optional<Generated>(const QString& infinitive)>;

    // The compounds conjugated from their base verb with their prefix (ridare from dare): the generator lacks them
    // or conjugates them as regular verbs.
    static QList<std::pair<QString, QString>> compounds();

    // The forms the generator gives for infinitive (an empty list where it gives none), first form first.
    static VerbTable::Verb correct(const QString& infinitive, Generated generated, const Lookup& lookup);
};
