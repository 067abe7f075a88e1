// SPDX-License-Identifier: GPL-2.0-or-later
#include "minimalpairdrill.h"

#include "answertext.h"
#include "drills.h"
#include "itemcatalogue.h"

// Asks for two fixed items, and only on cards where their normalised forms differ. The judging is
// passed on unchanged to FormJudge.
MinimalPairDrill::MinimalPairDrill(int first, int second) : m_first(first), m_second(second) {}

int MinimalPairDrill::id() const
{
    return Drills::MinimalPair;
}

bool MinimalPairDrill::contrasts(const Fields& card) const
{
    const QString first = ItemCatalogue::form(card, m_first);
    const QString second = ItemCatalogue::form(card, m_second);
    // The same item twice is no pair, and an empty form would leave nothing to ask.
    return m_first != m_second && !first.isEmpty() && !second.isEmpty() &&
           AnswerText::normalised(first) != AnswerText::normalised(second);
}

QList<int> MinimalPairDrill::asked(const Fields& card, int group) const
{
    QList<int> items;
    if (!contrasts(card))
        return items;
    // With the places in two groups, each group's call returns one item; in a shared group, one
    // call returns both, the first place leading.
    for (const int item : {m_first, m_second}) {
        if (ItemCatalogue::groupOf(item) == group)
            items << item;
    }
    return items;
}

FormJudge::Judgement MinimalPairDrill::judge(const Fields& card, int item, const QString& answer,
                                             const FormJudge::Reference& reference) const
{
    return FormJudge::judge(card, item, answer, reference);
}
