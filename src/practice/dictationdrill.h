// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "drill.h"

// 聞き取り: the verb, a group's heading and each person are shown, each form is heard and typed. The ear must tell
// parlo from parlò, so a missing or wrong accent is a wrong answer here, not a weaker right one.
class DictationDrill : public Drill {
public:
    int id() const override;
    QList<int> asked(const Fields& card, int group) const override;
    FormJudge::Judgement judge(const Fields& card, int item, const QString& answer,
                               const FormJudge::Reference& reference) const override;
};
