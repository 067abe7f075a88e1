// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicecards.h"
#include "practicefixture.h"
#include "practicesession.h"
#include "practicestore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace PracticeFixture;

// What the fitting reads from the practice record and what it leaves there: the review sequences of the log and
// the adopted parameters.
class TestFittedParameters : public QObject {
    Q_OBJECT

private slots:
    void adoptedParametersAreKept();
    void unusableParametersAreTheDefaults_data();
    void unusableParametersAreTheDefaults();
    void logGivesEachFormItsSequence();
    void sittingSchedulesWithTheAdoptedParameters_data();
    void sittingSchedulesWithTheAdoptedParameters();
};

// Two stores open the same file one after the other. What the second reads must therefore have
// come through the file, not from the memory of the first.
void TestFittedParameters::adoptedParametersAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    FsrsModel::Parameters fitted = FsrsModel::Defaults;
    // Nine significant digits show up any rounding on the way to the file: kept to six, the value
    // would come back as 0.0987654 and the comparison would fail.
    fitted[0] = 0.0987654321;
    fitted[20] = 0.3;
    {
        // The inner scope ends the first store before the second opens the file.
        PracticeStore store;
        QVERIFY(store.open(path, 0600));
        QCOMPARE(store.parameters(), FsrsModel::Defaults);
        QVERIFY(!store.hasOwnParameters());
        QVERIFY(store.setParameters(fitted));
    }
    PracticeStore store;
    QVERIFY(store.open(path, 0600));
    QVERIFY(store.hasOwnParameters());
    QCOMPARE(store.parameters(), fitted);
    // Passing nullopt withdraws the adopted set: the store again says it has none of its own and
    // answers with the defaults.
    QVERIFY(store.setParameters(std::nullopt));
    QVERIFY(!store.hasOwnParameters());
    QCOMPARE(store.parameters(), FsrsModel::Defaults);
}

// Each row spoils the stored text in one way: three numbers where 21 are needed, 21 entries with
// an x in second place, and 21 numbers whose last, 0.95, is out of range. The first test stores
// 0.3 in that last place and gets it back.
void TestFittedParameters::unusableParametersAreTheDefaults_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("too few") << QStringLiteral("0.2 1.3 2.3");
    QTest::newRow("not a number") << QStringLiteral("0.212 x 2.3065 8.2956 6.4133 0.8334 3.0194 0.001 1.8722 0.1666 "
                                                    "0.796 1.4835 0.0614 0.2629 1.6483 0.6014 1.8729 0.5425 0.0912 "
                                                    "0.0658 0.1542");
    QTest::newRow("decay out of bounds") << QStringLiteral("0.212 1.2931 2.3065 8.2956 6.4133 0.8334 3.0194 0.001 "
                                                           "1.8722 0.1666 0.796 1.4835 0.0614 0.2629 1.6483 0.6014 "
                                                           "1.8729 0.5425 0.0912 0.0658 0.95");
}

void TestFittedParameters::unusableParametersAreTheDefaults()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    {
        // Opened once so that the setting table exists, then closed again before the row is
        // written from outside the store.
        PracticeStore store;
        QVERIFY(store.open(path, 0600));
    }
    // The text goes straight into the table, past setParameters(), so it is the reading side that
    // has to refuse it.
    rows(path, QStringLiteral("INSERT OR REPLACE INTO setting VALUES ('parameters', '%1')").arg(value));
    PracticeStore store;
    // Bad parameters must not keep the store from opening; they only count as not adopted.
    QVERIFY(store.open(path, 0600));
    QVERIFY(!store.hasOwnParameters());
    QCOMPARE(store.parameters(), FsrsModel::Defaults);
}

