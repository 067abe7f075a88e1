// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicegroup.h"

namespace {

// Maps the stored fields of a verb record to practice groups and back. The principal parts share
// one group, and a tense's forms make up the group that has the tense's number. The infinitive and
// the imperative's slot 0 belong to no group, so groupOf, fields and firstField leave them out
// alike and must change together.
constexpr int PastParticiple = VerbRecord::index(VerbRecord::Field::PastParticiple);
constexpr int PresentParticiple = VerbRecord::index(VerbRecord::Field::PresentParticiple);
constexpr int Auxiliary = VerbRecord::index(VerbRecord::Field::Auxiliary);
constexpr int Gerund = VerbRecord::index(VerbRecord::Field::Gerund);
constexpr int Imperative = int(VerbRecord::Tense::Imperative);

} // namespace

QList<int> PracticeGroup::fields(int group)
{
    Q_ASSERT(group >= 0 && group < Count);
    if (group == PrincipalParts)
        return {PastParticiple, PresentParticiple, Gerund, Auxiliary};
    QList<int> fields;
    for (int slot = group == Imperative ? 1 : 0; slot < VerbRecord::SlotCount; ++slot)
        fields << VerbRecord::formField(group, slot);
    return fields;
}

int PracticeGroup::groupOf(int field)
{
    Q_ASSERT(field >= 0 && field < VerbRecord::FieldCount);
    if (field == VerbRecord::index(VerbRecord::Field::Infinitive) || field == VerbRecord::formField(Imperative, 0))
        return -1;
    if (field < VerbRecord::PrincipalCount)
        return PrincipalParts;
    // Each tense takes SlotCount fields in a row from FirstForm on, so offset 0 gives group 0 and
    // offset SlotCount gives group 1.
    return (field - VerbRecord::index(VerbRecord::Field::FirstForm)) / VerbRecord::SlotCount;
}

int PracticeGroup::firstField(int group)
{
    if (group == PrincipalParts)
        return PastParticiple;
    return VerbRecord::formField(group, group == Imperative ? 1 : 0);
}

int PracticeGroup::lastField(int group)
{
    if (group == PrincipalParts)
        return Gerund;
    return VerbRecord::formField(group, VerbRecord::SlotCount - 1);
}

bool PracticeGroup::isFilled(const QString& text)
{
    return !QStringView(text).trimmed().isEmpty();
}
