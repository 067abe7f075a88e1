// SPDX-License-Identifier: GPL-2.0-or-later
#include "filesizelimit.h"
#include "practicefixture.h"
#include "practicesession.h"
#include "practicetexts.h"

#include <QTemporaryDir>
#include <QTest>

// Sittings over a few cards held in memory and a practice record made by the test: what is due, the order and
// shape of the questions, the schedules an answer sets, a card changed between sittings, a record that cannot be
// written.

using namespace PracticeFixture;

namespace {

using G = FsrsScheduler::Grade;

// Persons count from 1 here, while formField() counts from 0: form(IndicativePresent, 4), the noi
// form, asks for index 3 and gives field 8.
int form(VerbRecord::Tense tense, int person)
{
    return VerbRecord::formField(tense, person - 1);
}

// The short form in which the expected orders are written: record 1's group 0 is "1:0" and record
// 2's principal parts are "2:p", so a failed comparison reads as a list of verbs and groups.
QString name(const PracticeGroup& g)
{
    return QStringLiteral("%1:%2").arg(g.record).arg(
        g.group == PracticeGroup::PrincipalParts ? QStringLiteral("p") : QString::number(g.group));
}

// Types every form as the card holds it, but those at the given indexes of the question.
QStringList typedAnswers(const Fields& card, const PracticeSession::Question& q, const QMap<int, QString>& instead)
{
    QStringList typed;
    // In a question over fields 5 to 10, key 1 replaces the form of field 6. A key holding an
    // empty string leaves that answer empty, because value() falls back on the card only where the
    // key is absent. Trimming takes off the padding of the fixed-width field.
    for (int i = 0; i < q.items.size(); ++i)
        typed << instead.value(i, card[size_t(q.items[i])].trimmed());
    return typed;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and around each row of a
// data-driven one. Every row thus starts from an empty practice record and the same three cards,
// and a test may edit m_cards or write to m_store without another seeing it.
class TestPracticeSession : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void overview_data();
    void overview();
    void questionsInTheirOrderAndShape();
    void answersScheduleEachFormOnce();
    void eachFormOnItsOwnSchedule();
    void learnersGradeIsRecordedAgain();
    void firstEveningOfSeveralVerbs_data();
    void firstEveningOfSeveralVerbs();
    void changedFormStartsAgain();
    void emptiedGroupIsPassedOver();
    void meaning_data();
    void meaning();
    void failedWriteKeepsTheAnswers();
    void cardsChangeUnderAnOpenQuestion_data();
    void cardsChangeUnderAnOpenQuestion();
    void filledGroupsFromTheFileBytes_data();
    void filledGroupsFromTheFileBytes();

private:
    // Record 1's nine groups answered three days ago, group g due on Today - 2 + g; record 2 all new; record 3 has
    // only its present filled.
    void answerRecordOne();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PracticeStore> m_store;
    // Record numbers count from 1 and this list from 0, so record r is records[r - 1]. Tests edit
    // the cards in place to play a learner changing them between sittings.
    Cards m_cards;
};

void TestPracticeSession::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<PracticeStore>();
    QVERIFY(m_store->open(m_dir->filePath(PracticeStore::FileName), 0600));
    // The third card has no principal parts and only io and noi of the present. It therefore adds
    // a single new group, 3:0, and with record 2's nine new groups the cards offer ten.
    m_cards.records = {numberedCard(1), numberedCard(2),
                       card({{0, QStringLiteral("verbo3")},
                             {form(VerbRecord::Tense::IndicativePresent, 1), QStringLiteral("r3a")},
                             {form(VerbRecord::Tense::IndicativePresent, 4), QStringLiteral("r3b")}})};
}

void TestPracticeSession::cleanup()
{
    // The store has its file open inside the folder that m_dir deletes on destruction, so it has
    // to go first.
    m_store.reset();
    m_dir.reset();
}

