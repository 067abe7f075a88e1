// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "messageboxes.h"

#include <QStringList>

#include <deque>

// Answers the program's message boxes from a script and remembers what they said.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    void inform(const QString& text) override { shown << text; }
    bool ask(const QString& text) override
    {
        shown << text;
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Unscripted, the box is closed as with Escape: Cancel.
    Answer askYesNoCancel(const QString& text) override
    {
        shown << text;
        if (threeWayAnswers.empty())
            return Answer::Cancel;
        const Answer answer = threeWayAnswers.front();
        threeWayAnswers.pop_front();
        return answer;
    }

    QStringList shown;
    std::deque<bool> answers;
    std::deque<Answer> threeWayAnswers;
};
