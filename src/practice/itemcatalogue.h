// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "itemkind.h"
#include "verbrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// Every item a learner can recall of a verb, from every kind of item, and the groups they are asked in. Group and
// item numbers are never negative; a look-up that finds none gives -1.
class ItemCatalogue {
public:
    using Fields = ItemKind::Fields;

    // Every group, in the order a new verb learns them.
    static const QList<int>& groups();
    // One more than the highest group number.
    static int groupCount();
    static QList<int> items(int group);
    // The group an item is asked in, or -1.
    static int groupOf(int item);
    // The item's form on the card, trimmed; empty where the card gives none.
    static QString form(const Fields& card, int item);
    // Every whole form the learner may give for the item; the form alone for a stored field.
    static QStringList accepted(const Fields& card, int item);
    // Whether the item is a form made from the card rather than one of its fields.
    static bool isDerived(int item) { return item >= VerbRecord::FieldCount; }
    // A group's items that the card gives a form for, in their order.
    static QList<int> filledItems(const Fields& card, int group);
    // Whether a text holds anything but spaces.
    static bool isFilled(const QString& text);

    // The card field where learners keep the verb's meaning; it is never an item, nor a place of a form.
    static int meaningField();
    // The card's meaning in that field, in whatever script ("話す", "to speak"): its text when it has a letter and
    // is none of the card's own forms (letter case aside), which would make it an Italian form put there; else empty.
    static QString meaningOf(const Fields& card);
    static QString meaningOf(const VerbRecord& record);
};