void TestPracticeSession::answerRecordOne()
{
    // The groups are introduced on Today - 3, so they use up none of today's allowance of new
    // groups. With intervals of 1 + g, groups 0, 1 and 2 are due on Today - 2, Today - 1 and
    // Today, and group 3 only tomorrow: three reviews. A QVERIFY failing here returns from this
    // helper alone, and the calling test runs on.
    for (int g = 0; g < PracticeGroup::Count; ++g)
        QVERIFY(m_store->record(firstAnswer({1, g}, m_cards.records[0], Today - 3, 1 + g)));
}

void TestPracticeSession::overview_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<quint32>("groups");
    QTest::addColumn<int>("newPerDay");
    QTest::addColumn<int>("introducedToday");
    QTest::addColumn<int>("reviews");
    QTest::addColumn<int>("fresh");

    const quint32 all = PracticeStore::AllGroups;
    QTest::newRow("every verb") << 0 << all << 10 << 0 << 3 << 10;
    QTest::newRow("fewer new groups a day") << 0 << all << 4 << 0 << 3 << 4;
    // Two of the ten for today are used, which leaves eight. The cards also have just eight new
    // groups left: seven of record 2 and the present of record 3.
    QTest::newRow("new groups begun today count against the day's") << 0 << all << 10 << 2 << 3 << 8;
    QTest::newRow("none left for today") << 0 << all << 2 << 2 << 3 << 0;
    QTest::newRow("the verb on the card, reviewed") << 1 << all << 10 << 0 << 3 << 0;
    QTest::newRow("the verb on the card, new") << 2 << all << 10 << 0 << 0 << 9;
    // Bit 0 of the mask is the present. Record 1's is due, and those of records 2 and 3 are new,
    // which gives one review and two new groups.
    QTest::newRow("the present only") << 0 << 1u << 10 << 0 << 1 << 2;
    // Record 1's principal parts, group 8, are due on Today + 6 and so not yet a review; record 3
    // has none filled. Only record 2's remain, as new.
    QTest::newRow("the principal parts only") << 0 << (1u << PracticeGroup::PrincipalParts) << 10 << 0 << 0 << 1;
    // A record number beyond the cards is no error: overview() and start() both succeed and find
    // nothing to ask.
    QTest::newRow("a record past the end") << 9 << all << 10 << 0 << 0 << 0;
}

void TestPracticeSession::overview()
{
    QFETCH(int, record);
    QFETCH(quint32, groups);
    QFETCH(int, newPerDay);
    QFETCH(int, introducedToday);
    QFETCH(int, reviews);
    QFETCH(int, fresh);

    answerRecordOne();
    QVERIFY(m_store->setNewPerDay(newPerDay));
    // Begun today: record 2's last groups, which then fall due in a week.
    for (int i = 0; i < introducedToday; ++i)
        QVERIFY(m_store->record(firstAnswer({2, 7 - i}, m_cards.records[1], Today, 7)));
    PracticeSession session(*m_store, m_cards);
    PracticeSession::Overview overview;
    // overview() counts without starting a sitting, and start() below has to reach the same
    // numbers from the same filter. If the two selected groups by different rules, the learner
    // would be promised a sitting other than the one that follows.
    QVERIFY2(session.overview(Today, {record, groups}, &overview), qPrintable(session.errorString()));
    QCOMPARE(overview.reviews, reviews);
    QCOMPARE(overview.fresh, fresh);

    // The sitting asks just as many.
    QVERIFY(session.start(Today, {record, groups}));
    QCOMPARE(session.reviewsLeft(), reviews);
    QCOMPARE(session.freshLeft(), fresh);
}

