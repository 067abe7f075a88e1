// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardtexts.h"
#include "compoundtenses.h"
#include "lexicon.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <bitset>
#include <memory>
#include <optional>

// The forms the program offers for a verb: the table made from Apertium's lexicon where it knows the verb, the
// regular rules where it does not. A reflexive infinitive (pentirsi) gets its pronouns, a capital counts as none.
class Conjugation {
public:
    struct Forms {
        CardTexts fields;
        std::array<QStringList, FieldLayout::FieldCount> variants; // other forms right in the same place
        std::bitset<FieldLayout::FieldCount> fromLexicon;
    };
    // What one typed form is: the expected form, another form the grammars give for the same place, or neither.
    enum class Verdict { Right, Variant, Wrong };
    struct FormCheck {
        Verdict verdict;
        QString expected; // the form the verb has in that field; empty where none is known
        friend bool operator==(const FormCheck&, const FormCheck&) = default;
    };
    struct Difference {
        int field;
        QString expected;
        friend bool operator==(const Difference&, const Difference&) = default;
    };

    explicit Conjugation(std::unique_ptr<Lexicon> lexicon = std::make_unique<Lexicon>());
    ~Conjugation();

    // Reads the lexicon on the first call.
    bool isLexiconAvailable() const;
    // Starts reading the lexicon in the background (Lexicon::prepare).
    void prepare() const;

    // Nothing for a verb that neither the lexicon nor the rules know.
    std::optional<Forms> formsFor(const QString& infinitive) const;

    // One typed form in one field of a verb. Letter case and surrounding spaces do not count, accents do; a form
    // a grammar gives beside the expected one for the same place (va' beside vai) is a variant. Nothing for a verb
    // that cannot be conjugated.
    std::optional<FormCheck> checkForm(const QString& infinitive, int field, const QString& typed) const;
    FormCheck checkForm(const Forms& expected, int field, const QString& typed) const;

    // Every verb form the text can be, as infinitive and card field, from the table.
    QList<Lexicon::Analysis> recognise(const QString& form) const;

    // The filled fields of a card but the auxiliary that are wrong for the expected forms, with the form expected;
    // a field without an expected form is not checked.
    QList<Difference> differences(const CardTexts& card, const Forms& expected) const;

    // avere's and essere's simple tenses: the lexicon's, or a grammar's where the lexicon cannot be read.
    CompoundTenses::AuxiliaryForms auxiliaryForms() const;
    // The compound tenses of a card's verb from its auxiliary and past participle as the card holds them; nothing
    // when the participle is empty or the auxiliary names neither avere nor essere.
    std::optional<CompoundTenses::Table> compoundTenses(const CardTexts& card) const;

    // A compound form typed whole ("sono andato", "mi sono pentita"): the verb, the tense and the slot it can be.
    struct CompoundPlace {
        QString infinitive;
        int tense = 0;
        int slot = 0;
        friend bool operator==(const CompoundPlace&, const CompoundPlace&) = default;
    };
    QList<CompoundPlace> recogniseCompound(const QString& form) const;

private:
    const std::unique_ptr<Lexicon> m_lexicon;
};
