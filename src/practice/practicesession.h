// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "drill.h"
#include "drills.h"
#include "formjudge.h"
#include "practicecards.h"
#include "practicestore.h"
#include "sittingplanner.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One sitting of the practice in one drill: what is due, the questions in their order, each group's answers judged
// by the drill against the card and recorded with the items' new schedules. Each item keeps a schedule of its own:
// a group is asked when one of its items is due, and only the due and new ones are asked; the others are shown with
// their forms and keep their schedules. Days are Julian day numbers, times milliseconds since the epoch, both given
// by the caller.
class PracticeSession {
    Q_DECLARE_TR_FUNCTIONS(PracticeSession)

public:
    // Which groups take part: every verb's, or one record's; the groups of the given bits.
    struct Scope {
        int record = 0;
        quint32 groups = PracticeStore::AllGroups;
    };
    struct Overview {
        int reviews = 0;
        int fresh = 0;
    };
    struct Question {
        PracticeGroup group;
        QString infinitive;
        // The card's meaning, where the imperative's io slot holds one ("話す").
        QString meaning;
        QString heading;
        // The group's items that the card fills, in their order, with their labels (io ... loro, or the principal
        // parts' names).
        QList<int> items;
        QStringList labels;
        // For each of items, whether it is asked; the card's form of each one that is not, shown as context.
        QList<bool> asked;
        QStringList forms;
        bool repeat = false;
        bool fresh = false;
        // The card as read, for a drill that says a form before it is typed and for hearing it once checked.
        Drill::Fields card;

        int askedCount() const { return int(asked.count(true)); }
    };

    // At most this many due groups are planned into one sitting.
    static constexpr int MostReviews = 500;

    PracticeSession(PracticeStore& store, const PracticeCards& cards, const Drill& drill = Drills::typedRecall());

    // The due reviews and the new groups that a sitting begun today would ask. On failure the store says why.
    bool overview(int today, const Scope& scope, Overview* overview);
    // Plans a sitting; the first question is then current.
    bool start(int today, const Scope& scope);
    // Plans a sitting of the questions a drill chose itself (MinimalPairPlan), the reviews first.
    void start(int today, const QList<PracticeGroup>& reviews, const QList<PracticeGroup>& fresh);
    bool isFinished() const;
    // The current question, read from the card as it is now; a group the card no longer fills is passed over.
    bool question(Question* question);
    // Judges the typed forms, one for each of the question's items (those not asked are passed over), and records
    // them with the asked items' new schedules; the question stays current, so that the learner may still change a
    // grade, until goOn(). judgements gets one for each item, an empty one for an item not asked. When the record
    // cannot be written the answers are kept and written with the next group's.
    bool check(const QStringList& typed, double seconds, qint64 time, const FormJudge::Reference& reference,
               QList<FormJudge::Judgement>* judgements);
    bool isChecked() const { return m_checked.has_value(); }
    // The grade an item of the checked question is recorded with: the judge's, or the learner's own.
    FsrsScheduler::Grade grade(int index) const;
    // The learner's grade for an asked item of the checked question: its answer and schedule are recorded again (or,
    // when the check's write failed, kept to be written with the next group's). False when the write failed.
    bool setGrade(int index, FsrsScheduler::Grade grade);
    // Ends the checked question: a group with a form graded Again comes back later in the sitting, asking those
    // forms.
    void goOn();
    // check() and goOn() at once.
    bool answer(const QStringList& typed, double seconds, qint64 time, const FormJudge::Reference& reference,
                QList<FormJudge::Judgement>* judgements);
    // Why the last call failed: the practice record's message, or that the cards could not be read.
    QString errorString() const;
    // The cards changed under the sitting (the collection's signals): the questions follow their verbs. True when
    // the current question is no longer the one read, so that it must be asked again before it is answered.
    bool recordRemoved(int number);
    bool recordRestored(int number);
    bool recordChanged(int number);
    // The last answer was not taken: the question's card is no longer what it was read from.
    bool cardChanged() const { return m_cardChanged; }
    // Groups answered but not yet written.
    int unwritten() const { return int(m_unwritten.size()); }
    // Those groups, handed to whoever keeps them past the sitting.
    QList<PracticeStore::GroupAnswer> takeUnwritten() { return std::exchange(m_unwritten, {}); }

    int reviewsLeft() const;
    int freshLeft() const;
    int repeatsLeft() const;

private:
    struct Checked {
        QStringList typed;
        double seconds = 0;
        qint64 time = 0;
        QList<FormJudge::Judgement> judgements;
        QList<FsrsScheduler::Grade> grades;
        // Whether its answer is the last of those not yet written.
        bool unwritten = false;
    };
    // The checked question's answer with its grades, and the asked items' schedules after them.
    PracticeStore::GroupAnswer groupAnswer(const Checked& checked) const;
    bool write(const PracticeStore::GroupAnswer& answer);
    // What the current question asks of each of its items.
    QList<bool> askedItems(const QList<int>& items) const;
    bool freshGroups(int today, const Scope& scope, QList<PracticeGroup>* groups);
    bool readCurrent();
    bool cardsUnreadable();

    PracticeStore& m_store;
    const PracticeCards& m_cards;
    const Drill& m_drill;
    std::optional<SittingPlanner> m_planner;
    int m_today = 0;
    // The current question's card and states, read by question().
    std::optional<PracticeGroup> m_read;
    PracticeCards::Fields m_card;
    QList<PracticeStore::FormState> m_states;
    // The current question's items, whether each is asked, and its checked answer.
    QList<int> m_items;
    QList<bool> m_asked;
    std::optional<Checked> m_checked;
    // For each group missed in this sitting (record × group count + group), the items it asks again.
    QHash<qint64, QList<int>> m_missed;
    QList<PracticeStore::GroupAnswer> m_unwritten;
    bool m_cardsUnreadable = false;
    bool m_cardChanged = false;
};