void TestPracticeSession::questionsInTheirOrderAndShape()
{
    answerRecordOne();
    // With three reviews due and ten new groups at hand, a limit of 4 makes a sitting of seven
    // questions.
    QVERIFY(m_store->setNewPerDay(4));
    Fields& two = m_cards.records[1];
    // Record 2's auxiliary is empty: the principal parts ask three fields.
    two[VerbRecord::index(VerbRecord::Field::Auxiliary)] = VerbRecord::fixedWidth(QString());
    // Person 1 of the imperative is not asked as a form: that field holds the verb's meaning,
    // which the question on record 2's principal parts shows further down.
    two[size_t(form(VerbRecord::Tense::Imperative, 1))] = VerbRecord::fixedWidth(QStringLiteral("話す"));

    PracticeSession session(*m_store, m_cards);
    QVERIFY(session.start(Today, {}));
    QStringList asked;
    QList<PracticeSession::Question> questions;
    while (!session.isFinished()) {
        PracticeSession::Question q;
        QVERIFY(session.question(&q));
        // The end of a sitting may come to light only when the next question is asked for, so
        // isFinished() is tested again before q is used.
        if (session.isFinished())
            break;
        asked << name(q.group);
        questions << q;
        QList<FormJudge::Judgement> judgements;
        QVERIFY(session.answer(typedAnswers(m_cards.records[q.group.record - 1], q, {}), 3, 0, {}, &judgements));
    }
    // The reviews most overdue first, then the new groups of more than one verb, the presents and the principal parts
    // first, never the same tense twice running.
    QCOMPARE(asked, (QStringList{"1:0", "1:1", "1:2", "2:0", "2:p", "3:0", "2:1"}));

    const PracticeSession::Question& present = questions[0];
    QCOMPARE(present.infinitive, QStringLiteral("verbo1"));
    QCOMPARE(present.heading, QStringLiteral("直説法（現在）"));
    QCOMPARE(present.labels, (QStringList{"io", "tu", "lui/lei", "noi", "voi", "loro"}));
    QCOMPARE(present.items, (QList<int>{5, 6, 7, 8, 9, 10}));
    QVERIFY(!present.fresh && !present.repeat);
    QCOMPARE(present.meaning, QString());

    // The fifth question is 2:p. With the auxiliary empty it has three labels instead of four: an
    // empty field is left out, not asked with an empty answer.
    const PracticeSession::Question& parts = questions[4];
    QCOMPARE(parts.heading, QStringLiteral("基本形"));
    QCOMPARE(parts.labels, (QStringList{"過去分詞", "現在分詞", "ジェルンディオ"}));
    QCOMPARE(parts.meaning, QStringLiteral("話す"));
    QVERIFY(parts.fresh);
}

void TestPracticeSession::answersScheduleEachFormOnce()
{
    PracticeSession session(*m_store, m_cards);
    QVERIFY(session.start(Today, {2, 1u}));
    PracticeSession::Question q;
    QVERIFY(session.question(&q));
    QCOMPARE(name(q.group), QStringLiteral("2:0"));
    const Fields& card = m_cards.records[1];
    QList<FormJudge::Judgement> judgements;
    // tu missed, noi left empty, voi typed in capitals.
    QVERIFY2(session.answer(
                 typedAnswers(card, q, {{1, QStringLiteral("r2f7")}, {3, QString()}, {4, QStringLiteral(" R2F9")}}), 20,
                 1000, {}, &judgements),
             qPrintable(session.errorString()));
    QCOMPARE(judgements.size(), 6);
    QCOMPARE(judgements[1].verdict, FormJudge::Verdict::Wrong);
    QCOMPARE(PracticeTexts::otherPlaces(judgements[1].otherPlaces), QStringLiteral("直説法（現在） lui/lei の形です"));
    QCOMPARE(judgements[3].verdict, FormJudge::Verdict::Empty);

    // Missed, so it comes back at once, the only question of the sitting, asking the two forms missed with the others
    // shown; right now, it ends the sitting.
    QVERIFY(!session.isFinished());
    QVERIFY(session.question(&q));
    QVERIFY(q.repeat);
    QCOMPARE(q.asked, (QList<bool>{false, true, false, true, false, false}));
    // A form shown is the card's spelling and not what was typed: voi reads r2f9, not " R2F9". The
    // two asked again are empty strings, so the question does not give their answers away.
    QCOMPARE(q.forms, (QStringList{"r2f5", "", "r2f7", "", "r2f9", "r2f10"}));
    QVERIFY(session.answer(typedAnswers(card, q, {}), 8, 2000, {}, &judgements));
    // After the last answer question() is called once more, and only then is the sitting checked
    // to be finished.
    QVERIFY(session.question(&q));
    QVERIFY(session.isFinished());

    // The schedule has the first answer only: a miss is due tomorrow, a right form in three days.
    QList<PracticeStore::FormState> states;
    QVERIFY(m_store->states({2, 0}, &states));
    QCOMPARE(states.size(), 6);
    // The right answers given on the repeat leave tu and noi at one day. A miss on a form never
    // learnt before counts as a review but not as a lapse, so lapses stay at 0 for them too.
    const QList<int> intervals{3, 1, 3, 1, 3, 3};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(states[i].reviews, 1);
        QCOMPARE(states[i].lapses, 0);
        QCOMPARE(states[i].dueDay - Today, intervals[i]);
    }
    QCOMPARE(states[1].memory.stability, 0.212);
    QCOMPARE(states[0].memory.stability, 2.3065);
    int due = 0;
    // dueCount() counts groups, not forms: tu and noi are both due tomorrow, yet they make one
    // group.
    QVERIFY(m_store->dueCount(Today + 1, &due));
    QCOMPARE(due, 1);
    m_store->close();
    QCOMPARE(rows(m_dir->filePath(PracticeStore::FileName),
                  QStringLiteral("SELECT scheduled, COUNT(*), SUM(grade = 1) FROM answer_log GROUP BY scheduled")),
             (QStringList{"0|2|0", "1|6|2"}));
}

