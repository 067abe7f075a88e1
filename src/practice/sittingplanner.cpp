// SPDX-License-Identifier: GPL-2.0-or-later
#include "sittingplanner.h"

#include <algorithm>

// Keeps the open questions in one queue and asks the one at m_current, which need not be the head.
// answer() takes that entry out, puts a missed one back further on and has choose() pick the next
// against the tense just answered. The queue's record numbers follow the data file only through
// recordRemoved() and recordRestored().
SittingPlanner::SittingPlanner(const QList<PracticeGroup>& reviews, const QList<PracticeGroup>& fresh)
{
    for (const PracticeGroup& group : reviews)
        m_queue << Entry{group, Kind::Review};
    for (const PracticeGroup& group : fresh)
        m_queue << Entry{group, Kind::New};
    choose();
}

PracticeGroup SittingPlanner::current() const
{
    Q_ASSERT(!isFinished());
    return m_queue[m_current].group;
}

bool SittingPlanner::isRepeat() const
{
    return !isFinished() && m_queue[m_current].kind == Kind::Repeat;
}

bool SittingPlanner::isNew() const
{
    return !isFinished() && m_queue[m_current].kind == Kind::New;
}

void SittingPlanner::choose()
{
    // The head stays chosen when its whole run shares the last tense, so a tense can then come
    // twice running.
    m_current = 0;
    if (m_queue.isEmpty())
        return;
    // Reviews and repeats are both due now, and new groups wait for them: another tense is looked for only among
    // the questions of the head's sort that follow it without a break.
    const auto isDue = [](const Entry& e) { return e.kind != Kind::New; };
    const bool headDue = isDue(m_queue.front());
    for (int i = 0; i < m_queue.size(); ++i) {
        if (isDue(m_queue[i]) != headDue)
            break;
        if (m_queue[i].group.group != m_lastGroup) {
            m_current = i;
            return;
        }
    }
}

void SittingPlanner::answer(bool allRight)
{
    Q_ASSERT(!isFinished());
    Entry entry = m_queue.takeAt(m_current);
    m_lastGroup = entry.group.group;
    if (!allRight) {
        entry.kind = Kind::Repeat;
        // The entry is already out, so index 3 puts three others before it; with one other left,
        // min(3, 1) appends it.
        m_queue.insert(std::min<qsizetype>(RepeatGap, m_queue.size()), entry);
    }
    choose();
}

void SittingPlanner::recordRemoved(int number)
{
    const bool currentGoes = !isFinished() && m_queue[m_current].group.record == number;
    int current = m_current;
    // Backwards, so a removal shifts only entries already visited.
    for (qsizetype i = m_queue.size() - 1; i >= 0; --i) {
        int& record = m_queue[i].group.record;
        if (record == number) {
            m_queue.removeAt(i);
            if (i < current)
                --current;
        } else if (record > number) {
            --record;
        }
    }
    // The question being asked stays the same unless it was itself removed.
    if (currentGoes)
        choose();
    else
        m_current = current;
}

void SittingPlanner::recordRestored(int number)
{
    for (Entry& entry : m_queue) {
        // The restored record takes its number back, so with number 5 the old 5 becomes 6.
        if (entry.group.record >= number)
            ++entry.group.record;
    }
}

int SittingPlanner::count(Kind kind) const
{
    return int(std::count_if(m_queue.cbegin(), m_queue.cend(), [kind](const Entry& e) { return e.kind == kind; }));
}

int SittingPlanner::reviewsLeft() const
{
    return count(Kind::Review);
}

int SittingPlanner::newLeft() const
{
    return count(Kind::New);
}

int SittingPlanner::repeatsLeft() const
{
    return count(Kind::Repeat);
}
