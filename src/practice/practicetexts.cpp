// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicetexts.h"

#include "fieldheadings.h"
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
    for (const int item : items)
        headings << FieldHeadings::field(item);
    //: %1: the names of the card's fields the typed form stands in, joined by the separator below
    const QString text = tr("%1 の形です");
    //: the separator between two field names in a list
    return text.arg(headings.join(tr("、")));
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

QString PracticeTexts::grade(FsrsScheduler::Grade grade)
{
    QString name;
    switch (grade) {
    case FsrsScheduler::Grade::Again:
        //: the grade of a form not recalled, as Anki names it
        name = tr("もう一度");
        break;
    case FsrsScheduler::Grade::Hard:
        //: the grade of a form recalled with difficulty (or with an accent slip), as Anki names it
        name = tr("難しい");
        break;
    case FsrsScheduler::Grade::Good:
        //: the grade of a form recalled, as Anki names it
        name = tr("正解");
        break;
    case FsrsScheduler::Grade::Easy:
        //: the grade of a form recalled at once, as Anki names it
        name = tr("簡単");
        break;
    }
    return QStringLiteral("%1 %2").arg(int(grade)).arg(name);
}
