// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardtexts.h"

#include <QStringList>

#include <optional>

// Suggests the regular forms of an Italian verb from its infinitive.
class Conjugator {
public:
    // The card's fields for a regular verb, or nothing for a verb it cannot conjugate: the infinitive as given,
    // the participles, the gerund and every form, but the auxiliary (the spelling does not tell) and the
    // imperative's io, which stay empty.
    // Compounds::Refused refuses the compounds of the irregular verbs the rules know (riavere); Compounds::Judged
    // leaves them to a caller that knows better, with the lexicon's table.
    enum class Compounds { Refused, Judged };
    static std::optional<CardTexts> regularForms(const QString& infinitive, Compounds compounds = Compounds::Refused);

    // Whether prefix joins base as the language compounds its verbs: ri-avere, dis-fare, fuor-uscire, and a-, sopra-
    // and a few more with the base's first consonant doubled (at-tenere, sopraf-fare).
    // Plain asks for the prefix as it stands, Doubled for one with the doubled consonant.
    enum class Doubling { Plain, Doubled };
    static bool isPrefix(QStringView prefix, QStringView base, Doubling doubling);

    // Whether the verb is a regular one that ends like a compound of an irregular one (costare, destare, tradire).
    static bool isRegularLookAlike(const QString& infinitive);

    // The infinitives among whose regular forms the form may be, from its end: a sieve, not an answer.
    static QStringList infinitivesEndingIn(const QString& form);

    // Whether the verb is one of the -iare verbs whose i is stressed (invio, invii, sciare), spelled by a rule.
    static bool hasStressedI(const QString& infinitive);
};
