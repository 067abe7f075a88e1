// SPDX-License-Identifier: GPL-2.0-or-later
#include "lexiconreference.h"

#include "answertext.h"
#include "conjugation.h"
#include "sharedlexicon.h"

#include <memory>

FormJudge::Reference LexiconReference::of(const SharedLexicon& lexicon, const QString& infinitive)
{
    const QString verb = AnswerText::normalised(infinitive);
    auto forms = std::make_shared<const std::optional<Conjugation::Forms>>(lexicon.conjugation().formsFor(verb));
    FormJudge::Reference reference;
    reference.check = [&lexicon, forms](int field, const QString& text) -> std::optional<FormJudge::Check> {
        if (!*forms || !(*forms)->fromLexicon[size_t(field)] || (*forms)->fields[size_t(field)].isEmpty())
            return std::nullopt;
        const Conjugation::FormCheck check = lexicon.conjugation().checkForm(**forms, field, text);
        return FormJudge::Check{check.verdict != Conjugation::Verdict::Wrong, check.expected};
    };
    reference.places = [&lexicon, verb](const QString& text) {
        QList<int> fields;
        for (const SharedLexicon::Place& place : lexicon.recognise(text)) {
            if (AnswerText::normalised(place.infinitive) == verb)
                fields << place.field;
        }
        return fields;
    };
    return reference;
}
