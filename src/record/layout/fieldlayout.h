// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Where each of a verb's 53 fields stands: the same index on disk, on the card and in every table of forms. Kept
// apart from VerbRecord so that code which has no business with the file (the conjugation) shares the layout.
struct FieldLayout {
    static constexpr int FieldCount = 53;
    static constexpr int PrincipalCount = 5;
    static constexpr int FormCount = 48;
    static constexpr int FieldLength = 20;
    // Bytes of one record in the data file.
    static constexpr int RecordLength = FieldCount * FieldLength;
    static constexpr int TenseCount = 8;
    static constexpr int SlotCount = 6;

    // Field indices, which are also the card's field indices.
    enum class Field : int { Infinitive, PastParticiple, PresentParticiple, Auxiliary, Gerund, FirstForm };
    // The forms' tense columns, in their order on the card and in the file; each has slots io to loro.
    enum class Tense : int {
        IndicativePresent,
        IndicativeImperfect,
        IndicativeFuture,
        SubjunctivePresent,
        SubjunctiveImperfect,
        ConditionalPresent,
        RemotePast,
        Imperative
    };

    static constexpr int index(Field field) { return int(field); }
    static constexpr int formField(int tense, int slot) { return index(Field::FirstForm) + SlotCount * tense + slot; }
    static constexpr int formField(Tense tense, int slot) { return formField(int(tense), slot); }
    // The tense of a form's field, and its slot; fields below FirstForm have neither.
    static constexpr bool isForm(int field) { return field >= index(Field::FirstForm) && field < FieldCount; }
    static constexpr Tense tenseOf(int field) { return Tense((field - index(Field::FirstForm)) / SlotCount); }
    static constexpr int slotOf(int field) { return (field - index(Field::FirstForm)) % SlotCount; }

    static_assert(PrincipalCount + FormCount == FieldCount && TenseCount * SlotCount == FormCount);
};
