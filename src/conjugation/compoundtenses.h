// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardtexts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The seven compound tenses and the two compound non-finite forms of a verb, made from what its card holds: the
// auxiliary, the past participle, and the auxiliary's own simple tenses. They are derived, never stored. With
// essere the participle agrees with the subject (sono andato/a, siamo andati/e); a reflexive infinitive takes
// essere and its pronoun before the auxiliary (mi sono pentito/a).
class CompoundTenses {
public:
    enum class Tense : int {
        PresentPerfect,
        Pluperfect,
        PastAnterior,
        FuturePerfect,
        PerfectSubjunctive,
        PluperfectSubjunctive,
        ConditionalPerfect
    };
    static constexpr int TenseCount = 7;
    static constexpr int SlotCount = FieldLayout::SlotCount;

    enum class Auxiliary : int { Avere, Essere };

    // One place of the table: the text shown ("sono andato/a", "ho corso / sono corso/a") and every whole form that
    // is right there ("sono andato", "sono andata"), either gender, and either auxiliary where the card gives both.
    struct Form {
        QString shown;
        QStringList accepted;
        bool isEmpty() const { return shown.isEmpty(); }
        friend bool operator==(const Form&, const Form&) = default;
    };

    struct Table {
        std::array<Form, TenseCount * SlotCount> finite;
        Form infinitive; // avere parlato, essere andato/a/i/e
        Form gerund;     // avendo parlato, essendo andato/a/i/e
        // The auxiliaries used, in the card's order.
        QList<Auxiliary> auxiliaries;
        const Form& form(Tense tense, int slot) const { return finite[size_t(int(tense) * SlotCount + slot)]; }
        const Form& form(int tense, int slot) const { return finite[size_t(tense * SlotCount + slot)]; }
        friend bool operator==(const Table&, const Table&) = default;
    };

    // The simple tenses of avere and essere as a card has them, indexed by Auxiliary.
    using AuxiliaryForms = std::array<CardTexts, 2>;

    // The simple tense of the auxiliary a compound tense is made with: the present for the present perfect, …
    static FieldLayout::Tense auxiliaryTense(Tense tense);
    // avere and essere as every grammar gives them, for when the lexicon cannot be read.
    static const AuxiliaryForms& standardAuxiliaries();

    // The auxiliaries an auxiliary field names, in its order: "essere", "avere/essere", "Essere / avere"; none for
    // an empty field or any other text.
    static QList<Auxiliary> auxiliariesNamed(const QString& field);
    // pentirsi, porsi: the verbs whose compound tenses take essere and the pronoun, whatever the card's auxiliary.
    static bool isReflexive(const QString& infinitive);
    // The participle as it agrees with a subject of the slot's number: andato, andata for 0 to 2; andati, andate
    // for 3 to 5. A participle not ending in -o does not change.
    static QStringList agreed(const QString& participle, bool plural);

    // The table of a card's verb; nothing when the participle is empty or the auxiliary names neither (a reflexive
    // infinitive needs none).
    static std::optional<Table> assemble(const QString& infinitive, const QString& auxiliaryField,
                                         const QString& participle, const AuxiliaryForms& auxiliaryForms);
    static std::optional<Table> assemble(const CardTexts& card, const AuxiliaryForms& auxiliaryForms);

    // What a typed compound form ("sono andati", "mi sono pentita") can be: the auxiliary, the compound tense and
    // slot, and the participle as the masculine singular (andato). Nothing for a text of one word.
    struct Reading {
        Auxiliary auxiliary;
        int tense;
        int slot;
        QString participle;
        bool reflexive;
        friend bool operator==(const Reading&, const Reading&) = default;
    };
    static QList<Reading> readings(const QString& typed, const AuxiliaryForms& auxiliaryForms);
};