void TestPracticeSession::eachFormOnItsOwnSchedule()
{
    // 120 daily sittings of record 2's present where tu is always missed the first time (right when asked again).
    QVERIFY(m_store->setNewPerDay(1));
    const Fields& card = m_cards.records[1];
    QList<int> ioAsked;
    QList<int> tuAsked;
    // Each day has a session of its own, so whatever carries over from one day to the next has
    // gone through the store.
    for (int day = 0; day < 120; ++day) {
        PracticeSession session(*m_store, m_cards);
        QVERIFY(session.start(Today + day, {2, 1u}));
        PracticeSession::Question q;
        QVERIFY(session.question(&q));
        while (!session.isFinished()) {
            QCOMPARE(q.items, (QList<int>{5, 6, 7, 8, 9, 10}));
            // Repeats within a sitting are left out of the two lists, which are to hold the days
            // on which the schedule itself asked for a form.
            if (!q.repeat) {
                if (q.asked[0])
                    ioAsked << day;
                if (q.asked[1])
                    tuAsked << day;
            }
            // A form shown is the card's, and is not asked.
            for (int i = 0; i < q.items.size(); ++i)
                QCOMPARE(q.forms[i], q.asked[i] ? QString() : card[size_t(q.items[i])].trimmed());
            QList<FormJudge::Judgement> judgements;
            QVERIFY(
                session.answer(typedAnswers(card, q, q.repeat ? QMap<int, QString>{} : QMap<int, QString>{{1, "x"}}), 4,
                               0, {}, &judgements));
            QVERIFY(session.question(&q));
        }
    }
    // The form always right is reviewed on its own schedule; its missed sibling every day.
    qInfo("io asked on days %s", qPrintable([&] {
              QStringList days;
              for (const int d : ioAsked)
                  days << QString::number(d);
              return days.join(QLatin1Char(' '));
          }()));
    // A form answered right waits longer each time, so io needs at most six reviews in 120 days.
    // Were the group scheduled as a whole, tu's daily misses would drag io along on all 120.
    QVERIFY2(ioAsked.size() <= 6, qPrintable(QString::number(ioAsked.size())));
    QCOMPARE(ioAsked.first(), 0);
    QCOMPARE(tuAsked.size(), 120);
    QList<PracticeStore::FormState> states;
    QVERIFY(m_store->states({2, 0}, &states));
    QCOMPARE(states[0].reviews, int(ioAsked.size()));
    QCOMPARE(states[1].reviews, 120);
    // One fewer than the reviews: the miss on day 0 met a new form, and the 119 after it are
    // lapses.
    QCOMPARE(states[1].lapses, 119);
}

