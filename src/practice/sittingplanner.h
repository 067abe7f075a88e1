// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "practicegroup.h"

#include <QList>

// The order of one sitting's questions: the due reviews first, in the order given, then the new groups; never the
// same tense twice running while a group of another tense waits among the same kind of question; a group answered
// with a wrong form comes back after a few others until it is all right.
class SittingPlanner {
public:
    // How many other questions come before a missed group again, where there are that many.
    static constexpr int RepeatGap = 3;

    SittingPlanner(const QList<PracticeGroup>& reviews, const QList<PracticeGroup>& fresh);

    bool isFinished() const { return m_queue.isEmpty(); }
    // The question to ask now; only while not finished.
    PracticeGroup current() const;
    // Whether the current question was missed earlier in the sitting: its schedule has that first answer.
    bool isRepeat() const;
    // Whether the current question is a group never asked before.
    bool isNew() const;

    // Ends the current question.
    void answer(bool allRight);

    // A record removed from the data file: its questions go, and the later records' are numbered one less.
    void recordRemoved(int number);
    // A record put back: the records' from number on are numbered one more.
    void recordRestored(int number);

    // The questions still to come, the current one included.
    int reviewsLeft() const;
    int newLeft() const;
    int repeatsLeft() const;

private:
    enum class Kind { Review, New, Repeat };
    struct Entry {
        PracticeGroup group;
        Kind kind;
    };
    void choose();
    int count(Kind kind) const;

    QList<Entry> m_queue;
    // Index in m_queue of the current question.
    int m_current = 0;
    int m_lastGroup = -1;
};
