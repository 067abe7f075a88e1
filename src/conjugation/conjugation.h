// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardtexts.h"
#include "compoundtenses.h"
#include "lexicon.h"
#include "verbplace.h"

#include <QHash>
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

    // A place a text has in a verb's table; byRules when the rules made that verb's forms.
    using Place = VerbPlace;
    // Every verb form the text can be, as infinitive and card field: from the table, then, for the verbs the table
    // lacks, from the compounds of its verbs (riebbi: riavere) and from the rules (zappettavo: zappettare), each
    // such infinitive found from the text's end and confirmed by conjugating it.
    QList<Place> recognise(const QString& form) const;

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
    // Whether a verb the table lacks ends like an irregular verb of the table (-tenere, -cucire) that is no base of
    // it: the rules would invent its forms.
    bool endsLikeIrregular(const QString& infinitive) const;
    // Whether the table's verbs that are a prefix and the base (ri-tenere, con-tenere) are conjugated as it is, most
    // of them: those of dare are mostly not (su-dare, ben-dare, circon-dare), so no compound is made of it.
    bool isTrustedBase(const QString& base) const;
    // The places of text (as comparable) among the forms of a verb the table lacks.
    void addPlaces(QList<Place>& places, const QString& infinitive, const QString& text) const;

    const std::unique_ptr<Lexicon> m_lexicon;
    // What endsLikeIrregular() found for each end that is a verb of the table, as the table is made once per run.
    mutable QHash<QString, bool> m_irregularEnds;
    // What isTrustedBase() found for each base.
    mutable QHash<QString, bool> m_trustedBases;
};
