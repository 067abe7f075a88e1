// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

#include <array>

// One verb: 53 text fields of exactly 20 characters, in the order they have on disk and on the card.
struct VerbRecord {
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

    QString Infinitive;
    QString PastParticiple;
    QString PresentParticiple;
    QString Auxiliary;
    QString Gerund;
    std::array<QString, FormCount> Forms;

    // Every field holds 20 spaces.
    VerbRecord();

    static VerbRecord filledWith(QChar c);

    // The fixed-width store: cut to 20 characters or fill up with spaces.
    static QString fixedWidth(const QString& text);

    QString& field(int index);
    const QString& field(int index) const;
    QString& field(Field f) { return field(index(f)); }
    const QString& field(Field f) const { return field(index(f)); }
    void storeField(int index, const QString& text) { field(index) = fixedWidth(text); }

    friend bool operator==(const VerbRecord& a, const VerbRecord& b);
};
