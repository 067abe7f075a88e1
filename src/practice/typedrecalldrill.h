// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "drill.h"

// The verb and a group's heading are shown, and each of the group's forms that the card holds is typed.
class TypedRecallDrill : public Drill {
public:
    int id() const override;
    QList<int> asked(const Fields& card, int group) const override;
    FormJudge::Judgement judge(const Fields& card, int item, const QString& answer,
                               const FormJudge::Reference& reference) const override;
};
