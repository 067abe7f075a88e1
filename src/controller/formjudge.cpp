// SPDX-License-Identifier: GPL-2.0-or-later
#include "formjudge.h"

#include "fieldheadings.h"
#include "searchfolding.h"

#include <QStringList>

#include <algorithm>

namespace {

// Learners keep the verb's meaning in the imperative's io slot, which has no form.
constexpr int MeaningSlot = VerbRecord::formField(VerbRecord::Tense::Imperative, 0);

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

QString FormJudge::normalised(const QString& text)
{
    QString result = text.normalized(QString::NormalizationForm_KC).toCaseFolded().simplified();
    // Typed on a phone or copied from a page, the apostrophe of va' or po' is often the typographic one.
    result.replace(QChar(0x2019), QLatin1Char('\'')).replace(QChar(0x02BC), QLatin1Char('\''));
    return result;
}

FormJudge::Judgement FormJudge::judge(const Fields& card, int field, const QString& typed, const Reference& reference)
{
    Judgement judgement;
    judgement.expected = card[size_t(field)].trimmed();
    const QString answer = normalised(typed);
    if (answer.isEmpty())
        return judgement;
    const QString expected = normalised(card[size_t(field)]);
    if (answer == expected) {
        judgement.verdict = Verdict::Right;
        return judgement;
    }

    const std::optional<Check> said = reference.check ? reference.check(field, answer) : std::nullopt;
    if (said && said->accepted) {
        // A variant of the card's own form (va' beside vai) is simply right; where the card holds a form the
        // lexicon does not accept, the lexicon's counts as right and the difference is told.
        judgement.verdict = Verdict::Right;
        const std::optional<Check> ofCard = reference.check(field, expected);
        if (ofCard && !ofCard->accepted)
            judgement.lexiconForm = said->form.trimmed();
        return judgement;
    }

    judgement.verdict = sameLetters(answer, expected) ? Verdict::Accent : Verdict::Wrong;
    QList<int>& places = judgement.otherPlaces;
    for (int f = 0; f < VerbRecord::FieldCount; ++f) {
        if (f != field && f != MeaningSlot && normalised(card[size_t(f)]) == answer)
            places << f;
    }
    if (reference.places) {
        for (const int f : reference.places(answer)) {
            if (f != field && f != MeaningSlot && !places.contains(f))
                places << f;
        }
    }
    std::sort(places.begin(), places.end());
    return judgement;
}

QString FormJudge::otherPlacesText(const QList<int>& fields)
{
    if (fields.isEmpty())
        return {};
    QStringList headings;
    for (const int field : fields)
        headings << FieldHeadings::field(field);
    //: %1: the names of the card's fields the typed form stands in, joined by the separator below
    const QString text = tr("%1 の形です");
    //: the separator between two field names in a list
    return text.arg(headings.join(tr("、")));
}

QString FormJudge::disagreementText(const Judgement& judgement)
{
    if (judgement.lexiconForm.isEmpty())
        return {};
    return tr("カードでは %1、辞書では %2").arg(judgement.expected, judgement.lexiconForm);
}
