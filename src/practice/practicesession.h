// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "drill.h"
#include "drills.h"
#include "formjudge.h"
#include "practicecards.h"
#include "practicestore.h"
#include "sittingplanner.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One sitting of the practice in one drill: what is due, the questions in their order, each group's answers judged
// by the drill against the card and recorded with the items' new schedules. Days are Julian day numbers, times
// milliseconds since the epoch, both given by the caller.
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
        // The items asked, in their order, with their labels (io ... loro, or the principal parts' names).
        QList<int> items;
        QStringList labels;
        bool repeat = false;
        bool fresh = false;
        // The card as read, for a drill that says a form before it is typed and for hearing it once checked.
        Drill::Fields card;
    };

    // At most this many due groups are planned into one sitting.
    static constexpr int MostReviews = 500;

    PracticeSession(PracticeStore& store, const PracticeCards& cards, const Drill& drill = Drills::typedRecall());

    // The due reviews and the new groups that a sitting begun today would ask. On failure the store says why.
    bool overview(int today, const Scope& scope, Overview* overview);
    // Plans a sitting; the first question is then current.
    bool start(int today, const Scope& scope);
    bool isFinished() const;
    // The current question, read from the card as it is now; a group the card no longer fills is passed over.
    bool question(Question* question);
    // Judges the typed forms (one for each of the question's items) and records them; a group with a wrong or
    // missing form comes back later in the sitting. judgements gets one for each item. When the record cannot be
    // written the answers are kept and written with the next group's.
    bool answer(const QStringList& typed, double seconds, qint64 time, const FormJudge::Reference& reference,
                QList<FormJudge::Judgement>* judgements);
    // Why the last call failed: the practice record's message, or that the cards could not be read.
    QString errorString() const;
    // Groups answered but not yet written.
    int unwritten() const { return int(m_unwritten.size()); }

    int reviewsLeft() const;
    int freshLeft() const;
    int repeatsLeft() const;

private:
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
    QList<PracticeStore::GroupAnswer> m_unwritten;
    bool m_cardsUnreadable = false;
};
