// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "formjudge.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// The practice's words for a person to read, in one place for the practice window, its chart and the study sheet:
// a group's heading, an item's label, the note under a judged answer.
class PracticeTexts {
    Q_DECLARE_TR_FUNCTIONS(PracticeTexts)

public:
    // "直説法（現在）" ... "命令法", or "基本形" for the principal parts.
    static QString heading(int group);
    // "io" to "loro" for a tense's items, the principal parts' names for theirs.
    static QString label(int item);
    // "接続法（現在） tu の形です"; empty when there are no other places.
    static QString otherPlaces(const QList<int>& items);
    // "辞書では Y" where the answer was the card's X, "カードでは X、辞書では Y" where it was the lexicon's Y; empty
    // when the card agrees with the lexicon.
    static QString disagreement(const FormJudge::Judgement& judgement);
    // A grade as Anki names it, with the key that gives it: "3 正解".
    static QString grade(FsrsScheduler::Grade grade);
    // What is said under a judged answer: the disagreement with the lexicon, or the subject that does not fit, the
    // reflexive pronoun left out, the accent, the empty answer and the other places of the typed form.
    static QString note(const FormJudge::Judgement& judgement);
};
