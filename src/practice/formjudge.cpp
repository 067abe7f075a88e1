// SPDX-License-Identifier: GPL-2.0-or-later
#include "formjudge.h"

#include "answertext.h"
#include "itemcatalogue.h"
#include "searchfolding.h"

#include <algorithm>

namespace {

bool sameLetters(const QString& a, const QString& b)
{
    return SearchFolding::fold(a) == SearchFolding::fold(b);
}

} // namespace

FsrsScheduler::Grade FormJudge::Judgement::grade() const
{
    switch (verdict) {
    case Verdict::Right:
        return FsrsScheduler::Grade::Good;
    case Verdict::Accent:
        return FsrsScheduler::Grade::Hard;
    case Verdict::Wrong:
    case Verdict::Empty:
        break;
    }
    return FsrsScheduler::Grade::Again;
}

FormJudge::Judgement FormJudge::judge(const Fields& card, int item, const QString& typed, const Reference& reference)
{
    Judgement judgement;
    judgement.expected = ItemCatalogue::form(card, item);
    const QString answer = AnswerText::normalised(typed);
    if (answer.isEmpty())
        return judgement;
    // A derived form may be right in more than one way (either gender, either auxiliary); a stored one in its own.
    QStringList accepted = ItemCatalogue::accepted(card, item);
    for (QString& form : accepted)
        form = AnswerText::normalised(form);
    const QString expected = AnswerText::normalised(judgement.expected);
    if (accepted.contains(answer)) {
        judgement.verdict = Verdict::Right;
        return judgement;
    }

    // The lexicon speaks of stored fields only.
    const bool stored = !ItemCatalogue::isDerived(item);
    const std::optional<Check> said = reference.check && stored ? reference.check(item, answer) : std::nullopt;
    if (said && said->accepted) {
        // A variant of the card's own form (va' beside vai) is simply right; where the card holds a form the
        // lexicon does not accept, the lexicon's counts as right and the difference is told.
        judgement.verdict = Verdict::Right;
        const std::optional<Check> ofCard = reference.check(item, expected);
        if (ofCard && !ofCard->accepted)
            judgement.lexiconForm = said->form.trimmed();
        return judgement;
    }

    const bool accent = std::any_of(accepted.cbegin(), accepted.cend(),
                                    [&answer](const QString& form) { return sameLetters(answer, form); });
    judgement.verdict = accent ? Verdict::Accent : Verdict::Wrong;
    QList<int>& places = judgement.otherPlaces;
    const int meaning = ItemCatalogue::meaningField();
    for (int f = 0; f < VerbRecord::FieldCount; ++f) {
        if (f != item && f != meaning && AnswerText::normalised(card[size_t(f)]) == answer)
            places << f;
    }
    for (const int g : ItemCatalogue::groups()) {
        for (const int other : ItemCatalogue::items(g)) {
            if (other == item || !ItemCatalogue::isDerived(other))
                continue;
            const QStringList forms = ItemCatalogue::accepted(card, other);
            if (std::any_of(forms.cbegin(), forms.cend(),
                            [&answer](const QString& form) { return AnswerText::normalised(form) == answer; }))
                places << other;
        }
    }
    if (reference.places) {
        for (const int f : reference.places(answer)) {
            if (f != item && f != meaning && !places.contains(f))
                places << f;
        }
    }
    std::sort(places.begin(), places.end());
    return judgement;
}
