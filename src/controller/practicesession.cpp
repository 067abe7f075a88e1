// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicesession.h"

#include "conjugation.h"
#include "fieldheadings.h"
#include "sharedlexicon.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// Indexed by a form's slot within its tense. The words are only marked for translation here;
// label() passes them through tr() when asked, so they follow the language in use at that moment.
constexpr std::array<const char*, VerbRecord::SlotCount> Persons = {
    //: the person of a form, as in "io parlo": 1st singular, Italian word
    QT_TRANSLATE_NOOP("PracticeSession", "io"),
    //: the person of a form, as in "tu parli": 2nd singular, Italian word
    QT_TRANSLATE_NOOP("PracticeSession", "tu"),
    //: the person of a form, as in "lui/lei parla": 3rd singular, he or she, Italian words
    QT_TRANSLATE_NOOP("PracticeSession", "lui/lei"),
    //: the person of a form, as in "noi parliamo": 1st plural, Italian word
    QT_TRANSLATE_NOOP("PracticeSession", "noi"),
    //: the person of a form, as in "voi parlate": 2nd plural, Italian word
    QT_TRANSLATE_NOOP("PracticeSession", "voi"),
    //: the person of a form, as in "loro parlano": 3rd plural, Italian word
    QT_TRANSLATE_NOOP("PracticeSession", "loro"),
};

// A new verb's groups in the order they are learned: its principal parts, then its tenses as the card shows them.
constexpr std::array<int, PracticeGroup::Count> LearningOrder = {PracticeGroup::PrincipalParts, 0, 1, 2, 3, 4, 5, 6, 7};

// Keeps the order of PracticeGroup::fields(). question() and answer() each build this list from
// the same m_card, which is what makes the i-th typed text belong to the i-th label.
QList<int> filledFields(const PracticeCards::Fields& card, int group)
{
    QList<int> fields;
    for (const int field : PracticeGroup::fields(group)) {
        if (PracticeGroup::isFilled(card[size_t(field)]))
            fields << field;
    }
    return fields;
}

} // namespace

// A sitting runs start(), then question() and answer() in turn until isFinished(). question()
// leaves the current group's card and states in m_card and m_states, and answer() judges and
// schedules from those.
PracticeSession::PracticeSession(PracticeStore& store, const PracticeCards& cards) : m_store(store), m_cards(cards) {}

QString PracticeSession::label(int field)
{
    if (field < VerbRecord::PrincipalCount)
        return FieldHeadings::field(field);
    // The forms lie tense after tense, so the remainder is the person: the form 8 places after
    // FirstForm has slot 8 % 6 = 2, "lui/lei".
    const int slot = (field - VerbRecord::index(VerbRecord::Field::FirstForm)) % VerbRecord::SlotCount;
    return tr(Persons[size_t(slot)]);
}

QString PracticeSession::heading(int group)
{
    //: the practice group of a verb's five principal parts (infinitive, participles, auxiliary, gerund)
    return group == PracticeGroup::PrincipalParts ? tr("基本形") : FieldHeadings::tense(group);
}

// Gives the text only when it has a letter of a script other than Latin: "話す" is returned, while
// "parla" gives an empty string. Digits and punctuation alone do not make a meaning.
QString PracticeSession::meaningOf(const QString& slot)
{
    const QString text = slot.trimmed();
    const bool foreign = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.isLetter() && c.script() != QChar::Script_Latin && c.script() != QChar::Script_Common &&
               c.script() != QChar::Script_Inherited;
    });
    return foreign ? text : QString();
}

// The verb's forms are looked up once and shared by every copy of the check. Both functions hold
// the lexicon by reference, so it must outlive the returned Reference.
FormJudge::Reference PracticeSession::reference(const SharedLexicon& lexicon, const QString& infinitive)
{
    const QString verb = FormJudge::normalised(infinitive);
    auto forms = std::make_shared<const std::optional<Conjugation::Forms>>(lexicon.conjugation().formsFor(verb));
    FormJudge::Reference reference;
    reference.check = [&lexicon, forms](int field, const QString& text) -> std::optional<FormJudge::Check> {
        // No verdict where the lexicon itself does not supply this form, so a form from another
        // source is never used to contradict the card.
        if (!*forms || !(*forms)->fromLexicon[size_t(field)] || (*forms)->fields[size_t(field)].isEmpty())
            return std::nullopt;
        const Conjugation::FormCheck check = lexicon.conjugation().checkForm(**forms, field, text);
        return FormJudge::Check{check.verdict != Conjugation::Verdict::Wrong, check.expected};
    };
    reference.places = [&lexicon, verb](const QString& text) {
        QList<int> fields;
        for (const SharedLexicon::Place& place : lexicon.recognise(text)) {
            // One spelling can belong to several verbs; only its places within the verb being
            // asked count.
            if (FormJudge::normalised(place.infinitive) == verb)
                fields << place.field;
        }
        return fields;
    };
    return reference;
}