void TestPracticeSession::learnersGradeIsRecordedAgain()
{
    PracticeSession session(*m_store, m_cards);
    QVERIFY(session.start(Today, {2, 1u}));
    PracticeSession::Question q;
    QVERIFY(session.question(&q));
    const Fields& card = m_cards.records[1];
    QList<FormJudge::Judgement> judgements;
    // io right, tu and noi wrong.
    QVERIFY(session.check(typedAnswers(card, q, {{1, QStringLiteral("r2f6x")}, {3, QStringLiteral("?")}}), 9, 5000, {},
                          &judgements));
    QVERIFY(session.isChecked());
    QCOMPARE(session.grade(0), G::Good);
    QCOMPARE(session.grade(1), G::Again);
    // The learner's say: io was easy, tu a slip of the keyboard (hard, then good after all), noi stays missed.
    QVERIFY(session.setGrade(0, G::Easy));
    QVERIFY(session.setGrade(1, G::Hard));
    // Each change of grade replaces the one before it and does not build on it: after Again, Hard
    // and Good, tu has the three-day interval of a form graded Good at its first answer.
    QVERIFY(session.setGrade(1, G::Good));
    QCOMPARE(session.grade(1), G::Good);
    QList<PracticeStore::FormState> states;
    QVERIFY(m_store->states({2, 0}, &states));
    // An easy first answer waits 8 days, a good one 3, a miss 1.
    QCOMPARE(states[0].dueDay - Today, 8);
    QCOMPARE(states[0].memory.stability, 8.2956);
    QCOMPARE(states[1].dueDay - Today, 3);
    QCOMPARE(states[3].dueDay - Today, 1);
    session.goOn();
    // Only noi comes back.
    QVERIFY(session.question(&q));
    QVERIFY(q.repeat);
    // What comes back follows the learner's grades and not the judgement: tu was typed wrong but
    // ends as Good, so it is shown and not asked.
    QCOMPARE(q.asked, (QList<bool>{false, false, false, true, false, false}));
    m_store->close();
    // One row for each answer, with the last grade given.
    QCOMPARE(rows(m_dir->filePath(PracticeStore::FileName),
                  QStringLiteral("SELECT item, grade FROM answer_log ORDER BY id")),
             (QStringList{"5|4", "6|3", "7|3", "8|1", "9|3", "10|3"}));
}

void TestPracticeSession::firstEveningOfSeveralVerbs_data()
{
    QTest::addColumn<int>("newPerDay");
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QStringList>("asked");

    const QList<int> course = ItemCatalogue::groups();
    QTest::newRow("ten: the present and principal parts of five verbs")
        << 10 << course << QStringList{"1:0", "1:p", "2:0", "2:p", "3:0", "3:p", "4:0", "4:p", "5:0", "5:p"};
    QTest::newRow("five: two verbs' present and principal parts, a third's present")
        << 5 << course << QStringList{"1:0", "1:p", "2:0", "2:p", "3:0"};
    // The first two groups of the order are asked together for each verb, so four new groups cover
    // the imperfect and the future of two verbs. The present, third in this order, waits.
    QTest::newRow("the imperfect and the future first")
        << 4 << QList<int>{1, 2, 0} << QStringList{"1:1", "1:2", "2:1", "2:2"};
}

void TestPracticeSession::firstEveningOfSeveralVerbs()
{
    QFETCH(int, newPerDay);
    QFETCH(QList<int>, order);
    QFETCH(QStringList, asked);
    m_cards.records.clear();
    // Eight full cards hold more new groups than any row allows, so the daily limit ends the
    // sitting and not a lack of cards.
    for (int r = 1; r <= 8; ++r)
        m_cards.records << numberedCard(r);
    QVERIFY(m_store->setNewPerDay(newPerDay));
    QVERIFY(m_store->setNewGroupOrder(order));
    PracticeSession session(*m_store, m_cards);
    QVERIFY(session.start(Today, {}));
    QStringList names;
    PracticeSession::Question q;
    QVERIFY(session.question(&q));
    while (!session.isFinished()) {
        names << name(q.group);
        QList<FormJudge::Judgement> judgements;
        QVERIFY(session.answer(typedAnswers(m_cards.records[q.group.record - 1], q, {}), 3, 0, {}, &judgements));
        QVERIFY(session.question(&q));
    }
    QCOMPARE(names, asked);
}

