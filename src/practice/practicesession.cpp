// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicesession.h"

#include "itemcatalogue.h"
#include "newgrouporder.h"
#include "practicetexts.h"

#include <algorithm>
#include <vector>

// Runs a sitting: it plans due and new groups, asks them one at a time, judges what was typed and
// records it. A question goes through question(), check(), possibly setGrade(), then goOn(), which
// moves the planner on and drops what was read. m_card and m_states are a snapshot of the group
// named by m_read, and the card is compared with it again before a grade is recorded. Answers pass
// through m_unwritten, so a failed write is tried again with the next one.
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

    // Indexed by record number, which starts at 1, so slot 0 stays unused. The store visits
    // records in rising order and may hold numbers past last; stopping there keeps the index
    // inside the vector.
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
    NewGroupOrder order(m_store.newGroupOrder(), quota);
    // A record whose groups have all been asked has none to read.
    const auto wanted = [&](int record) { return record <= last ? scope.groups & ~asked[size_t(record)] : 0; };
    const bool read =
        m_cards.visitFilledGroups(scope.record ? scope.record : 1, wanted, [&](int record, quint32 fresh) {
            // Returning false ends the visit early and is no failure: it happens when offer()
            // returns false or the last record in scope is reached. A record with no fresh group
            // passes without an offer.
            return (!fresh || order.offer(record, fresh)) && record < last;
        });
    if (!read)
        return cardsUnreadable();
    *groups = order.chosen();
    return true;
}

bool PracticeSession::cardsUnreadable()
{
    m_cardsUnreadable = true;
    return false;
}

QString PracticeSession::errorString() const
{
    if (m_cardChanged)
        return tr("この問題の活用表が変わりました。もう一度出します。");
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
    // The old sitting is dropped before the store is read, so a failure leaves no planner and
    // isFinished() true. m_unwritten stays: answers whose write failed earlier go out with the
    // next write.
    m_read.reset();
    m_planner.reset();
    m_checked.reset();
    m_missed.clear();
    QList<PracticeGroup> reviews;
    QList<PracticeGroup> fresh;
    if (!m_store.dueGroups(today, MostReviews, &reviews, scope.groups, scope.record, m_drill.id()) ||
        !freshGroups(today, scope, &fresh))
        return false;
    start(today, reviews, fresh);
    return true;
}

void PracticeSession::start(int today, const QList<PracticeGroup>& reviews, const QList<PracticeGroup>& fresh)
{
    m_cardsUnreadable = false;
    m_today = today;
    m_read.reset();
    m_checked.reset();
    m_missed.clear();
    m_planner.emplace(reviews, fresh);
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
    // reconcile() has to come first: it deletes the states whose form the card no longer has, so
    // that states() reads those that still hold. m_read is set after both, so a failure in either
    // makes the next call read everything again.
    if (!m_store.reconcile(group.record, m_card, m_today) || !m_store.states(group, &m_states, m_drill.id()))
        return false;
    m_read = group;
    return true;
}

namespace {

qint64 keyOf(const PracticeGroup& group)
{
    return qint64(group.record) * PracticeGroup::Count + group.group;
}

} // namespace

QList<bool> PracticeSession::askedItems(const QList<int>& items) const
{
    QList<bool> asked;
    const PracticeGroup group = m_planner->current();
    if (m_planner->isRepeat()) {
        const QList<int> missed = m_missed.value(keyOf(group));
        for (const int item : items)
            asked << missed.contains(item);
    } else {
        for (const int item : items) {
            const auto held = std::find_if(m_states.cbegin(), m_states.cend(),
                                           [item](const PracticeStore::FormState& s) { return s.item == item; });
            // An item without a state has not been learned and is asked. With today 100, an item
            // due on day 100 is asked and one due on 101 is shown with its form.
            asked << (m_planner->isNew() || held == m_states.cend() || held->dueDay <= m_today);
        }
    }
    // A group asked with nothing due (its schedule read before a change of the card) is asked whole.
    if (!asked.contains(true))
        asked.fill(true);
    return asked;
}

