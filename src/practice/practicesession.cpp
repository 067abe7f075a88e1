// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicesession.h"

#include "itemcatalogue.h"
#include "practicetexts.h"

#include <algorithm>
#include <vector>

PracticeSession::PracticeSession(PracticeStore& store, const PracticeCards& cards, const Drill& drill)
    : m_store(store), m_cards(cards), m_drill(drill)
{
}

bool PracticeSession::freshGroups(int today, const Scope& scope, QList<PracticeGroup>* groups)
{
    groups->clear();
    int introduced = 0;
    if (!m_store.introducedOn(today, &introduced, m_drill.id()))
        return false;
    const int quota = m_store.newPerDay() - introduced;
    const int count = m_cards.recordCount();
    if (quota <= 0 || count == 0 || scope.record > count)
        return true;

    std::vector<quint32> asked(size_t(count) + 1, 0);
    const int last = scope.record ? scope.record : count;
    if (!m_store.visitAskedGroups(
            [&](int record, quint32 bits) {
                if (record > last)
                    return false;
                asked[size_t(record)] = bits;
                return true;
            },
            m_drill.id()))
        return false;
    const bool read = m_cards.visitFilledGroups(scope.record ? scope.record : 1, [&](int record, quint32 filled) {
        const quint32 fresh = filled & ~asked[size_t(record)] & scope.groups;
        for (const int g : ItemCatalogue::groups()) {
            if (groups->size() < quota && (fresh & (1u << g)))
                *groups << PracticeGroup{record, g};
        }
        return groups->size() < quota && record < last;
    });
    if (!read)
        return cardsUnreadable();
    return true;
}

bool PracticeSession::cardsUnreadable()
{
    m_cardsUnreadable = true;
    return false;
}

QString PracticeSession::errorString() const
{
    return m_cardsUnreadable ? tr("練習する活用表を読めません。") : m_store.errorString();
}

bool PracticeSession::overview(int today, const Scope& scope, Overview* overview)
{
    m_cardsUnreadable = false;
    QList<PracticeGroup> fresh;
    if (!m_store.dueCount(today, &overview->reviews, scope.groups, scope.record, m_drill.id()) ||
        !freshGroups(today, scope, &fresh))
        return false;
    overview->fresh = int(fresh.size());
    return true;
}

bool PracticeSession::start(int today, const Scope& scope)
{
    m_cardsUnreadable = false;
    m_today = today;
    m_read.reset();
    m_planner.reset();
    QList<PracticeGroup> reviews;
    QList<PracticeGroup> fresh;
    if (!m_store.dueGroups(today, MostReviews, &reviews, scope.groups, scope.record, m_drill.id()) ||
        !freshGroups(today, scope, &fresh))
        return false;
    m_planner.emplace(reviews, fresh);
    return true;
}

bool PracticeSession::isFinished() const
{
    return !m_planner || m_planner->isFinished();
}

bool PracticeSession::readCurrent()
{
    const PracticeGroup group = m_planner->current();
    if (m_read == group)
        return true;
    // A record the file no longer holds has no forms: its states go.
    if (group.record > m_cards.recordCount()) {
        for (auto& f : m_card)
            f = VerbRecord::fixedWidth(QString());
    } else if (!m_cards.fields(group.record, &m_card)) {
        return cardsUnreadable();
    }
    if (!m_store.reconcile(group.record, m_card, m_today) || !m_store.states(group, &m_states, m_drill.id()))
        return false;
    m_read = group;
    return true;
}

bool PracticeSession::question(Question* question)
{
    m_cardsUnreadable = false;
    while (!isFinished()) {
        if (!readCurrent())
            return false;
        const PracticeGroup group = m_planner->current();
        const QList<int> items = m_drill.asked(m_card, group.group);
        if (items.isEmpty()) {
            m_planner->answer(true);
            continue;
        }
        question->group = group;
        question->infinitive = m_card[0].trimmed();
        question->meaning = ItemCatalogue::meaningOf(m_card);
        question->heading = PracticeTexts::heading(group.group);
        question->items = items;
        question->labels.clear();
        for (const int item : items)
            question->labels << PracticeTexts::label(item);
        question->repeat = m_planner->isRepeat();
        question->fresh = m_planner->isNew();
        question->card = m_card;
        return true;
    }
    return true;
}

bool PracticeSession::answer(const QStringList& typed, double seconds, qint64 time,
                             const FormJudge::Reference& reference, QList<FormJudge::Judgement>* judgements)
{
    Q_ASSERT(!isFinished() && m_read == m_planner->current());
    m_cardsUnreadable = false;
    const PracticeGroup group = m_planner->current();
    const QList<int> items = m_drill.asked(m_card, group.group);
    const FsrsScheduler scheduler(m_store.retention());
    const bool repeat = m_planner->isRepeat();

    PracticeStore::GroupAnswer answer;
    answer.group = group;
    answer.drill = m_drill.id();
    answer.infinitive = m_card[0].trimmed();
    answer.time = time;
    answer.day = m_today;
    answer.seconds = seconds;
    judgements->clear();
    bool allRight = true;
    for (int i = 0; i < items.size(); ++i) {
        const int item = items[i];
        const FormJudge::Judgement judgement = m_drill.judge(m_card, item, typed.value(i), reference);
        *judgements << judgement;
        const FsrsScheduler::Grade grade = judgement.grade();
        allRight = allRight && grade != FsrsScheduler::Grade::Again;
        const QString expected = judgement.expected;
        answer.answers << PracticeStore::LoggedAnswer{item, typed.value(i).trimmed(), expected, grade};
        if (repeat)
            continue;
        const auto held = std::find_if(m_states.cbegin(), m_states.cend(),
                                       [item](const PracticeStore::FormState& s) { return s.item == item; });
        const bool known = held != m_states.cend();
        std::optional<FsrsScheduler::Memory> memory;
        if (known)
            memory = held->memory;
        const FsrsScheduler::Review review =
            scheduler.review(memory, known ? std::max(0, m_today - held->lastDay) : 0, grade);
        answer.states << PracticeStore::FormState{
            item,
            expected,
            review.memory,
            m_today,
            m_today + review.intervalDays,
            (known ? held->reviews : 0) + 1,
            (known ? held->lapses : 0) + (known && grade == FsrsScheduler::Grade::Again ? 1 : 0),
        };
    }

    m_unwritten << answer;
    const bool written = m_store.record(m_unwritten);
    if (written)
        m_unwritten.clear();
    m_planner->answer(allRight);
    m_read.reset();
    return written;
}

int PracticeSession::reviewsLeft() const
{
    return m_planner ? m_planner->reviewsLeft() : 0;
}

int PracticeSession::freshLeft() const
{
    return m_planner ? m_planner->newLeft() : 0;
}

int PracticeSession::repeatsLeft() const
{
    return m_planner ? m_planner->repeatsLeft() : 0;
}
