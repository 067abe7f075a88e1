// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicecards.h"

#include "compoundtenseitems.h"
#include "fieldcodec.h"
#include "itemcatalogue.h"
#include "practicegroup.h"

namespace {

// Finds which groups of a verb record hold something to ask, as a mask with bit g set for group g.
// One path scans a stored record's bytes undecoded, through isFilledField, and decodes just the
// three fields the compound tenses are made from; the other takes texts that are decoded already.
// Both skip field 0 and leave the compound groups to CompoundTenseItems.
bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isFilledField(const unsigned char* bytes)
{
    for (int i = 0; i < VerbRecord::FieldLength; ++i) {
        const unsigned char b = bytes[i];
        if (b == ' ' || b == 0)
            continue;
        // A lead byte in the last position has no second byte to look at: it counts as content,
        // and the bound keeps the test inside this field.
        if (isLeadByte(b) && i + 1 < VerbRecord::FieldLength) {
            // The ideographic space, 81 40.
            if (b == 0x81 && bytes[i + 1] == 0x40) {
                ++i;
                continue;
            }
        }
        return true;
    }
    return false;
}

} // namespace

quint32 PracticeCards::filledGroups(const char* record, quint32 wanted)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    quint32 groups = 0;
    for (int field = 1; field < VerbRecord::FieldCount; ++field) {
        const int group = ItemCatalogue::groupOf(field);
        // Masking with ~groups spares a group already found the scan of its other fields: with
        // wanted 5 and groups 1, just group 2 is still looked for.
        if (group >= 0 && (wanted & ~groups & (1u << group)) && isFilledField(bytes + field * VerbRecord::FieldLength))
            groups |= 1u << group;
    }
    // The compound tenses need the participle; only then are the fields they are made from read.
    constexpr int Participle = VerbRecord::index(VerbRecord::Field::PastParticiple);
    if ((wanted & PracticeGroup::CompoundGroups) && isFilledField(bytes + Participle * VerbRecord::FieldLength)) {
        Fields fields;
        for (const VerbRecord::Field f :
             {VerbRecord::Field::Infinitive, VerbRecord::Field::PastParticiple, VerbRecord::Field::Auxiliary}) {
            const int index = VerbRecord::index(f);
            fields[size_t(index)] =
                FieldCodec::decode(record + index * VerbRecord::FieldLength, VerbRecord::FieldLength);
        }
        groups |= CompoundTenseItems::filledGroups(fields) & wanted;
    }
    return groups;
}

quint32 PracticeCards::filledGroups(const Fields& fields)
{
    quint32 groups = 0;
    for (int field = 1; field < VerbRecord::FieldCount; ++field) {
        const int group = ItemCatalogue::groupOf(field);
        if (group >= 0 && ItemCatalogue::isFilled(fields[size_t(field)]))
            groups |= 1u << group;
    }
    return groups | CompoundTenseItems::filledGroups(fields);
}
