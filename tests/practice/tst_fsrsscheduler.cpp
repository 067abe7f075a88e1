// SPDX-License-Identifier: GPL-2.0-or-later
#include "fsrsscheduler.h"

#include <QFile>
#include <QMap>
#include <QTest>

#include <cmath>

// The scheduler replays the review histories of a table that ts-fsrs 5.4.2 computed (scripts/make-fsrs-table):
// after every answer the stability and difficulty agree to a millionth (ts-fsrs keeps eight decimals after each
// step, this scheduler all of a double's) and the interval in days is the same.

namespace {

// One answer of a history: the grade and the elapsed days are fed to the scheduler, the other
// three are what it should give back after that answer.
struct Step {
    FsrsScheduler::Grade grade;
    int elapsedDays;
    double stability;
    double difficulty;
    int intervalDays;
};

// The retention and the longest interval stand on every row of the table and are written again
// with each, so the last row of a history decides them.
struct History {
    double retention = 0;
    int maximumInterval = 0;
    QList<Step> steps;
};

// The error is written only on failure, so the caller passes an empty string and tests it
// afterwards. Any failure returns an empty map, never the histories read so far.
QMap<QString, History> readTable(QString* error)
{
    QFile file(QStringLiteral(FSRS_TABLE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return {};
    }
    const QMap<QString, FsrsScheduler::Grade> grades{{QStringLiteral("Again"), FsrsScheduler::Grade::Again},
                                                     {QStringLiteral("Hard"), FsrsScheduler::Grade::Hard},
                                                     {QStringLiteral("Good"), FsrsScheduler::Grade::Good},
                                                     {QStringLiteral("Easy"), FsrsScheduler::Grade::Easy}};
    QMap<QString, History> histories;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        // The cells are retention, longest interval, history, grade, elapsed days, stability,
        // difficulty and interval. The count is tested before cells[3] is touched, and the grade
        // has to be known because looking up a missing key below would quietly give a default
        // grade. The numbers are not checked: an unreadable one becomes 0.
        if (cells.size() != 8 || !grades.contains(cells[3])) {
            *error = QStringLiteral("unreadable row: ") + line;
            return {};
        }
        // The first row of a history creates its entry and later ones append to it, so rows of
        // different histories may be mixed but those of one must be in answering order.
        History& history = histories[cells[2]];
        history.retention = cells[0].toDouble();
        history.maximumInterval = cells[1].toInt();
        history.steps << Step{grades[cells[3]], cells[4].toInt(), cells[5].toDouble(), cells[6].toDouble(),
                              cells[7].toInt()};
    }
    return histories;
}

} // namespace

// Needed for the history column, and placed outside the unnamed namespace because the macro works
// only at global scope.
Q_DECLARE_METATYPE(History)

class TestFsrsScheduler : public QObject {
    Q_OBJECT

private slots:
    void agreesWithTsFsrs_data();
    void agreesWithTsFsrs();
    void recallIsNinetyPercentAfterTheStability_data();
    void recallIsNinetyPercentAfterTheStability();
};

void TestFsrsScheduler::agreesWithTsFsrs_data()
{
    QTest::addColumn<History>("history");
    QString error;
    const QMap<QString, History> histories = readTable(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The table's own histories, 120 of them, with every grade (Easy in 37), early, late and same-day answers, and
    // the longest interval at its default and at a year.
    QVERIFY(histories.size() >= 115);
    for (auto it = histories.cbegin(); it != histories.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.value();
}

void TestFsrsScheduler::agreesWithTsFsrs()
{
    QFETCH(History, history);
    const FsrsScheduler scheduler(history.retention, history.maximumInterval);
    // Empty before the first answer, which is how the scheduler is told that there is no memory
    // yet.
    std::optional<FsrsScheduler::Memory> memory;
    for (int i = 0; i < history.steps.size(); ++i) {
        const Step& step = history.steps[i];
        const FsrsScheduler::Review review = scheduler.review(memory, step.elapsedDays, step.grade);
        const QByteArray where = "answer " + QByteArray::number(i + 1);
        // The tolerance grows with the stability: 250 days may differ by 0.00025, while below one
        // day the bound stays at 0.000001. Difficulty keeps to a narrow range, so a fixed bound
        // does for it.
        QVERIFY2(std::abs(review.memory.stability - step.stability) <= 1e-6 * std::max(1.0, step.stability),
                 where + ": stability " + QByteArray::number(review.memory.stability, 'g', 12) + ", ts-fsrs " +
                     QByteArray::number(step.stability, 'g', 12));
        QVERIFY2(std::abs(review.memory.difficulty - step.difficulty) <= 1e-6,
                 where + ": difficulty " + QByteArray::number(review.memory.difficulty, 'g', 12) + ", ts-fsrs " +
                     QByteArray::number(step.difficulty, 'g', 12));
        QVERIFY2(review.intervalDays == step.intervalDays, where + ": interval " +
                                                               QByteArray::number(review.intervalDays) + ", ts-fsrs " +
                                                               QByteArray::number(step.intervalDays));
        // The scheduler's own result is carried on, not the table's, so that small differences can
        // add up over a history and still have to stay within the bounds.
        memory = review.memory;
    }
}

void TestFsrsScheduler::recallIsNinetyPercentAfterTheStability_data()
{
    QTest::addColumn<double>("stability");
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("recall");

    // With no time passed the recall is exactly 1, whatever the stability.
    QTest::newRow("just answered") << 5.0 << 0.0 << 1.0;
    QTest::newRow("after the stability") << 5.0 << 5.0 << 0.9;
    QTest::newRow("after a long stability") << 800.0 << 800.0 << 0.9;
    // The curve falls fast at first and then flattens: half the stability already costs about 0.06
    // of the 0.1 lost by its end, yet ten times the stability still leaves 0.69.
    QTest::newRow("halfway is better") << 10.0 << 5.0 << 0.9403;
    QTest::newRow("ten times as long") << 10.0 << 100.0 << 0.6928;
}

void TestFsrsScheduler::recallIsNinetyPercentAfterTheStability()
{
    QFETCH(double, stability);
    QFETCH(double, days);
    QFETCH(double, recall);
    const FsrsScheduler scheduler;
    // Rounded to four decimals to match the column: anything from 0.94025 up to 0.94035 becomes
    // 9403 and then 0.9403. The difficulty of 5 is the same for every row, so only stability and
    // days tell them apart.
    QCOMPARE(std::round(scheduler.retrievability({stability, 5}, days) * 1e4) / 1e4, recall);
}

QTEST_GUILESS_MAIN(TestFsrsScheduler)
#include "tst_fsrsscheduler.moc"