void TestPracticeSession::changedFormStartsAgain()
{
    answerRecordOne();
    Fields& one = m_cards.records[0];
    // Edited on the card since it was answered: io of the present.
    one[size_t(form(VerbRecord::Tense::IndicativePresent, 1))] = VerbRecord::fixedWidth(QStringLiteral("nuovo"));
    PracticeSession session(*m_store, m_cards);
    QVERIFY(session.start(Today, {1, 1u}));
    PracticeSession::Question q;
    QVERIFY(session.question(&q));
    QList<FormJudge::Judgement> judgements;
    QVERIFY(session.answer(typedAnswers(one, q, {}), 5, 0, {}, &judgements));

    QList<PracticeStore::FormState> states;
    QVERIFY(m_store->states({1, 0}, &states));
    QCOMPARE(states[0].expected, QStringLiteral("nuovo"));
    // Started again: a first answer's state.
    QCOMPARE(states[0].reviews, 1);
    QCOMPARE(states[0].memory.stability, 2.3065);
    for (int i = 1; i < 6; ++i) {
        QCOMPARE(states[i].reviews, 2);
        // The unedited forms began at a stability of 2.5 in answerRecordOne(), and a second right
        // answer has to raise it. The edited io shows 2.3065 instead, the value of a form first
        // graded Good.
        QVERIFY(states[i].memory.stability > 2.5);
    }
}

void TestPracticeSession::emptiedGroupIsPassedOver()
{
    answerRecordOne();
    for (int p = 1; p <= 6; ++p)
        m_cards.records[0][size_t(form(VerbRecord::Tense::IndicativePresent, p))] = VerbRecord::fixedWidth(QString());
    PracticeSession session(*m_store, m_cards);
    QVERIFY(session.start(Today, {1, PracticeStore::AllGroups}));
    PracticeSession::Question q;
    QVERIFY(session.question(&q));
    // 1:0 was the most overdue group, but no form is left to ask. The sitting passes to 1:1 and
    // drops the stored states of 1:0, so two groups are due today and no longer three.
    QCOMPARE(name(q.group), QStringLiteral("1:1"));
    QList<PracticeStore::FormState> states;
    QVERIFY(m_store->states({1, 0}, &states));
    QVERIFY(states.isEmpty());
    int due = 0;
    QVERIFY(m_store->dueCount(Today, &due));
    QCOMPARE(due, 2);
}

void TestPracticeSession::meaning_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("meaning");

    QTest::newRow("Japanese") << "話す"
                              << "話す";
    QTest::newRow("Japanese with a note") << " 話す (to speak) "
                                          << "話す (to speak)";
    QTest::newRow("katakana") << "パーラ"
                              << "パーラ";
    QTest::newRow("English") << "to speak"
                             << "to speak";
    // A single Latin word is accepted as a meaning. What rules out "parla" in the next row is that
    // the card has it as a form, whatever its capitals, not the script it is written in.
    QTest::newRow("one English word") << "speak"
                                      << "speak";
    QTest::newRow("a form of the card's") << "parla"
                                          << "";
    QTest::newRow("the card's form in capitals") << "PARLA"
                                                 << "";
    QTest::newRow("a dash") << "—"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPracticeSession::meaning()
{
    QFETCH(QString, slot);
    QFETCH(QString, meaning);
    ItemCatalogue::Fields card;
    // The fields not set below are filled with blanks of the full width, as an unfilled card holds
    // them, so that the slot is compared with the infinitive and one imperative form only.
    card.fill(VerbRecord::fixedWidth(QString()));
    card[0] = VerbRecord::fixedWidth(QStringLiteral("parlare"));
    card[size_t(VerbRecord::formField(VerbRecord::Tense::Imperative, 1))] =
        VerbRecord::fixedWidth(QStringLiteral("parla"));
    card[size_t(ItemCatalogue::meaningField())] = VerbRecord::fixedWidth(slot);
    QCOMPARE(ItemCatalogue::meaningOf(card), meaning);
}

