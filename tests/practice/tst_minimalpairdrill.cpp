// SPDX-License-Identifier: GPL-2.0-or-later
#include "minimalpairdrill.h"
#include "minimalpairplan.h"
#include "practicefixture.h"
#include "practicesession.h"
#include "practicetexts.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// この取り違えを練習: the pair's places asked one at a time across the verbs that tell them apart, in random order,
// judged and scheduled under the drill's own number.

using namespace PracticeFixture;

namespace {

using G = FsrsScheduler::Grade;
using Tense = VerbRecord::Tense;

// Persons are counted from 1 here and from 0 in formField, so noi is 4 and is passed on as 3.
int form(Tense tense, int person)
{
    return VerbRecord::formField(tense, person - 1);
}

const int FutureNoi = form(Tense::IndicativeFuture, 4);
const int ConditionalNoi = form(Tense::ConditionalPresent, 4);

Fields pairCard(const QString& infinitive, const QString& future, const QString& conditional)
{
    return card({{0, infinitive}, {FutureNoi, future}, {ConditionalNoi, conditional}});
}

// A question as it was put. The record counts from 1, so its card is records[record - 1].
struct Asked {
    int record = 0;
    int item = 0;
};

} // namespace

// Most tests run whole sittings through sit and then look at the questions it returns or at the
// store. QTest calls init and cleanup around every test function and every data row, so each
// starts with an empty store and the same six cards.
class TestMinimalPairDrill : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void asked_data();
    void asked();
    void sittingAlternatesThePlacesOfTheVerbsThatTellThemApart_data();
    void sittingAlternatesThePlacesOfTheVerbsThatTellThemApart();
    void orderIsRandom();
    void answersKeepTheirOwnMemory();
    void answeredPlacesComeBackWhenDue();
    void sittingIsShort();

private:
    // Runs a sitting of the pair, typing each form as the card holds it but where wrong says otherwise; the
    // questions in their order.
    QList<Asked> sit(int today, quint32 seed, const QMap<int, QString>& wrong = {});

    // The folder is declared before the store so that it is destroyed after it: the store's file
    // lies inside.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PracticeStore> m_store;
    Cards m_cards;
    // Shared by the plan and the session of a sitting, and by the plans the tests make themselves,
    // so that all of them work on the same two places.
    const MinimalPairDrill m_drill{FutureNoi, ConditionalNoi};
};

void TestMinimalPairDrill::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<PracticeStore>();
    QVERIFY(m_store->open(m_dir->filePath(PracticeStore::FileName), 0600));
    // A card's record number is its position plus one: parlare 1, cantare 2, finto 3, vedere 4,
    // andare 5, credere 6. The tests below use these numbers, so a new card belongs at the end,
    // and one that tells the places apart also changes the expected counts.
    m_cards.records = {
        pairCard(QStringLiteral("parlare"), QStringLiteral("parleremo"), QStringLiteral("parleremmo")),
        pairCard(QStringLiteral("cantare"), QStringLiteral("canteremo"), QStringLiteral("canteremmo")),
        // The same form at both places, as answers are compared: nothing to tell apart.
        pairCard(QStringLiteral("finto"), QStringLiteral("faremo"), QStringLiteral("faremo")),
        pairCard(QStringLiteral("vedere"), QStringLiteral("Vedremo"), QStringLiteral(" vedremo")),
        // One of the places empty.
        pairCard(QStringLiteral("andare"), QStringLiteral("andremo"), QString()),
        pairCard(QStringLiteral("credere"), QStringLiteral("crederemo"), QStringLiteral("crederemmo")),
    };
}

// The store goes first, while the folder with its file still exists. orderIsRandom calls this
// itself between sittings.
void TestMinimalPairDrill::cleanup()
{
    m_store.reset();
    m_dir.reset();
}

