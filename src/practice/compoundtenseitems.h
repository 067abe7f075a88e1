// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "itemkind.h"
#include "storedfielditems.h"

#include <QStringList>

#include <functional>

// The seven compound tenses, made from the card's infinitive, auxiliary and past participle: a group per tense after
// the stored fields' groups, an item per person numbered after the 53 fields. The forms come from a source the
// program supplies (the lexicon's assembly), so this library knows no conjugation; without one a card gives none.
class CompoundTenseItems : public ItemKind {
public:
    // One place: the text shown ("sono andato/a") and every whole form right there ("sono andato", "sono andata").
    struct Form {
        QString shown;
        QStringList accepted;
    };
    struct Source {
        // A card's compound places in the order of the tenses, six persons each; empty when it has none.
        std::function<QList<Form>(const QString& infinitive, const QString& auxiliary, const QString& participle)>
            forms;
        // Whether a card with a participle has them, without making them: every card of an overview is asked.
        std::function<bool(const QString& infinitive, const QString& auxiliary)> names;
    };

    static constexpr int TenseCount = 7;
    static constexpr int FirstGroup = StoredFieldItems::GroupCount;
    static constexpr int GroupCount = TenseCount;
    static constexpr int FirstItem = VerbRecord::FieldCount;
    static constexpr int ItemCount = TenseCount * VerbRecord::SlotCount;
    static constexpr quint32 Groups = ((1u << GroupCount) - 1) << FirstGroup;

    static void setSource(Source source);
    static bool isItem(int item) { return item >= FirstItem && item < FirstItem + ItemCount; }
    static int tenseOf(int item) { return (item - FirstItem) / VerbRecord::SlotCount; }
    static int slotOf(int item) { return (item - FirstItem) % VerbRecord::SlotCount; }
    // The compound groups a card has forms in: all of them or none.
    static quint32 filledGroups(const Fields& card);

    QList<int> groups() const override;
    QList<int> items(int group) const override;
    QString form(const Fields& card, int item) const override;
    QStringList accepted(const Fields& card, int item) const override;
};
