// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "formjudge.h"

#include <QList>
#include <QString>

// A way of asking a group of items: typed recall today, listening and recognition next. Each drill keeps a memory
// of its own for every item, under its number in the practice record; the scheduler knows nothing of the drill.
class Drill {
public:
    using Fields = FormJudge::Fields;

    virtual ~Drill() = default;
    // The drill's number in the practice record.
    virtual int id() const = 0;
    // The items of a group that the drill asks of a card, in their order.
    virtual QList<int> asked(const Fields& card, int group) const = 0;
    // Judges the answer given to one item.
    virtual FormJudge::Judgement judge(const Fields& card, int item, const QString& answer,
                                       const FormJudge::Reference& reference) const = 0;
};
