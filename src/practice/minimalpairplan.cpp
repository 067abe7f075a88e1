// SPDX-License-Identifier: GPL-2.0-or-later
#include "minimalpairplan.h"

#include "answertext.h"
#include "itemcatalogue.h"
#include "minimalpairdrill.h"
#include "practicestore.h"

#include <QRandomGenerator>

#include <algorithm>

// Gathers the pair's places from every card, with the due day the store holds for each, and then
// picks a sitting from them or counts those due. Both public queries start from places(), which
// also sets the verb count and the flag that errorString() reads. The store, cards and drill are
// held by reference and must outlive this object.
MinimalPairPlan::MinimalPairPlan(PracticeStore& store, const PracticeCards& cards, const MinimalPairDrill& drill)
    : m_store(store), m_cards(cards), m_drill(drill)
{
}

QString MinimalPairPlan::errorString() const
{
    return m_cardsUnreadable ? tr("練習する活用表を読めません。") : m_store.errorString();
}

bool MinimalPairPlan::places(QList<Place>* places)
{
    // Cleared on each run, so that errorString() speaks of the last one: a store failure must not
    // be reported as unreadable cards.
    m_cardsUnreadable = false;
    m_verbs = 0;
    places->clear();
    const int count = m_cards.recordCount();
    const int firstGroup = ItemCatalogue::groupOf(m_drill.first());
    const int secondGroup = ItemCatalogue::groupOf(m_drill.second());
    for (int record = 1; record <= count; ++record) {
        PracticeCards::Fields card;
        if (!m_cards.fields(record, &card)) {
            m_cardsUnreadable = true;
            return false;
        }
        if (!m_drill.contrasts(card))
            continue;
        ++m_verbs;
        QList<PracticeStore::FormState> states;
        if (!m_store.states({record, firstGroup}, &states, m_drill.id()))
            return false;
        // With both places in one group, the first read already holds both states.
        if (secondGroup != firstGroup) {
            QList<PracticeStore::FormState> more;
            if (!m_store.states({record, secondGroup}, &more, m_drill.id()))
                return false;
            states << more;
        }
        QList<Place> found;
        for (const int item : {m_drill.first(), m_drill.second()}) {
            const PracticeGroup group{record, ItemCatalogue::groupOf(item)};
            // Stays empty unless a stored state matches both the item and the form now on the
            // card.
            std::optional<int> due;
            for (const PracticeStore::FormState& s : states) {
                // A memory of another form starts again when the group is read.
                if (s.item == item &&
                    AnswerText::normalised(s.expected) == AnswerText::normalised(ItemCatalogue::form(card, item)))
                    due = s.dueDay;
            }
            const auto same =
                std::find_if(found.begin(), found.end(), [&](const Place& p) { return p.group == group; });
            // Due days 100 and 103 in one group merge to 100; if either place has none, the merged
            // question has none.
            if (same == found.end())
                found << Place{group, due};
            else if (!due || (same->dueDay && *due < *same->dueDay))
                // One question asks both: due by the earlier, new when either is.
                same->dueDay = due;
        }
        *places << found;
    }
    return true;
}

bool MinimalPairPlan::plan(int today, QRandomGenerator& random, QList<PracticeGroup>* reviews,
                           QList<PracticeGroup>* fresh)
{
    reviews->clear();
    fresh->clear();
    QList<Place> all;
    if (!places(&all))
        return false;
    QList<Place> due;
    // A verb's new places, kept together.
    QList<QList<PracticeGroup>> unasked;
    for (const Place& p : all) {
        // A place due after today goes into neither list.
        if (p.dueDay) {
            if (*p.dueDay <= today)
                due << p;
        } else if (!unasked.isEmpty() && unasked.last().first().record == p.group.record) {
            // Places come in record order, so a verb's two are neighbours and comparing with the
            // last entry is enough.
            unasked.last() << p.group;
        } else {
            unasked << QList<PracticeGroup>{p.group};
        }
    }
    // Sorted before the cut, so that the most overdue are kept; equal days stay in record order.
    std::stable_sort(due.begin(), due.end(), [](const Place& a, const Place& b) { return *a.dueDay < *b.dueDay; });
    for (int i = 0; i < due.size() && i < MostQuestions; ++i)
        *reviews << due[i].group;
    // Shuffled before the choice, so that chance decides which verbs get in, not their record
    // numbers.
    std::shuffle(unasked.begin(), unasked.end(), random);
    for (const QList<PracticeGroup>& verb : std::as_const(unasked)) {
        // A verb is not split: with 19 questions taken, one with two new places ends the choice at
        // 19.
        if (reviews->size() + fresh->size() + verb.size() > MostQuestions)
            break;
        *fresh << verb;
    }
    // By now the choice is made, so this changes only the order of asking.
    std::shuffle(reviews->begin(), reviews->end(), random);
    std::shuffle(fresh->begin(), fresh->end(), random);
    return true;
}

bool MinimalPairPlan::dueCount(int day, int* count)
{
    *count = 0;
    // Counts merged questions as plan() does, but without its limit of MostQuestions.
    QList<Place> all;
    if (!places(&all))
        return false;
    *count =
        int(std::count_if(all.cbegin(), all.cend(), [day](const Place& p) { return p.dueDay && *p.dueDay <= day; }));
    return true;
}