void TestPracticeSession::failedWriteKeepsTheAnswers()
{
    PracticeSession session(*m_store, m_cards);
    QVERIFY(session.start(Today, {2, 0b11u}));
    PracticeSession::Question q;
    QList<FormJudge::Judgement> judgements;
    QVERIFY(session.question(&q));
    {
        // The limit lasts as long as this block, so the write inside check() fails and those after
        // the block can succeed. The ok() test makes sure that a limit was in fact set.
        const FileSizeLimit limit(1);
        QVERIFY(limit.ok());
        QVERIFY(!session.check(typedAnswers(m_cards.records[1], q, {}), 5, 0, {}, &judgements));
        // The learner's grade goes with the answers kept.
        QVERIFY(session.setGrade(0, G::Easy));
        session.goOn();
    }
    QVERIFY2(session.errorString().startsWith(QStringLiteral("練習の記録に書き込めません。\n")),
             qPrintable(session.errorString()));
    // unwritten() counts the one group whose answers wait in the session. They must survive
    // goOn(), since the learner has already left that question.
    QCOMPARE(session.unwritten(), 1);
    // The learner goes on; the next group's write takes the first one with it.
    QVERIFY(session.question(&q));
    QVERIFY(session.answer(typedAnswers(m_cards.records[1], q, {}), 5, 0, {}, &judgements));
    QCOMPARE(session.unwritten(), 0);
    m_store->close();
    // Two groups of six forms make twelve states, so the first group was written along with the
    // second, and once only.
    QCOMPARE(
        rows(m_dir->filePath(PracticeStore::FileName),
             QStringLiteral(
                 "SELECT record, COUNT(*) FROM form_state JOIN verb ON verb.id = form_state.verb GROUP BY record")),
        QStringList{"2|12"});
    QCOMPARE(rows(m_dir->filePath(PracticeStore::FileName),
                  QStringLiteral("SELECT item, grade, due_day - day FROM answer_log JOIN form_state"
                                 " USING (verb, drill, item) WHERE item < 7 ORDER BY item")),
             (QStringList{"5|4|8", "6|3|3"}));
}

// RemovedBefore and RemovedUntold change the cards and the store alike and differ only in whether
// the session hears of it through recordRemoved().
enum class Change { RemovedBefore, RemovedItself, RemovedUntold, Rewritten, PutBackBefore };

void TestPracticeSession::cardsChangeUnderAnOpenQuestion_data()
{
    QTest::addColumn<Change>("change");
    // Where the answer lands, by record, or 0 where it is not taken.
    QTest::addColumn<int>("recordedAt");
    QTest::newRow("a record before it removed: it follows its verb") << Change::RemovedBefore << 1;
    QTest::newRow("its own record removed: it is gone") << Change::RemovedItself << 0;
    QTest::newRow("a record before it removed, the session not told: refused") << Change::RemovedUntold << 0;
    QTest::newRow("its card written over: asked again") << Change::Rewritten << 0;
    QTest::newRow("a record put back before it: it follows its verb") << Change::PutBackBefore << 3;
}

