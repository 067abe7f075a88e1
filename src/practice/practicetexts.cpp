// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicetexts.h"

#include "fieldheadings.h"
#include "itemcatalogue.h"
#include "practicegroup.h"

#include <QStringList>

QString PracticeTexts::heading(int group)
{
    //: the practice group of a verb's five principal parts (infinitive, participles, auxiliary, gerund)
    return group == PracticeGroup::PrincipalParts ? tr("基本形") : FieldHeadings::tense(group);
}

QString PracticeTexts::label(int item)
{
    if (item < VerbRecord::PrincipalCount)
        return FieldHeadings::field(item);
    return FieldHeadings::person((item - VerbRecord::index(VerbRecord::Field::FirstForm)) % VerbRecord::SlotCount);
}

QString PracticeTexts::otherPlaces(const QList<int>& items)
{
    if (items.isEmpty())
        return {};
    QStringList headings;
    // A form's place by its person, as the page labels the fields: "直説法（遠過去） loro".
    for (const int item : items)
        headings << (VerbRecord::isForm(item) ? FieldHeadings::tense(int(VerbRecord::tenseOf(item))) +
                                                    QLatin1Char(' ') + FieldHeadings::person(VerbRecord::slotOf(item))
                                              : FieldHeadings::field(item));
    //: %1: the names of the card's fields the typed form stands in, joined by the separator below
    const QString text = tr("%1 の形です");
    //: the separator between two field names in a list
    return text.arg(headings.join(tr("、")));
}

QString PracticeTexts::place(int item)
{
    //: %1 a tense (or the principal parts), %2 a person (or a principal part's name)
    return tr("%1 %2").arg(heading(ItemCatalogue::groupOf(item)), label(item));
}

QString PracticeTexts::confusion(int first, int second, int count, const QString& firstForm, const QString& secondForm)
{
    //: two places of the verbs confused with each other: %1 and %2 the places, %3 and %4 their forms
    return tr("%1 と%2: %n 回（%3 ↔ %4）", nullptr, count).arg(place(first), place(second), firstForm, secondForm);
}

QString PracticeTexts::disagreement(const FormJudge::Judgement& judgement)
{
    if (judgement.lexiconForm.isEmpty())
        return {};
    return tr("カードでは %1、辞書では %2").arg(judgement.expected, judgement.lexiconForm);
}

QString PracticeTexts::note(const FormJudge::Judgement& judgement)
{
    const QString disagreed = disagreement(judgement);
    if (!disagreed.isEmpty())
        return disagreed;
    const QString places = otherPlaces(judgement.otherPlaces);
    switch (judgement.verdict) {
    case FormJudge::Verdict::Accent:
        return places.isEmpty() ? tr("アクセントに注意") : tr("アクセントに注意。%1").arg(places);
    case FormJudge::Verdict::Empty:
        //: the note beside a form the learner left empty
        return tr("未回答");
    case FormJudge::Verdict::Right:
    case FormJudge::Verdict::Wrong:
        break;
    }
    return places;
}
