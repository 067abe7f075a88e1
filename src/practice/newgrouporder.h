// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "practicegroup.h"

#include <QList>

// Which new groups a day brings, and in what order: a few of each verb at once (its present and principal parts
// first), across as many verbs as the day's count needs, so that a first evening meets several verbs rather than
// every table of one. A verb's next groups come once each verb taken has had its first few, or when no other verb
// is left.
class NewGroupOrder {
public:
    // How many of one verb's new groups come before the next verb's are reached.
    static constexpr int PerVerb = 2;

    // order: the groups in the order a verb learns them (every group once); count: the groups wanted.
    NewGroupOrder(const QList<int>& order, int count);

    // Offers the next verb, in record order, with its new groups (bit g for group g); false once no further verb is
    // needed.
    bool offer(int record, quint32 groups);
    // The groups chosen from the verbs offered, in the order they are asked.
    QList<PracticeGroup> chosen() const;

private:
    struct Candidate {
        PracticeGroup group;
        // Of the verb's new groups, the first PerVerb are round 0, the next round 1, and so on.
        int round = 0;
        int rank = 0;
    };

    QList<int> m_order;
    int m_count;
    QList<Candidate> m_candidates;
    // The groups the verbs offered bring in their first rounds.
    int m_firstRound = 0;
};
