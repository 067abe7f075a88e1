// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "practicecards.h"
#include "practicegroup.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

class MinimalPairDrill;
class PracticeStore;
class QRandomGenerator;

// The questions of one short sitting of a pair: over every verb whose card tells the two places apart, each place
// due in the pair's drill (most overdue first), then places never asked in it, both of a verb's at once, in random
// order. Each question is one verb's place, in its group; the two places of one group are one question.
class MinimalPairPlan {
    Q_DECLARE_TR_FUNCTIONS(MinimalPairPlan)

public:
    // A short sitting: at most this many questions.
    static constexpr int MostQuestions = 20;

    MinimalPairPlan(PracticeStore& store, const PracticeCards& cards, const MinimalPairDrill& drill);

    // The reviews and the new questions, each list in random order; the sitting asks the reviews first.
    bool plan(int today, QRandomGenerator& random, QList<PracticeGroup>* reviews, QList<PracticeGroup>* fresh);
    // The questions of the pair due by day.
    bool dueCount(int day, int* count);
    QString errorString() const;
    // The verbs that told the places apart at the last plan or count.
    int verbs() const { return m_verbs; }

private:
    struct Place {
        PracticeGroup group;
        // None for a place never asked in the drill, or learned from a form the card no longer holds.
        std::optional<int> dueDay;
    };
    // Every place of the pair on the cards that tell them apart, in record order.
    bool places(QList<Place>* places);

    PracticeStore& m_store;
    const PracticeCards& m_cards;
    const MinimalPairDrill& m_drill;
    bool m_cardsUnreadable = false;
    int m_verbs = 0;
};
