// SPDX-License-Identifier: GPL-2.0-or-later
#include "newgrouporder.h"

#include <algorithm>

// Collects each verb's new groups as candidates until their first rounds alone fill the count,
// then sorts them by round and rank and cuts the list. Verbs must be offered in record order
// before chosen() is called, since ties keep that order.
NewGroupOrder::NewGroupOrder(const QList<int>& order, int count) : m_order(order), m_count(count) {}

bool NewGroupOrder::offer(int record, quint32 groups)
{
    if (m_firstRound >= m_count)
        return false;
    int index = 0;
    for (int rank = 0; rank < m_order.size(); ++rank) {
        const int group = m_order[rank];
        if (!(groups & (1u << group)))
            continue;
        // index counts only the verb's new groups: with PerVerb 2, the first two get round 0 and
        // the third round 1.
        m_candidates << Candidate{{record, group}, index / PerVerb, rank};
        ++index;
    }
    // For a count of 5, verbs with three new groups each bring 2, 4, then 6, so the third offer
    // returns false.
    m_firstRound += std::min(index, PerVerb);
    return m_firstRound < m_count;
}

QList<PracticeGroup> NewGroupOrder::chosen() const
{
    QList<Candidate> sorted = m_candidates;
    // Verbs were offered in record order, which the stable sort keeps within a round and a rank.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Candidate& a, const Candidate& b) {
        return a.round != b.round ? a.round < b.round : a.rank < b.rank;
    });
    QList<PracticeGroup> groups;
    for (int i = 0; i < std::min(m_count, int(sorted.size())); ++i)
        groups << sorted[i].group;
    return groups;
}