// Records answers for two verbs and reads the log back as sequences. A sequence breaks off where
// the card's form changes, and an answer without states is left out.
void TestFittedParameters::logGivesEachFormItsSequence()
{
    QTemporaryDir dir;
    PracticeStore store;
    QVERIFY(store.open(dir.filePath(PracticeStore::FileName), 0600));
    const Fields parlare = card({{0, QStringLiteral("parlare")}, {1, QStringLiteral("parlato")}});
    const PracticeGroup parts{1, PracticeGroup::PrincipalParts};
    QVERIFY(store.record(firstAnswer(parts, parlare, Today, 2)));
    // Asked again in the sitting: not a scheduling answer.
    PracticeStore::GroupAnswer repeat = firstAnswer(parts, parlare, Today, 2, FsrsScheduler::Grade::Again);
    // An answer without states still goes into the log, but its Again must not turn up as a 0:1
    // step in the expected sequences.
    repeat.states.clear();
    QVERIFY(store.record(repeat));
    QVERIFY(store.record(firstAnswer(parts, parlare, Today + 2, 5, FsrsScheduler::Grade::Hard)));
    // The card's form changed: its memory starts again.
    const Fields edited = card({{0, QStringLiteral("parlare")}, {1, QStringLiteral("parlatto")}});
    QVERIFY(store.record(firstAnswer(parts, edited, Today + 7, 1, FsrsScheduler::Grade::Again)));
    // Another verb.
    const Fields andare = card({{0, QStringLiteral("andare")}, {1, QStringLiteral("andato")}});
    QVERIFY(store.record(firstAnswer({2, PracticeGroup::PrincipalParts}, andare, Today + 1, 3)));

    std::vector<FsrsOptimizer::Sequence> sequences;
    QVERIFY(store.reviewSequences(&sequences));
    // Writes a sequence as day:grade steps with days counted from Today, so the Hard answer two
    // days later reads 2:2.
    const auto text = [](const FsrsOptimizer::Sequence& s) {
        QStringList steps;
        for (const FsrsOptimizer::Review& r : s)
            steps << QStringLiteral("%1:%2").arg(r.day - Today).arg(r.grade);
        return steps.join(QLatin1Char(' '));
    };
    QStringList found;
    for (const FsrsOptimizer::Sequence& s : sequences)
        found << text(s);
    // The edit on day 7 opens a second sequence for parlare instead of adding 7:1 to the first. It
    // stands before andare's 1:3 although its day is later, so the sequences are not in order of
    // day.
    QCOMPARE(found, (QStringList{QStringLiteral("0:3 2:2"), QStringLiteral("7:1"), QStringLiteral("1:3")}));
}

void TestFittedParameters::sittingSchedulesWithTheAdoptedParameters_data()
{
    QTest::addColumn<bool>("adopted");
    QTest::addColumn<double>("rightStability");
    QTest::addColumn<int>("rightInterval");
    QTest::addColumn<double>("missedStability");
    QTest::newRow("defaults") << false << 2.3065 << 3 << 0.212;
    QTest::newRow("adopted") << true << 5.5 << 6 << 0.5;
}

void TestFittedParameters::sittingSchedulesWithTheAdoptedParameters()
{
    QFETCH(bool, adopted);
    QFETCH(double, rightStability);
    QFETCH(int, rightInterval);
    QFETCH(double, missedStability);
    QTemporaryDir dir;
    PracticeStore store;
    QVERIFY(store.open(dir.filePath(PracticeStore::FileName), 0600));
    FsrsModel::Parameters fitted = FsrsModel::Defaults;
    fitted[0] = 0.5;
    fitted[2] = 5.5;
    // The parameters are stored before the session is built on the store, so its first answers are
    // already scheduled with them.
    if (adopted)
        QVERIFY(store.setParameters(fitted));
    Cards cards;
    cards.records = {numberedCard(1)};
    PracticeSession session(store, cards);
    QVERIFY(session.start(Today, {1, 1u}));
    PracticeSession::Question q;
    QVERIFY(session.question(&q));
    QStringList typed;
    // The typed texts follow the order of q.items, so each answer stands at the place of its item.
    // The padding of the card's fields is trimmed off.
    for (const int item : q.items)
        typed << cards.records[0][size_t(item)].trimmed();
    // One deliberate miss beside right answers lets a single sitting check both starting
    // stabilities.
    typed[1] = QStringLiteral("sbagliato");
    QList<FormJudge::Judgement> judgements;
    QVERIFY(session.answer(typed, 10, 1000, {}, &judgements));
    QList<PracticeStore::FormState> states;
    QVERIFY(store.states(q.group, &states));
    QCOMPARE(states.size(), 6);
    // The states come back in the order of the question: place 0 was answered right and place 1
    // was the miss.
    QCOMPARE(states[0].memory.stability, rightStability);
    QCOMPARE(states[0].dueDay - Today, rightInterval);
    QCOMPARE(states[1].memory.stability, missedStability);
}

QTEST_GUILESS_MAIN(TestFittedParameters)
#include "tst_fittedparameters.moc"
