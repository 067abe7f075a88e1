// SPDX-License-Identifier: GPL-2.0-or-later
#include "typedrecalldrill.h"

#include "drills.h"
#include "itemcatalogue.h"

// Keeps no state of its own: the card's filled items in a group are what is asked, and each typed
// answer goes unchanged to FormJudge with the reference.
int TypedRecallDrill::id() const
{
    return Drills::TypedRecall;
}

QList<int> TypedRecallDrill::asked(const Fields& card, int group) const
{
    return ItemCatalogue::filledItems(card, group);
}

FormJudge::Judgement TypedRecallDrill::judge(const Fields& card, int item, const QString& answer,
                                             const FormJudge::Reference& reference) const
{
    return FormJudge::judge(card, item, answer, reference);
}