void TestMinimalPairDrill::asked_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QStringList>("forms");
    QTest::addColumn<int>("group");
    QTest::addColumn<QList<int>>("items");
    const int present1 = form(Tense::IndicativePresent, 1);
    const int past3 = form(Tense::RemotePast, 3);
    const int present2 = form(Tense::IndicativePresent, 2);
    const int present3 = form(Tense::IndicativePresent, 3);
    const int future = int(Tense::IndicativeFuture);
    const int conditional = int(Tense::ConditionalPresent);
    QTest::newRow("the future's place in its group")
        << FutureNoi << ConditionalNoi << QStringList{"parleremo", "parleremmo"} << future << QList<int>{FutureNoi};
    QTest::newRow("the conditional's place in its group")
        << FutureNoi << ConditionalNoi << QStringList{"parleremo", "parleremmo"} << conditional
        << QList<int>{ConditionalNoi};
    // Group 0 is the indicative present, where neither place lies. The card still tells the places
    // apart, and the check in asked relies on this being the group of such a row.
    QTest::newRow("a group of neither place")
        << FutureNoi << ConditionalNoi << QStringList{"parleremo", "parleremmo"} << 0 << QList<int>{};
    QTest::newRow("the same form at both places")
        << FutureNoi << ConditionalNoi << QStringList{"faremo", "faremo"} << future << QList<int>{};
    QTest::newRow("forms apart only in case and spaces")
        << FutureNoi << ConditionalNoi << QStringList{"Faremo", "  faremo "} << future << QList<int>{};
    QTest::newRow("one place empty") << FutureNoi << ConditionalNoi << QStringList{"parleremo", ""} << future
                                     << QList<int>{};
    // Case and outer spaces are ignored when forms are compared, but an accent counts: parlo and
    // parlò are two forms, so the place is asked.
    QTest::newRow("apart only by the accent")
        << present1 << past3 << QStringList{"parlo", "parlò"} << int(Tense::RemotePast) << QList<int>{past3};
    // When both places lie in one group, that group asks both; the pair need not span two tenses.
    QTest::newRow("both places in one group")
        << present2 << present3 << QStringList{"dormi", "dorme"} << 0 << QList<int>{present2, present3};
}

void TestMinimalPairDrill::asked()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QStringList, forms);
    QFETCH(int, group);
    QFETCH(QList<int>, items);
    const MinimalPairDrill drill(first, second);
    const Fields fields = card({{0, QStringLiteral("verbo")}, {first, forms[0]}, {second, forms[1]}});
    QCOMPARE(drill.asked(fields, group), items);
    // Only a group of neither place asks nothing of a card that tells them apart.
    QCOMPARE(drill.contrasts(fields), !items.isEmpty() || group == 0);
    QCOMPARE(drill.id(), Drills::MinimalPair);
    QVERIFY(drill.id() != Drills::TypedRecall && drill.id() != Drills::Dictation);
}

// Plans the day, starts a session on the planned groups and answers until it is finished. A
// failure gives a warning and a list that is empty or cut short, not a failed check here, so
// callers have to compare the size of what they get.
QList<Asked> TestMinimalPairDrill::sit(int today, quint32 seed, const QMap<int, QString>& wrong)
{
    QList<Asked> asked;
    MinimalPairPlan plan(*m_store, m_cards, m_drill);
    QRandomGenerator random(seed);
    QList<PracticeGroup> reviews;
    QList<PracticeGroup> fresh;
    if (!plan.plan(today, random, &reviews, &fresh)) {
        qWarning("%s", qPrintable(plan.errorString()));
        return asked;
    }
    PracticeSession session(*m_store, m_cards, m_drill);
    session.start(today, reviews, fresh);
    while (!session.isFinished()) {
        PracticeSession::Question q;
        // The session is asked once more whether it is finished after question has run, so q is
        // read only while there is something to answer.
        if (!session.question(&q) || session.isFinished())
            break;
        // One place a question, with its tense and person, and nothing of the other on the screen.
        if (q.items.size() != 1 || q.asked != QList<bool>{true} || q.forms != QStringList{QString()}) {
            qWarning("question of %d items", int(q.items.size()));
            return {};
        }
        const int item = q.items[0];
        if (q.heading != PracticeTexts::heading(ItemCatalogue::groupOf(item)) || q.labels != QStringList{"noi"})
            qWarning("heading %s", qPrintable(q.heading));
        asked << Asked{q.group.record, item};
        const Fields& c = m_cards.records[q.group.record - 1];
        // Record and item in one number: parlare's conditional is 100 + ConditionalNoi and
        // cantare's future 200 + FutureNoi. Both places are numbered below 100, so the keys of two
        // verbs can't meet.
        const int key = q.group.record * 100 + item;
        // The wrong form is typed only at the first asking. A repeat is answered rightly;
        // otherwise a missed place would be missed again each time it came back.
        const QString typed = q.repeat ? ItemCatalogue::form(c, item) : wrong.value(key, ItemCatalogue::form(c, item));
        QList<FormJudge::Judgement> judgements;
        // The day is turned into milliseconds. The cast comes before the multiplication because 25
        // days of 86400000 already exceed a 32-bit int.
        if (!session.answer({typed}, 4, qint64(today - 2440588) * 86400000, {}, &judgements)) {
            qWarning("%s", qPrintable(session.errorString()));
            return {};
        }
    }
    return asked;
}