bool PracticeSession::question(Question* question)
{
    Q_ASSERT(!m_checked);
    m_cardsUnreadable = false;
    while (!isFinished()) {
        if (!readCurrent())
            return false;
        const PracticeGroup group = m_planner->current();
        const QList<int> items = m_drill.asked(m_card, group.group);
        if (items.isEmpty()) {
            // A group with no items to ask is reported as answered without a miss, so the planner
            // moves on and the loop reads the next one.
            m_planner->answer(true);
            m_read.reset();
            continue;
        }
        m_items = items;
        m_asked = askedItems(items);
        question->group = group;
        question->infinitive = m_card[0].trimmed();
        question->meaning = ItemCatalogue::meaningOf(m_card);
        question->heading = PracticeTexts::heading(group.group);
        question->items = items;
        question->asked = m_asked;
        question->labels.clear();
        question->forms.clear();
        for (int i = 0; i < items.size(); ++i) {
            question->labels << PracticeTexts::label(items[i]);
            question->forms << (m_asked[i] ? QString() : ItemCatalogue::form(m_card, items[i]));
        }
        question->repeat = m_planner->isRepeat();
        question->fresh = m_planner->isNew();
        question->card = m_card;
        return true;
    }
    // The remaining groups were passed over and the sitting is finished: question is left as it
    // came, so a caller has to look at isFinished() before using it.
    return true;
}

bool PracticeSession::check(const QStringList& typed, double seconds, qint64 time,
                            const FormJudge::Reference& reference, QList<FormJudge::Judgement>* judgements)
{
    m_cardsUnreadable = false;
    m_cardChanged = false;
    judgements->clear();
    // Nothing is recorded against a verb other than the one asked: the card must still be the one read.
    PracticeCards::Fields now;
    // The tests depend on their order: isFinished() guards the planner, and the comparison with
    // current() proves that m_read holds a value before its record is used. A card that cannot be
    // read is treated like a changed one.
    if (isFinished() || m_read != m_planner->current() || !m_cards.fields(m_read->record, &now) || now != m_card) {
        m_read.reset();
        m_cardChanged = true;
        return false;
    }
    Q_ASSERT(!m_checked);
    Checked checked{typed, seconds, time, {}, {}, false};
    // Judgements and grades get an entry for unasked items too, so that one index serves m_items,
    // m_asked, typed and both lists. typed.value() gives an empty text where typed is too short.
    for (int i = 0; i < m_items.size(); ++i) {
        const FormJudge::Judgement judgement =
            m_asked[i] ? m_drill.judge(m_card, m_items[i], typed.value(i), reference) : FormJudge::Judgement{};
        checked.judgements << judgement;
        checked.grades << judgement.grade();
    }
    *judgements = checked.judgements;
    m_checked = std::move(checked);
    return write(groupAnswer(*m_checked));
}

FsrsScheduler::Grade PracticeSession::grade(int index) const
{
    Q_ASSERT(m_checked && index >= 0 && index < m_checked->grades.size());
    return m_checked->grades[index];
}

bool PracticeSession::setGrade(int index, FsrsScheduler::Grade grade)
{
    Q_ASSERT(m_checked && index >= 0 && index < m_checked->grades.size());
    m_cardsUnreadable = false;
    if (!m_asked.value(index) || m_checked->grades[index] == grade)
        return true;
    // A grade goes only to the verb that was asked, as its card was then.
    PracticeCards::Fields now;
    if (!m_cards.fields(m_planner->current().record, &now) || now != m_card) {
        m_cardChanged = true;
        return false;
    }
    m_checked->grades[index] = grade;
    // The group is worked out again from m_states, which still hold the schedules from before the
    // check, so changing a grade twice does not count the answer twice.
    PracticeStore::GroupAnswer answer = groupAnswer(*m_checked);
    if (m_checked->unwritten) {
        // Not yet in the record (its failure was told at the check): it goes there with the new grade.
        answer.amends = m_unwritten.last().amends;
        // write() put this question's answer last. Its amends flag is kept: a first answer that
        // did not reach the log has to be inserted, whereas a failed amendment has to update its
        // row.
        m_unwritten.last() = answer;
        return true;
    }
    answer.amends = true;
    return write(answer);
}

bool PracticeSession::write(const PracticeStore::GroupAnswer& answer)
{
    m_unwritten << answer;
    // The backlog goes out whole and in order: an amendment finds its row in the log only if the
    // answer before it was inserted first.
    const bool written = m_store.record(m_unwritten);
    if (written)
        m_unwritten.clear();
    m_checked->unwritten = !written;
    return written;
}

