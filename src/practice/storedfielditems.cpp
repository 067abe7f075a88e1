// SPDX-License-Identifier: GPL-2.0-or-later
#include "storedfielditems.h"

namespace {

constexpr int PastParticiple = VerbRecord::index(VerbRecord::Field::PastParticiple);
constexpr int PresentParticiple = VerbRecord::index(VerbRecord::Field::PresentParticiple);
constexpr int Auxiliary = VerbRecord::index(VerbRecord::Field::Auxiliary);
constexpr int Gerund = VerbRecord::index(VerbRecord::Field::Gerund);
constexpr int Imperative = int(VerbRecord::Tense::Imperative);

} // namespace

QList<int> StoredFieldItems::groups() const
{
    // A new verb's principal parts first, then its tenses as the card shows them.
    return {PrincipalParts, 0, 1, 2, 3, 4, 5, 6, 7};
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
