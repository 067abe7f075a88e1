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

    using IsVerb = std::function<bool(const QString& infinitive)>;
    // The verb a compound is conjugated as, and how many letters of its forms the compound does not share (3 for
    // sedurre from condurre).
    struct Base {
        QString verb;
        qsizetype cut = 0;
    };

    // The compounds the table maker conjugates from their base: the generator lacks them or conjugates them as
    // regular verbs.
    static QStringList compounds();

    // The base of a compound: the longest end that is a verb isVerb knows, after a prefix the language compounds
    // verbs with (ri-avere, at-tenere), or the verb of a family whose end is none (se-durre from condurre).
    static std::optional<Base> baseOf(const QString& infinitive, const IsVerb& isVerb);
    // A way to read a form as a family compound's (seduco as sedurre's conduco): the base's form, the base, and
    // the compound.
    struct Reading {
        QString baseForm;
        QString base;
        QString compound;
    };
    static QList<Reading> familyReadings(const QString& form);
    // The compound's forms from its base's, with the spelling a compound needs: ridà, rifà, riò, rianno.
    static VerbTable::Verb compound(const QString& infinitive, const Base& base, const VerbTable::Verb& forms);

    // The forms the generator gives for infinitive (an empty list where it gives none), first form first.
    static VerbTable::Verb correct(const QString& infinitive, Generated generated, const Lookup& lookup);
};
