// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "drill.h"

// この取り違えを練習: two places the learner mixes up (parleremo and parleremmo), asked one at a time across the
// verbs whose cards hold both with different forms, each with its tense and person shown. Its memory is its own,
// under one number whatever the pair, so that a place drilled in two pairs keeps one schedule here.
class MinimalPairDrill : public Drill {
public:
    MinimalPairDrill(int first, int second);

    int id() const override;
    // The pair's places in the group, where the card tells them apart; none elsewhere.
    QList<int> asked(const Fields& card, int group) const override;
    FormJudge::Judgement judge(const Fields& card, int item, const QString& answer,
                               const FormJudge::Reference& reference) const override;

    int first() const { return m_first; }
    int second() const { return m_second; }
    // Whether the card holds both places, with forms that differ as answers are compared: two places of the same
    // form (parliamo) are no pair to tell apart.
    bool contrasts(const Fields& card) const;

private:
    int m_first = 0;
    int m_second = 0;
};