void TestMinimalPairDrill::sittingAlternatesThePlacesOfTheVerbsThatTellThemApart_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1u, 2u, 3u, 40u})
        QTest::addRow("seed %u", seed) << seed;
}

void TestMinimalPairDrill::sittingAlternatesThePlacesOfTheVerbsThatTellThemApart()
{
    QFETCH(quint32, seed);
    const QList<Asked> asked = sit(Today, seed);
    // parlare, cantare and credere, each at both places; never the verbs whose forms are one, or one missing.
    QCOMPARE(asked.size(), 6);
    // Gathers the places by verb, whatever the order they came in, so that the checks on which
    // places were asked hold for every seed.
    QMap<int, QList<int>> byVerb;
    for (const Asked& a : asked)
        byVerb[a.record] << a.item;
    QCOMPARE(byVerb.keys(), (QList<int>{1, 2, 6}));
    // Taken by reference to be sorted in place: which of a verb's places came first is random,
    // while the expected list has the lower field number, the future's, first.
    for (QList<int>& items : byVerb) {
        std::sort(items.begin(), items.end());
        QCOMPARE(items, (QList<int>{FutureNoi, ConditionalNoi}));
    }
    // Never the same place twice running while the other waits.
    for (int i = 1; i < asked.size(); ++i)
        QVERIFY2(asked[i].item != asked[i - 1].item, qPrintable(QString::number(i)));
}

void TestMinimalPairDrill::orderIsRandom()
{
    QSet<QString> orders;
    QSet<int> firstPlaces;
    for (quint32 seed = 1; seed <= 12; ++seed) {
        // Each seed needs an unused store. After one sitting nothing is left to ask that day, so a
        // second on the same store would return no questions.
        cleanup();
        init();
        const QList<Asked> asked = sit(Today, seed);
        QCOMPARE(asked.size(), 6);
        QStringList order;
        for (const Asked& a : asked)
            order << QStringLiteral("%1:%2").arg(a.record).arg(a.item);
        // The whole sitting as one string, such as record:item pairs joined by spaces, so that the
        // set counts different orders.
        orders << order.join(QLatin1Char(' '));
        firstPlaces << asked[0].item;
    }
    // Both places must have opened a sitting at least once. Strict alternation allows at most 2 ×
    // 6 × 6 = 72 orders of the six questions, of which the twelve seeds have to show at least
    // five.
    QCOMPARE(firstPlaces.size(), 2);
    QVERIFY(orders.size() > 4);
}

void TestMinimalPairDrill::answersKeepTheirOwnMemory()
{
    // parlare's future and conditional learned in the typed recall.
    const Fields& parlare = m_cards.records[0];
    const PracticeGroup future{1, int(Tense::IndicativeFuture)};
    const PracticeGroup conditional{1, int(Tense::ConditionalPresent)};
    QVERIFY(m_store->record(firstAnswer(future, parlare, Today - 5, 30)));
    QVERIFY(m_store->record(firstAnswer(conditional, parlare, Today - 5, 30)));
    // A snapshot of the typed recall's states and sequences before the sitting. Calls that name no
    // drill read the typed recall, which is what must be unchanged afterwards.
    QList<PracticeStore::FormState> typedBefore;
    QList<PracticeStore::FormState> more;
    QVERIFY(m_store->states(future, &typedBefore) && m_store->states(conditional, &more));
    typedBefore << more;
    std::vector<FsrsOptimizer::Sequence> typedSequences;
    QVERIFY(m_store->reviewSequences(&typedSequences));

    // parlare's conditional answered with its future's form: wrong, the other place told, asked again.
    const QList<Asked> asked = sit(Today, 7, {{100 + ConditionalNoi, QStringLiteral("parleremo")}});
    // Six places and one repeat: the missed conditional is counted twice, every other place once.
    QCOMPARE(asked.size(), 7);
    QCOMPARE(std::count_if(asked.cbegin(), asked.cend(),
                           [](const Asked& a) { return a.record == 1 && a.item == ConditionalNoi; }),
             2);

    QList<PracticeStore::FormState> typedAfter;
    // The states are read in the same order as before, future and then conditional, because the
    // lists are compared element by element.
    QVERIFY(m_store->states(future, &typedAfter) && m_store->states(conditional, &more));
    typedAfter << more;
    QCOMPARE(typedAfter, typedBefore);
    std::vector<FsrsOptimizer::Sequence> sequences;
    QVERIFY(m_store->reviewSequences(&sequences));
    // The sitting has added no sequence to the typed recall's, although it asked places that have
    // a history there.
    QCOMPARE(sequences.size(), typedSequences.size());

    // The pair's drill: one state for each place of each verb asked, the missed one due tomorrow.
    for (const int record : {1, 2, 6}) {
        for (const int item : {FutureNoi, ConditionalNoi}) {
            QList<PracticeStore::FormState> states;
            QVERIFY(m_store->states({record, ItemCatalogue::groupOf(item)}, &states, Drills::MinimalPair));
            QCOMPARE(states.size(), 1);
            QCOMPARE(states[0].item, item);
            // One review for the missed place too, although it was answered twice: the repeat
            // within the sitting is not counted as another review.
            QCOMPARE(states[0].reviews, 1);
            QCOMPARE(states[0].expected, ItemCatalogue::form(m_cards.records[record - 1], item));
            // The condition covers the whole of record and item: only parlare's conditional is due
            // after 1 day, the five places answered rightly after 3.
            QCOMPARE(states[0].dueDay - Today, record == 1 && item == ConditionalNoi ? 1 : 3);
        }
    }
    QVERIFY(m_store->reviewSequences(&sequences, Drills::MinimalPair));
    // One sequence for each place, not for each verb: three verbs times two places.
    QCOMPARE(sequences.size(), size_t(6));
    // The verbs that cannot tell the places apart have no memory in it.
    for (const int record : {3, 4, 5}) {
        QList<PracticeStore::FormState> states;
        QVERIFY(m_store->states({record, int(Tense::IndicativeFuture)}, &states, Drills::MinimalPair));
        QVERIFY(states.isEmpty());
    }
}