void TestPracticeSession::cardsChangeUnderAnOpenQuestion()
{
    QFETCH(Change, change);
    QFETCH(int, recordedAt);
    // A copy, since the record may move, vanish or be rewritten below, while the answers typed
    // must still be those of the verb the question was asked about.
    const Fields two = m_cards.records[1];
    PracticeSession session(*m_store, m_cards);
    QVERIFY(session.start(Today, {2, 1u}));
    PracticeSession::Question q;
    QVERIFY(session.question(&q));
    QCOMPARE(q.infinitive, QStringLiteral("verbo2"));

    bool gone = false;
    switch (change) {
    case Change::RemovedBefore:
    case Change::RemovedUntold:
        m_cards.records.removeFirst();
        QVERIFY(m_store->removeRecord(1));
        if (change == Change::RemovedBefore)
            gone = session.recordRemoved(1);
        break;
    case Change::RemovedItself:
        // Index 1 of the list is record 2, the number that the store and the session are given.
        m_cards.records.removeAt(1);
        QVERIFY(m_store->removeRecord(2));
        gone = session.recordRemoved(2);
        QVERIFY(gone);
        break;
    case Change::Rewritten:
        m_cards.records[1][size_t(form(VerbRecord::Tense::IndicativePresent, 1))] =
            VerbRecord::fixedWidth(QStringLiteral("nuovo"));
        gone = session.recordChanged(2);
        QVERIFY(gone);
        break;
    case Change::PutBackBefore:
        // The verb under question moves from record 2 to 3 as another card takes the first place.
        // The session follows it, so the question is not gone.
        m_cards.records.prepend(numberedCard(0));
        QVERIFY(m_store->restoreRecord(1, {}));
        gone = session.recordRestored(1);
        break;
    }
    // The notification returns true when the open question can no longer be answered. The untold
    // case made no such call, so gone stays false there although the answer is refused.
    QCOMPARE(gone, recordedAt == 0 && change != Change::RemovedUntold);

    QList<FormJudge::Judgement> judgements;
    QCOMPARE(session.answer(typedAnswers(two, q, {}), 5, 0, {}, &judgements), recordedAt != 0);
    // cardChanged() tells a refusal of this kind from a failed write. It is also true in the
    // untold case, where the session finds out for itself that its question no longer fits the
    // card.
    QCOMPARE(session.cardChanged(), recordedAt == 0);
    // Only the verb asked holds the answer's states, and only under its own record.
    for (int r = 1; r <= m_cards.recordCount(); ++r) {
        QList<PracticeStore::FormState> states;
        QVERIFY(m_store->states({r, 0}, &states));
        QCOMPARE(states.size(), r == recordedAt ? 6 : 0);
        if (r == recordedAt)
            QCOMPARE(m_cards.records[r - 1][0].trimmed(), QStringLiteral("verbo2"));
    }
}

void TestPracticeSession::filledGroupsFromTheFileBytes_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<quint32>("groups");

    // Builds a whole record of spaces and overwrites as many bytes as it puts in, so the length
    // stays the same and the later fields keep their places.
    const auto field = [](int index, const QByteArray& bytes) {
        QByteArray record(VerbRecord::FieldCount * VerbRecord::FieldLength, ' ');
        record.replace(index * VerbRecord::FieldLength, bytes.size(), bytes);
        return record;
    };
    QTest::newRow("all spaces") << field(0, "") << 0u;
    QTest::newRow("the infinitive alone") << field(0, "parlare") << 0u;
    // The meaning sits next to the imperative's forms, in field 47, yet it must not make that
    // group count as filled; field 48 does.
    QTest::newRow("the meaning alone") << field(47, "\x98\x62\x82\xB7") << 0u;
    QTest::newRow("a form of the present") << field(7, "parla") << 1u;
    QTest::newRow("the auxiliary") << field(3, "avere") << (1u << PracticeGroup::PrincipalParts);
    QTest::newRow("the imperative's tu") << field(48, "parla") << (1u << 7);
    // Built with an explicit length, because a literal would end at its first NUL byte.
    QTest::newRow("NUL bytes") << field(7, QByteArray(20, '\0')) << 0u;
    QTest::newRow("ideographic spaces") << field(7, "\x81\x40\x81\x40  ") << 0u;
    // The byte 40 is blank only as the second half of 81 40. After another first byte it belongs
    // to a character, so a test of single bytes would take this form for empty.
    QTest::newRow("a kanji whose second byte is 40") << field(7, "\x88\x40") << 1u;
    QTest::newRow("a kanji at the field's end") << field(7, QByteArray(19, ' ') + "\x88") << 1u;
}

void TestPracticeSession::filledGroupsFromTheFileBytes()
{
    QFETCH(QByteArray, record);
    QFETCH(quint32, groups);
    // filledGroups() is given a bare pointer and no length, so the bytes behind it must be a whole
    // record, as field() makes them.
    QCOMPARE(PracticeCards::filledGroups(record.constData()), groups);
}

QTEST_GUILESS_MAIN(TestPracticeSession)
#include "tst_practicesession.moc"
