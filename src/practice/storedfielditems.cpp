// SPDX-License-Identifier: GPL-2.0-or-later
#include "storedfielditems.h"

namespace {

constexpr int PastParticiple = VerbRecord::index(VerbRecord::Field::PastParticiple);
constexpr int PresentParticiple = VerbRecord::index(VerbRecord::Field::PresentParticiple);
constexpr int Auxiliary = VerbRecord::index(VerbRecord::Field::Auxiliary);
constexpr int Gerund = VerbRecord::index(VerbRecord::Field::Gerund);
constexpr int Imperative = int(VerbRecord::Tense::Imperative);

constexpr int tense(VerbRecord::Tense t)
{
    return int(t);
}

} // namespace

QList<int> StoredFieldItems::groups() const
{
    // The order a course teaches them: the present and the principal parts, then the other tenses of the indicative
    // and the conditional, the subjunctive's present, the imperative, the remote past, the subjunctive's imperfect.
    using T = VerbRecord::Tense;
    return {tense(T::IndicativePresent),   PrincipalParts,
            tense(T::IndicativeImperfect), tense(T::IndicativeFuture),
            tense(T::ConditionalPresent),  tense(T::SubjunctivePresent),
            tense(T::Imperative),          tense(T::RemotePast),
            tense(T::SubjunctiveImperfect)};
}

QList<int> StoredFieldItems::items(int group) const
{
    Q_ASSERT(group >= 0 && group < GroupCount);
    if (group == PrincipalParts)
        return {PastParticiple, PresentParticiple, Gerund, Auxiliary};
    QList<int> fields;
    for (int slot = group == Imperative ? 1 : 0; slot < VerbRecord::SlotCount; ++slot)
        fields << VerbRecord::formField(group, slot);
    return fields;
}

QString StoredFieldItems::form(const Fields& card, int item) const
{
    return card[size_t(item)].trimmed();
}