PracticeStore::GroupAnswer PracticeSession::groupAnswer(const Checked& checked) const
{
    const FsrsScheduler scheduler(m_store.retention(), m_store.maximumInterval(), m_store.parameters());
    const bool repeat = m_planner->isRepeat();
    PracticeStore::GroupAnswer answer;
    answer.group = m_planner->current();
    answer.drill = m_drill.id();
    answer.infinitive = m_card[0].trimmed();
    answer.time = checked.time;
    answer.day = m_today;
    answer.seconds = checked.seconds;
    for (int i = 0; i < m_items.size(); ++i) {
        if (!m_asked[i])
            continue;
        const int item = m_items[i];
        const FsrsScheduler::Grade grade = checked.grades[i];
        const QString expected = checked.judgements[i].expected;
        answer.answers << PracticeStore::LoggedAnswer{item, checked.typed.value(i).trimmed(), expected, grade};
        const auto held = std::find_if(m_states.cbegin(), m_states.cend(),
                                       [item](const PracticeStore::FormState& s) { return s.item == item; });
        const bool known = held != m_states.cend();
        std::optional<FsrsScheduler::Memory> memory;
        if (known)
            memory = held->memory;
        PracticeStore::AnswerDetail detail;
        // An item last seen on day 100 and asked on day 104 has 4 elapsed days; a last day later
        // than today counts as 0. For a new item the value stays unset, which is not the same as
        // 0.
        if (known)
            detail.elapsedDays = std::max(0, m_today - held->lastDay);
        detail.before = memory;
        detail.retention = scheduler.desiredRetention();
        if (!checked.judgements[i].otherPlaces.isEmpty())
            detail.typedItem = checked.judgements[i].otherPlaces.first();
        detail.sameDay = repeat || (known && held->lastDay == m_today);
        // A repeat is logged without a state, so it leaves the schedule alone: the store takes an
        // answer with no states as unscheduled.
        if (repeat) {
            answer.details << detail;
            continue;
        }
        const FsrsScheduler::Review review = scheduler.review(memory, detail.elapsedDays.value_or(0), grade);
        detail.after = review.memory;
        detail.intervalDays = review.intervalDays;
        answer.details << detail;
        // On day 100 an interval of 7 gives due day 107. A first answer makes reviews 1 and lapses
        // 0 even when graded Again, since a lapse needs something learned before.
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
    return answer;
}

void PracticeSession::goOn()
{
    Q_ASSERT(m_checked);
    const PracticeGroup group = m_planner->current();
    QList<int> missed;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_asked[i] && m_checked->grades[i] == FsrsScheduler::Grade::Again)
            missed << m_items[i];
    }
    if (missed.isEmpty())
        m_missed.remove(keyOf(group));
    else
        m_missed.insert(keyOf(group), missed);
    m_planner->answer(missed.isEmpty());
    m_checked.reset();
    m_read.reset();
}

bool PracticeSession::answer(const QStringList& typed, double seconds, qint64 time,
                             const FormJudge::Reference& reference, QList<FormJudge::Judgement>* judgements)
{
    const bool written = check(typed, seconds, time, reference, judgements);
    // A changed card means nothing was checked, so the question must stay. After a failed write
    // the sitting goes on, because the answers are kept in m_unwritten.
    if (m_cardChanged)
        return false;
    goOn();
    return written;
}

bool PracticeSession::recordRemoved(int number)
{
    if (!m_planner)
        return false;
    m_planner->recordRemoved(number);
    // Answers waiting for the removed record are dropped, and those of later records follow their
    // verbs: after record 5 goes, one for record 8 is written to record 7.
    m_unwritten.removeIf([number](const PracticeStore::GroupAnswer& a) { return a.group.record == number; });
    for (PracticeStore::GroupAnswer& a : m_unwritten) {
        if (a.group.record > number)
            --a.group.record;
    }
    if (!m_read)
        return false;
    if (m_read->record == number) {
        m_read.reset();
        return true;
    }
    if (m_read->record > number)
        --m_read->record;
    return false;
}

bool PracticeSession::recordRestored(int number)
{
    if (!m_planner)
        return false;
    m_planner->recordRestored(number);
    for (PracticeStore::GroupAnswer& a : m_unwritten) {
        if (a.group.record >= number)
            ++a.group.record;
    }
    // The restored record takes its old number, so the verb that held that number meanwhile moves
    // up too: restoring 5 turns 5 into 6.
    if (m_read && m_read->record >= number)
        ++m_read->record;
    return false;
}

bool PracticeSession::recordChanged(int number)
{
    if (!m_read || m_read->record != number)
        return false;
    PracticeCards::Fields now;
    if (m_cards.fields(number, &now) && now == m_card)
        return false;
    m_read.reset();
    return true;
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