// False means a failed read. An empty list with true means that nothing new is to be asked today.
bool PracticeSession::freshGroups(int today, const Scope& scope, QList<PracticeGroup>* groups)
{
    groups->clear();
    int introduced = 0;
    if (!m_store.introducedOn(today, &introduced))
        return false;
    // Can be negative: with 10 a day allowed and 12 already introduced, it is -2 and no group is
    // taken.
    const int quota = m_store.newPerDay() - introduced;
    const int count = m_cards.recordCount();
    if (quota <= 0 || count == 0 || scope.record > count)
        return true;

    // Record numbers start at 1, so element 0 stays unused. A scope.record of 0 stands for the
    // whole file.
    std::vector<quint32> asked(size_t(count) + 1, 0);
    const int last = scope.record ? scope.record : count;
    if (!m_store.visitAskedGroups([&](int record, quint32 bits) {
            // States may exist for records past the range; stopping here keeps the index below
            // within the vector.
            if (record > last)
                return false;
            asked[size_t(record)] = bits;
            return true;
        }))
        return false;
    const bool read = m_cards.visitFilledGroups(scope.record ? scope.record : 1, [&](int record, quint32 filled) {
        // Filled, never asked and in scope: filled 1011 and asked 0001 leave 1010, groups 1 and 3.
        // The quota may run out inside a verb, whose remaining groups then stay fresh for a later
        // call.
        const quint32 fresh = filled & ~asked[size_t(record)] & scope.groups;
        for (const int g : LearningOrder) {
            if (groups->size() < quota && (fresh & (1u << g)))
                *groups << PracticeGroup{record, g};
        }
        return groups->size() < quota && record < last;
    });
    if (!read)
        return cardsUnreadable();
    return true;
}

// Returns false so that a caller can fail in one statement. The flag makes errorString() blame the
// cards instead of the store, so overview(), start(), question() and answer() each clear it first.
bool PracticeSession::cardsUnreadable()
{
    m_cardsUnreadable = true;
    return false;
}

QString PracticeSession::errorString() const
{
    return m_cardsUnreadable ? tr("練習する活用表を読めません。") : m_store.errorString();
}

// Counts by the same rules as start() but leaves the planner alone. The fresh count is already
// limited by the day's quota.
bool PracticeSession::overview(int today, const Scope& scope, Overview* overview)
{
    m_cardsUnreadable = false;
    QList<PracticeGroup> fresh;
    if (!m_store.dueCount(today, &overview->reviews, scope.groups, scope.record) || !freshGroups(today, scope, &fresh))
        return false;
    overview->fresh = int(fresh.size());
    return true;
}

