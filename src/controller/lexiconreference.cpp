// SPDX-License-Identifier: GPL-2.0-or-later
#include "lexiconreference.h"

#include "answertext.h"
#include "compoundtenseitems.h"
#include "compoundtenses.h"
#include "conjugation.h"
#include "sharedlexicon.h"

#include <QPointer>

#include <memory>

// Connects the lexicon with the judge and with the practice by giving them functions that are
// called later. The judge's functions answer for one verb and hold a plain reference, so the
// lexicon must outlive the Reference. The compound tenses' source holds a QPointer instead and
// gives no forms once the lexicon is gone.
FormJudge::Reference LexiconReference::of(const SharedLexicon& lexicon, const QString& infinitive)
{
    const QString verb = AnswerText::normalised(infinitive);
    // Worked out once for the verb and shared, so that copies of the check function do not copy
    // the table.
    auto forms = std::make_shared<const std::optional<Conjugation::Forms>>(lexicon.conjugation().formsFor(verb));
    FormJudge::Reference reference;
    reference.check = [&lexicon, forms](int field, const QString& text) -> std::optional<FormJudge::Check> {
        // No answer means no opinion: the judge then goes by the card alone. This covers an
        // unknown verb, a form made by rule and an empty field.
        if (!*forms || !(*forms)->fromLexicon[size_t(field)] || (*forms)->fields[size_t(field)].isEmpty())
            return std::nullopt;
        const Conjugation::FormCheck check = lexicon.conjugation().checkForm(**forms, field, text);
        return FormJudge::Check{check.verdict != Conjugation::Verdict::Wrong, check.expected};
    };
    reference.places = [&lexicon, verb](const QString& text) {
        QList<int> fields;
        // The same form can belong to several verbs; places of other verbs are left out.
        for (const SharedLexicon::Place& place : lexicon.recognise(text)) {
            if (AnswerText::normalised(place.infinitive) == verb)
                fields << place.field;
        }
        return fields;
    };
    return reference;
}

void LexiconReference::supplyCompoundTenses(const SharedLexicon& lexicon)
{
    const QPointer<const SharedLexicon> held(&lexicon);
    CompoundTenseItems::Source source;
    source.names = &SharedLexicon::namesAuxiliary;
    source.forms = [held](const QString& infinitive, const QString& auxiliary, const QString& participle) {
        QList<CompoundTenseItems::Form> forms;
        if (!held)
            return forms;
        if (held->isReady()) {
            for (const SharedLexicon::CompoundPlace& place : held->compoundTenses(infinitive, auxiliary, participle))
                forms.append({place.shown, place.accepted});
            return forms;
        }
        // The practice must not wait for the table: avere and essere as the grammars give them (the lexicon's are
        // the same, so no memory starts again once it is ready).
        const auto table =
            CompoundTenses::assemble(infinitive, auxiliary, participle, CompoundTenses::standardAuxiliaries());
        // Without a table the loop runs over an empty list, and the verb has no compound forms.
        for (const CompoundTenses::Form& form : table ? table->finite : decltype(table->finite){})
            forms.append({form.shown, form.accepted});
        return forms;
    };
    CompoundTenseItems::setSource(std::move(source));
}
