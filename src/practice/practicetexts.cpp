// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicetexts.h"

#include "fieldheadings.h"
#include "practicegroup.h"

#include <QStringList>

QString PracticeTexts::heading(int group)
{
    if (group >= CompoundTenseItems::FirstGroup)
        return FieldHeadings::compoundTense(group - CompoundTenseItems::FirstGroup);
    //: the practice group of a verb's five principal parts (infinitive, participles, auxiliary, gerund)
    return group == PracticeGroup::PrincipalParts ? tr("基本形") : FieldHeadings::tense(group);
}

QString PracticeTexts::label(int item)
{
    if (CompoundTenseItems::isItem(item))
        return FieldHeadings::person(CompoundTenseItems::slotOf(item));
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
        headings << (CompoundTenseItems::isItem(item)
                         ? FieldHeadings::compoundTense(CompoundTenseItems::tenseOf(item)) + QLatin1Char(' ') +
                               FieldHeadings::person(CompoundTenseItems::slotOf(item))
                     : VerbRecord::isForm(item) ? FieldHeadings::tense(int(VerbRecord::tenseOf(item))) +
                                                      QLatin1Char(' ') + FieldHeadings::person(VerbRecord::slotOf(item))
                                                : FieldHeadings::field(item));
    //: %1: the names of the card's fields the typed form stands in, joined by the separator below
    const QString text = tr("%1 の形です");
    //: the separator between two field names in a list
    return text.arg(headings.join(tr("、")));
}

QString PracticeTexts::disagreement(const FormJudge::Judgement& judgement)
{
    if (judgement.lexiconForm.isEmpty())
        return {};
    if (!judgement.answeredLexicon)
        //: %1: the lexicon's form, where the learner gave the card's, which differs from it
        return tr("辞書では %1").arg(judgement.lexiconForm);
    return tr("カードでは %1、辞書では %2").arg(judgement.expected, judgement.lexiconForm);
}

QString PracticeTexts::note(const FormJudge::Judgement& judgement)
{
    const QString places = otherPlaces(judgement.otherPlaces);
    if (!judgement.wrongSubject.isEmpty()) {
        //: %1: the subject pronoun the learner typed before the form ("io"), which is not the form's person
        const QString subject = tr("主語 %1 はこの形に合いません").arg(judgement.wrongSubject);
        //: %1: the note on the subject, %2: the other places of the typed form
        return places.isEmpty() ? subject : tr("%1。%2").arg(subject, places);
    }
    const QString disagreed = disagreement(judgement);
    if (!disagreed.isEmpty())
        return disagreed;
    switch (judgement.verdict) {
    case FormJudge::Verdict::Accent:
        if (!judgement.missingPronoun.isEmpty())
            //: %1: the reflexive pronoun (mi, ti, si, ci, vi) the learner left out
            return tr("再帰代名詞 %1 を忘れずに").arg(judgement.missingPronoun);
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
