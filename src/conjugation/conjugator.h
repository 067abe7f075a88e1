// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <array>
#include <optional>

// Suggests the regular forms of an Italian verb from its infinitive.
class Conjugator {
public:
    // The card's 53 fields for a regular verb, or nothing for a verb it cannot conjugate.
    // Field 0 the infinitive as given, 1 past participle, 2 present participle, 3 empty (the auxiliary: the
    // spelling does not tell), 4 gerund, then 5 + 6*t + s = slot s of tense t (forms below); the imperative's
    // slot 0 (field 47) empty.
    // Tenses t: indicative present, imperfect, future; subjunctive present, imperfect; conditional present;
    // indicative remote past; imperative. Slots s: io, tu, lui/lei, noi, voi, loro.
    static std::optional<std::array<QString, 53>> regularForms(const QString& infinitive);

    // Whether the verb is one of the -iare verbs whose i is stressed (invio, invii, sciare), spelled by a rule.
    static bool hasStressedI(const QString& infinitive);
};