bool PracticeSession::start(int today, const Scope& scope)
{
    m_cardsUnreadable = false;
    m_today = today;
    m_read.reset();
    // If a query below fails, the planner stays empty and isFinished() is true, so no earlier
    // sitting goes on by mistake.
    m_planner.reset();
    QList<PracticeGroup> reviews;
    QList<PracticeGroup> fresh;
    if (!m_store.dueGroups(today, MostReviews, &reviews, scope.groups, scope.record) ||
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
    // Asking for the same question again costs no second read and keeps the states already loaded.
    if (m_read == group)
        return true;
    // A record the file no longer holds has no forms: its states go.
    if (group.record > m_cards.recordCount()) {
        // Blank fields make reconcile() see every form as gone, and question() then passes over
        // the group.
        for (auto& f : m_card)
            f = VerbRecord::fixedWidth(QString());
    } else if (!m_cards.fields(group.record, &m_card)) {
        return cardsUnreadable();
    }
    // Reconciling comes first, so the states loaded next already match the card's present forms.
    if (!m_store.reconcile(group.record, m_card, m_today) || !m_store.states(group, &m_states))
        return false;
    // Set only after everything succeeded; a failed read is tried again at the next call.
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
        const QList<int> fields = filledFields(m_card, group.group);
        if (fields.isEmpty()) {
            // Nothing to ask: the group is passed as right to move the planner on, and nothing is
            // logged for it.
            m_planner->answer(true);
            continue;
        }
        question->group = group;
        question->infinitive = m_card[0].trimmed();
        // The imperative has no first person singular, so its slot can hold a meaning; meaningOf()
        // drops an Italian form found there.
        question->meaning = meaningOf(m_card[size_t(VerbRecord::formField(VerbRecord::Tense::Imperative, 0))]);
        question->heading = heading(group.group);
        question->fields = fields;
        question->labels.clear();
        for (const int field : fields)
            question->labels << label(field);
        question->repeat = m_planner->isRepeat();
        question->fresh = m_planner->isNew();
        return true;
    }
    // Also true when no group is left, with the question untouched, so the caller must check
    // isFinished().
    return true;
}

bool PracticeSession::answer(const QStringList& typed, double seconds, qint64 time,
                             const FormJudge::Reference& reference, QList<FormJudge::Judgement>* judgements)
{
    // question() must have succeeded for this group first: m_card and m_states are used below
    // without being read again.
    Q_ASSERT(!isFinished() && m_read == m_planner->current());
    m_cardsUnreadable = false;
    const PracticeGroup group = m_planner->current();
    const QList<int> fields = filledFields(m_card, group.group);
    const FsrsScheduler scheduler(m_store.retention());
    const bool repeat = m_planner->isRepeat();

    PracticeStore::GroupAnswer answer;
    answer.group = group;
    answer.infinitive = m_card[0].trimmed();
    answer.time = time;
    answer.day = m_today;
    answer.seconds = seconds;
    judgements->clear();
    bool allRight = true;
    for (int i = 0; i < fields.size(); ++i) {
        const int field = fields[i];
        // value(i) gives an empty string past the list's end, so a missing answer is judged as an
        // empty one.
        const FormJudge::Judgement judgement = FormJudge::judge(m_card, field, typed.value(i), reference);
        *judgements << judgement;
        const FsrsScheduler::Grade grade = judgement.grade();
        // One form graded Again makes the whole group wrong for the planner.
        allRight = allRight && grade != FsrsScheduler::Grade::Again;
        const QString expected = m_card[size_t(field)].trimmed();
        answer.answers << PracticeStore::LoggedAnswer{field, typed.value(i).trimmed(), expected, grade};
        // A repeat within the sitting is logged but leaves the schedule as the first answer set
        // it.
        if (repeat)
            continue;
        const auto held = std::find_if(m_states.cbegin(), m_states.cend(),
                                       [field](const PracticeStore::FormState& s) { return s.field == field; });
        const bool known = held != m_states.cend();
        std::optional<FsrsScheduler::Memory> memory;
        if (known)
            memory = held->memory;
        // The days elapsed are held at zero or more, in case the clock was set back since the last
        // review.
        const FsrsScheduler::Review review =
            scheduler.review(memory, known ? std::max(0, m_today - held->lastDay) : 0, grade);
        // A lapse needs an earlier state: a form with 4 reviews and 1 lapse graded Again gets 5
        // and 2, a form never asked before gets 1 and 0.
        answer.states << PracticeStore::FormState{
            field,
            expected,
            review.memory,
            m_today,
            m_today + review.intervalDays,
            (known ? held->reviews : 0) + 1,
            (known ? held->lapses : 0) + (known && grade == FsrsScheduler::Grade::Again ? 1 : 0),
        };
    }

    // Groups from earlier failed writes go in again ahead of this one, and the list is emptied
    // only once the store has taken them.
    m_unwritten << answer;
    const bool written = m_store.record(m_unwritten);
    if (written)
        m_unwritten.clear();
    // The planner moves on even when the write failed, so a false result must not lead to
    // answering this group again.
    m_planner->answer(allRight);
    // A repeat of this group must load the states just recorded, not the ones from before the
    // answer.
    m_read.reset();
    return written;
}

// Like the two counts below, zero until start() has succeeded.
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
