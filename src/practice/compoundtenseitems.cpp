// SPDX-License-Identifier: GPL-2.0-or-later
#include "compoundtenseitems.h"

#include "itemcatalogue.h"

namespace {

// Makes practice items of a card's compound tenses, whose forms are not on the card but come from
// the functions given to setSource. The source and the last card's forms lie in one static that
// every instance shares, so asking item by item derives a card's forms once. Items run tense by
// tense, and an item's distance from FirstItem is its index in the source's list.
constexpr int Infinitive = VerbRecord::index(VerbRecord::Field::Infinitive);
constexpr int PastParticiple = VerbRecord::index(VerbRecord::Field::PastParticiple);
constexpr int Auxiliary = VerbRecord::index(VerbRecord::Field::Auxiliary);

struct Derived {
    CompoundTenseItems::Source source;
    // The last card's forms: a group asks for each of its items, the store for every item of the card.
    QString infinitive;
    QString auxiliary;
    QString participle;
    QList<CompoundTenseItems::Form> forms;
    // Cleared by setSource, since the same three texts may give other forms from a new source.
    bool held = false;
};

Derived& derived()
{
    static Derived d;
    return d;
}

// The pointer leads into the shared list, so it holds only until another card is asked for or the
// source changes.
const CompoundTenseItems::Form* formOf(const CompoundTenseItems::Fields& card, int item)
{
    Derived& d = derived();
    if (!d.source.forms || !CompoundTenseItems::isItem(item))
        return nullptr;
    const QString infinitive = card[size_t(Infinitive)].trimmed();
    const QString auxiliary = card[size_t(Auxiliary)].trimmed();
    const QString participle = card[size_t(PastParticiple)].trimmed();
    // An empty result is held too, so a card without forms does not ask the source again for each
    // item.
    if (!d.held || infinitive != d.infinitive || auxiliary != d.auxiliary || participle != d.participle) {
        d.forms = participle.isEmpty() ? QList<CompoundTenseItems::Form>{}
                                       : d.source.forms(infinitive, auxiliary, participle);
        d.infinitive = infinitive;
        d.auxiliary = auxiliary;
        d.participle = participle;
        d.held = true;
    }
    const int place = item - CompoundTenseItems::FirstItem;
    // The source may give a short or empty list; an item past its end has no form.
    return place < d.forms.size() ? &d.forms[place] : nullptr;
}

} // namespace

void CompoundTenseItems::setSource(Source source)
{
    Derived& d = derived();
    d.source = std::move(source);
    d.held = false;
    d.forms.clear();
}

quint32 CompoundTenseItems::filledGroups(const Fields& card)
{
    const Source& source = derived().source;
    // The groups are filled all together or not at all, and this is settled without deriving a
    // single form.
    if (!source.names || !ItemCatalogue::isFilled(card[size_t(PastParticiple)]))
        return 0;
    return source.names(card[size_t(Infinitive)].trimmed(), card[size_t(Auxiliary)].trimmed()) ? Groups : 0;
}

QList<int> CompoundTenseItems::groups() const
{
    QList<int> groups;
    for (int tense = 0; tense < TenseCount; ++tense)
        groups << FirstGroup + tense;
    return groups;
}

QList<int> CompoundTenseItems::items(int group) const
{
    Q_ASSERT(group >= FirstGroup && group < FirstGroup + GroupCount);
    QList<int> items;
    // The third group, FirstGroup + 2, starts at FirstItem + 2 * SlotCount; formOf relies on this
    // order.
    for (int slot = 0; slot < VerbRecord::SlotCount; ++slot)
        items << FirstItem + (group - FirstGroup) * VerbRecord::SlotCount + slot;
    return items;
}

QString CompoundTenseItems::form(const Fields& card, int item) const
{
    const Form* form = formOf(card, item);
    return form ? form->shown.trimmed() : QString();
}

QStringList CompoundTenseItems::accepted(const Fields& card, int item) const
{
    const Form* form = formOf(card, item);
    return form ? form->accepted : QStringList();
}