void TestMinimalPairDrill::answeredPlacesComeBackWhenDue()
{
    // cantare's future is answered with its conditional, so the sitting has seven questions and
    // leaves one place due earlier than the other five.
    QCOMPARE(sit(Today, 5, {{200 + FutureNoi, QStringLiteral("canteremmo")}}).size(), 7);
    MinimalPairPlan plan(*m_store, m_cards, m_drill);
    QRandomGenerator random(1);
    QList<PracticeGroup> reviews;
    QList<PracticeGroup> fresh;
    // Today nothing is left; tomorrow cantare's future, missed; in three days every place.
    QVERIFY(plan.plan(Today, random, &reviews, &fresh));
    QVERIFY(reviews.isEmpty() && fresh.isEmpty());
    QVERIFY(plan.plan(Today + 1, random, &reviews, &fresh));
    QCOMPARE(reviews, (QList<PracticeGroup>{{2, int(Tense::IndicativeFuture)}}));
    QVERIFY(fresh.isEmpty());
    int due = 0;
    // Due means on or before the day: the five places of the third day and cantare's future, due
    // since the first and still unanswered, make 6.
    QVERIFY(plan.dueCount(Today + 3, &due));
    QCOMPARE(due, 6);
    // The typed recall has nothing due of them.
    QVERIFY(m_store->dueCount(Today + 3, &due));
    QCOMPARE(due, 0);

    // A form changed on the card is a new place again.
    m_cards.records[5][size_t(ConditionalNoi)] = VerbRecord::fixedWidth(QStringLiteral("crederebbe"));
    QVERIFY(plan.plan(Today + 1, random, &reviews, &fresh));
    QCOMPARE(fresh, (QList<PracticeGroup>{{6, int(Tense::ConditionalPresent)}}));
}

void TestMinimalPairDrill::sittingIsShort()
{
    // The six cards are replaced by fifteen verbs that all tell the places apart, 30 new places in
    // all. The check on the size needs MostQuestions to be no more than that.
    m_cards.records.clear();
    for (int r = 1; r <= 15; ++r)
        m_cards.records << pairCard(QStringLiteral("v%1").arg(r), QStringLiteral("v%1emo").arg(r),
                                    QStringLiteral("v%1emmo").arg(r));
    MinimalPairPlan plan(*m_store, m_cards, m_drill);
    QRandomGenerator random(3);
    QList<PracticeGroup> reviews;
    QList<PracticeGroup> fresh;
    QVERIFY(plan.plan(Today, random, &reviews, &fresh));
    QVERIFY(reviews.isEmpty());
    QCOMPARE(fresh.size(), MinimalPairPlan::MostQuestions);
    // A verb's two places come together.
    QMap<int, int> places;
    for (const PracticeGroup& g : fresh)
        ++places[g.record];
    for (const int count : places)
        QCOMPARE(count, 2);
}

QTEST_GUILESS_MAIN(TestMinimalPairDrill)
#include "tst_minimalpairdrill.moc"
