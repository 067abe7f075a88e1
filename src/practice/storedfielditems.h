// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "itemkind.h"

// The forms a card stores: an item is a field, numbered as the field. Groups 0 to 7 are the tense columns in the
// order of VerbRecord::Tense, group 8 the principal parts. The infinitive is the question, not an item, and the
// imperative's io slot holds the learner's meaning of the verb.
class StoredFieldItems : public ItemKind {
public:
    static constexpr int PrincipalParts = VerbRecord::TenseCount;
    static constexpr int GroupCount = VerbRecord::TenseCount + 1;
    static constexpr int MeaningField = VerbRecord::formField(VerbRecord::Tense::Imperative, 0);

    QList<int> groups() const override;
    // A tense's six slots, the imperative's five without io, or the past participle, present participle, gerund
    // and auxiliary.
    QList<int> items(int group) const override;
    QString form(const Fields& card, int item) const override;
};
