// SPDX-License-Identifier: GPL-2.0-or-later
#include "sittingplanner.h"

#include <QTest>

// The order of a sitting's questions. Groups are written "record:group", p for the principal parts; in the
// answers, "x" misses the question and "." gets it all right; the order asked marks a repeat with "*".

namespace {

// Turns "4:0 9:p" into record 4 with group 0 and record 9 with PrincipalParts. An empty text gives
// an empty list, which the rows without reviews or new groups need, and the order of the text is
// kept because the planner's result depends on it.
QList<PracticeGroup> groups(const QString& text)
{
    QList<PracticeGroup> result;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // An item must have its colon: parts[1] is read without a check.
        const QStringList parts = item.split(QLatin1Char(':'));
        const int group = parts[1] == QLatin1String("p") ? PracticeGroup::PrincipalParts : parts[1].toInt();
        result << PracticeGroup{parts[0].toInt(), group};
    }
    return result;
}

// The inverse of groups() for one group, so that the order asked can be compared as text with the
// table.
QString name(const PracticeGroup& g)
{
    return QStringLiteral("%1:%2").arg(g.record).arg(
        g.group == PracticeGroup::PrincipalParts ? QStringLiteral("p") : QString::number(g.group));
}

} // namespace

// order() plays whole sittings from the table of order_data() and compares the sequence;
// countsWhatIsLeft() follows the counters through one short sitting.
class TestSittingPlanner : public QObject {
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void countsWhatIsLeft();
};

void TestSittingPlanner::order_data()
{
    QTest::addColumn<QString>("reviews");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("asked");

    QTest::newRow("reviews in their order when the tenses differ") << "4:0 2:1 9:p"
                                                                   << ""
                                                                   << ""
                                                                   << "4:0 2:1 9:p";
    // After 1:0 the next in line, 2:0, has the same tense, so 3:1 goes ahead of it. Then 2:0 is
    // again the first waiting and fits; 4:0 would repeat its tense, so 5:2 passes it.
    QTest::newRow("another tense comes between two of one") << "1:0 2:0 3:1 4:0 5:2"
                                                            << ""
                                                            << ""
                                                            << "1:0 3:1 2:0 5:2 4:0";
    QTest::newRow("one tense alone may follow itself") << "1:3 2:3 3:3"
                                                       << ""
                                                       << ""
                                                       << "1:3 2:3 3:3";
    QTest::newRow("the principal parts count as a tense of their own") << "1:p 2:p 2:0"
                                                                       << ""
                                                                       << ""
                                                                       << "1:p 2:0 2:p";
    QTest::newRow("due reviews before new groups") << "7:2"
                                                   << "1:p 1:0 1:1"
                                                   << ""
                                                   << "7:2 1:p 1:0 1:1";
    // Once 1:0 is asked, 2:0 is the only review left. It follows in the same tense, because the
    // reviews are used up before a new group is asked.
    QTest::newRow("a new group is not brought forward to break a tense") << "1:0 2:0"
                                                                         << "3:1"
                                                                         << ""
                                                                         << "1:0 2:0 3:1";
    QTest::newRow("new groups interleave among themselves") << ""
                                                            << "1:0 2:0 2:1"
                                                            << ""
                                                            << "1:0 2:1 2:0";
    // The miss at the first question puts 1:0 behind 2:1, 3:2 and 4:3, yet still ahead of 5:4.
    QTest::newRow("a missed group comes back after three others") << "1:0 2:1 3:2 4:3 5:4"
                                                                  << ""
                                                                  << "x...."
                                                                  << "1:0 2:1 3:2 4:3 1:0* 5:4";
    // With nothing else to ask, the repeat does not wait for three others.
    QTest::newRow("a missed group comes back until it is all right") << "1:0"
                                                                     << ""
                                                                     << "xx."
                                                                     << "1:0 1:0* 1:0*";
    // The two others are both asked first; then 1:0* follows 2:0 in the same tense, since nothing
    // else remains.
    QTest::newRow("a repeat waits for another tense too") << "1:0 2:0 3:1"
                                                          << ""
                                                          << "x..."
                                                          << "1:0 3:1 2:0 1:0*";
    QTest::newRow("a group missed among new ones comes back among them") << ""
                                                                         << "1:p 1:0 1:1 1:2 1:3"
                                                                         << ".x...."
                                                                         << "1:p 1:0 1:1 1:2 1:3 1:0*";
    // The second "x" is the fifth answer, which is the repeat itself. The space at the end of the
    // expected order is taken off by trimmed() in order().
    QTest::newRow("a missed repeat comes back again") << "1:0 2:1 3:2 4:3"
                                                      << ""
                                                      << "x...x.."
                                                      << "1:0 2:1 3:2 4:3 1:0* 1:0* ";
}

void TestSittingPlanner::order()
{
    QFETCH(QString, reviews);
    QFETCH(QString, fresh);
    QFETCH(QString, answers);
    QFETCH(QString, asked);

    SittingPlanner planner(groups(reviews), groups(fresh));
    QStringList order;
    for (int i = 0; !planner.isFinished(); ++i) {
        // A planner that kept bringing a group back would loop for ever; the limit turns that into
        // a failure.
        QVERIFY2(i < 40, "the sitting does not end");
        // The question is noted before answer() is called, because answer() moves the planner on
        // to the next one.
        order << name(planner.current()) + (planner.isRepeat() ? QStringLiteral("*") : QString());
        // Answers past the end of the text count as right, so an empty text is a sitting without a
        // miss.
        planner.answer(i >= answers.size() || answers[i] != QLatin1Char('x'));
    }
    QCOMPARE(order.join(QLatin1Char(' ')), asked.trimmed());
}

void TestSittingPlanner::countsWhatIsLeft()
{
    SittingPlanner planner(groups("1:0 2:1"), groups("3:p"));
    QCOMPARE(planner.reviewsLeft(), 2);
    QCOMPARE(planner.newLeft(), 1);
    QVERIFY(!planner.isNew());
    planner.answer(false);
    // A miss moves the question from the reviews to the repeats: 2 reviews and 1 new become 1
    // review, 1 new and 1 repeat, and the sum stays 3.
    QCOMPARE(planner.reviewsLeft(), 1);
    QCOMPARE(planner.repeatsLeft(), 1);
    planner.answer(true);
    // The repeat waits behind the new group, the only other question left.
    QVERIFY(planner.isNew());
    planner.answer(true);
    QVERIFY(planner.isRepeat());
    planner.answer(true);
    QVERIFY(planner.isFinished());
    // The counters must run out together with the sitting, whichever of the three a question was
    // counted in.
    QCOMPARE(planner.reviewsLeft() + planner.newLeft() + planner.repeatsLeft(), 0);
}

QTEST_GUILESS_MAIN(TestSittingPlanner)
#include "tst_sittingplanner.moc"
