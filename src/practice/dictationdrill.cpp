// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictationdrill.h"

#include "drills.h"
#include "itemcatalogue.h"

// Asks every filled item of a group and judges with the shared FormJudge, only stricter about
// accents.
int DictationDrill::id() const
{
    return Drills::Dictation;
}

QList<int> DictationDrill::asked(const Fields& card, int group) const
{
    return ItemCatalogue::filledItems(card, group);
}

FormJudge::Judgement DictationDrill::judge(const Fields& card, int item, const QString& answer,
                                           const FormJudge::Reference& reference) const
{
    FormJudge::Judgement judgement = FormJudge::judge(card, item, answer, reference);
    // The Accent verdict also covers a left-out reflexive pronoun, so that becomes Wrong too;
    // missingPronoun stays set.
    if (judgement.verdict == FormJudge::Verdict::Accent)
        judgement.verdict = FormJudge::Verdict::Wrong;
    return judgement;
}
