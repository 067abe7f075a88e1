// SPDX-License-Identifier: GPL-2.0-or-later
#include "itemcatalogue.h"

#include "compoundtenseitems.h"
#include "storedfielditems.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace {

// Answers questions about items by finding the kind that owns them and passing the question on. A
// table, built at the first call and not changed after, leads from an item to its group and from
// the group to its kind. The card itself is handed in with each call, so the table is the only
// state shared.
struct Index {
    QList<int> groups;
    QHash<int, const ItemKind*> kindOfGroup;
    QHash<int, int> groupOfItem;
    int groupCount = 0;
};

const Index& index()
{
    // Static because the table keeps pointers to these objects and is itself kept until the
    // program ends.
    static const StoredFieldItems stored;
    static const CompoundTenseItems compound;
    // Every kind of item; a new kind is a line here.
    static const std::array<const ItemKind*, 2> kinds = {&stored, &compound};
    static const Index built = [] {
        Index index;
        for (const ItemKind* kind : kinds) {
            for (const int group : kind->groups()) {
                // A second insert would replace the first kind, and the group's items would then
                // be asked of the wrong one.
                Q_ASSERT(!index.kindOfGroup.contains(group));
                index.groups << group;
                index.kindOfGroup.insert(group, kind);
                // The highest number counts, not how many there are: groups 0, 1 and 5 would give
                // 6.
                index.groupCount = std::max(index.groupCount, group + 1);
                for (const int item : kind->items(group))
                    index.groupOfItem.insert(item, group);
            }
        }
        return index;
    }();
    return built;
}

const ItemKind& kindOfItem(int item)
{
    // An uncatalogued item has group -1, which finds no kind, so callers must pass a catalogued
    // item.
    const ItemKind* kind = index().kindOfGroup.value(ItemCatalogue::groupOf(item));
    Q_ASSERT(kind);
    return *kind;
}

} // namespace

const QList<int>& ItemCatalogue::groups()
{
    return index().groups;
}

int ItemCatalogue::groupCount()
{
    return index().groupCount;
}

QList<int> ItemCatalogue::items(int group)
{
    const ItemKind* kind = index().kindOfGroup.value(group);
    Q_ASSERT(kind);
    return kind->items(group);
}

int ItemCatalogue::groupOf(int item)
{
    return index().groupOfItem.value(item, -1);
}

QString ItemCatalogue::form(const Fields& card, int item)
{
    return kindOfItem(item).form(card, item);
}

QStringList ItemCatalogue::accepted(const Fields& card, int item)
{
    return kindOfItem(item).accepted(card, item);
}

QList<int> ItemCatalogue::filledItems(const Fields& card, int group)
{
    QList<int> filled;
    // Asks the kind for each form afresh, so the result follows the card as it is passed in.
    for (const int item : items(group)) {
        if (isFilled(form(card, item)))
            filled << item;
    }
    return filled;
}

bool ItemCatalogue::isFilled(const QString& text)
{
    return !QStringView(text).trimmed().isEmpty();
}

int ItemCatalogue::meaningField()
{
    return StoredFieldItems::MeaningField;
}

QString ItemCatalogue::meaningOf(const VerbRecord& record)
{
    Fields card;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        card[size_t(k)] = record.field(k);
    return meaningOf(card);
}

QString ItemCatalogue::meaningOf(const Fields& card)
{
    const QString meaning = card[size_t(meaningField())].trimmed();
    // An empty text ends here too, since none_of holds for an empty range; so does a lone "-".
    if (std::none_of(meaning.cbegin(), meaning.cend(), [](QChar c) { return c.isLetter(); }))
        return {};
    for (int field = 0; field < int(card.size()); ++field) {
        // The meaning's own field is skipped, as it would match itself and no meaning would ever
        // be returned.
        if (field != meaningField() &&
            QStringView(card[size_t(field)]).trimmed().compare(meaning, Qt::CaseInsensitive) == 0)
            return {};
    }
    return meaning;
}
