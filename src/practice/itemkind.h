// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "verbrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One kind of item of the catalogue: the fields a card stores, or forms made from them. Its groups and items have
// numbers of their own, kept in the practice record, which no other kind uses.
class ItemKind {
public:
    using Fields = std::array<QString, VerbRecord::FieldCount>;

    virtual ~ItemKind() = default;
    // The groups this kind asks, in the order a new verb learns them.
    virtual QList<int> groups() const = 0;
    // A group's items in the order they are shown.
    virtual QList<int> items(int group) const = 0;
    // The item's form on a card as the learner must give it, trimmed; empty where the card gives none.
    virtual QString form(const Fields& card, int item) const = 0;
    // Every whole form right there; the form alone unless the kind allows others (either gender, either auxiliary).
    virtual QStringList accepted(const Fields& card, int item) const { return {form(card, item)}; }
};
