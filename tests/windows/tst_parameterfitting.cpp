// SPDX-License-Identifier: GPL-2.0-or-later
#include "programfixture.h"

#include "fsrsoptimizer.h"
#include "mainwindow.h"
#include "parameterfitting.h"
#include "practice.h"
#include "practicestatswindow.h"

#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

// 練習の記録's commands that fit the memory's parameters, on a practice record whose log holds the simulated weak
// learner's answers (or too few of them).
namespace {

// A practice record whose log holds the weak learner's first rows, as answers of the record's drill: an item per
// log item, each on a verb of its own.
bool writeLog(const QString& path, int rows, std::vector<FsrsOptimizer::Sequence>* sequences)
{
    {
        // The log is filled through a second connection, so this block ends first and destroys the
        // store. Nothing below creates the file or its answer_log table; the insert relies on the
        // store having done so.
        PracticeStore made;
        if (!made.open(path, 0600))
            return false;
    }
    QFile file(QStringLiteral(REVIEW_LOG));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Keyed by item number, so the sequences come out in ascending item order even where the log
    // interleaves its items.
    std::map<int, FsrsOptimizer::Sequence> items;
    bool done = true;
    {
        // The connection and its query live in a block of their own, because
        // QSqlDatabase::removeDatabase wants no object still using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("log"));
        db.setDatabaseName(path);
        done = db.open() && db.transaction();
        QSqlQuery insert(db);
        // The placeholders are day, verb and grade, bound as 0, 1 and 2 below; all the other
        // columns are the same for every answer.
        done = done && insert.prepare(QStringLiteral(
                           "INSERT INTO answer_log (time, day, verb, drill, item, typed, expected, grade, milliseconds,"
                           " scheduled) VALUES (0, ?, ?, 0, 5, NULL, 'parlo', ?, 3000, 1)"));
        // Lines starting with # do not raise n, so rows counts answers alone. A failing insert
        // ends the loop too, and then the commit is skipped.
        for (int n = 0; done && n < rows && !file.atEnd();) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList cells = line.split(QLatin1Char('\t'));
            const int item = cells.value(0).toInt();
            // The cells are item, day and grade: a line of 7, 3 and 2 gives day 2460003 with grade
            // 2, stored under verb 8. A missing cell reads as 0.
            const FsrsOptimizer::Review review{2460000 + cells.value(1).toInt(), cells.value(2).toInt()};
            // The same review goes to memory and to the table, so a test can work out the expected
            // result without reading the record back.
            items[item].push_back(review);
            insert.bindValue(0, review.day);
            insert.bindValue(1, item + 1);
            insert.bindValue(2, review.grade);
            done = insert.exec();
            ++n;
        }
        done = done && db.commit();
        if (!done)
            qWarning("%s", qPrintable(insert.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("log"));
    sequences->clear();
    for (const auto& [item, sequence] : items)
        sequences->push_back(sequence);
    return done;
}

QPushButton* button(const PracticeStatsWindow& window, const char* name)
{
    return window.findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

// Both tests write the log before the program starts, press the window's buttons, and compare what
// is shown and stored with FsrsOptimizer run directly on the same sequences.
class TestParameterFitting : public QObject {
    Q_OBJECT

private slots:
    void tooFewReviews();
    void adoptsAndRestores_data();
    void adoptsAndRestores();
};

void TestParameterFitting::tooFewReviews()
{
    Program p;
    std::vector<FsrsOptimizer::Sequence> sequences;
    QVERIFY(writeLog(p.path(PracticeStore::FileName), 600, &sequences));
    QVERIFY(p.start(threeVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVS"));
    PracticeStatsWindow* window = p.frame->practiceRecordWindow();
    QVERIFY(window && window->isVisible());
    QPushButton* optimise = button(*window, "cmdOptimiseParameters");
    QVERIFY(optimise && optimise->isVisible());
    QCOMPARE(optimise->text(), QStringLiteral("記憶のパラメータを最適化(&O)..."));
    optimise->click();
    // The number in the message is the optimiser's own count of reviews, not the 600 rows written.
    // The check below makes sure that the count is neither zero nor enough to fit on.
    const int reviews = FsrsOptimizer::evaluate(FsrsModel::Defaults, sequences).reviews;
    QVERIFY(reviews > 0 && reviews < FsrsOptimizer::EnoughReviews);
    QCOMPARE(p.boxes.shown,
             QStringList{QStringLiteral(
                             "まだ復習が足りません（%1 回）。記憶のパラメータの最適化には約 1000 回の復習が要ります。")
                             .arg(reviews)});
    QVERIFY(!p.frame->practice().store().hasOwnParameters());
}

void TestParameterFitting::adoptsAndRestores_data()
{
    QTest::addColumn<bool>("adopt");
    QTest::newRow("adopted") << true;
    QTest::newRow("declined") << false;
}

void TestParameterFitting::adoptsAndRestores()
{
    QFETCH(bool, adopt);
    Program p;
    std::vector<FsrsOptimizer::Sequence> sequences;
    // 1 << 30 is 1073741824 rows, far more than the log is meant to hold, so the end of the file
    // stops the reading.
    QVERIFY(writeLog(p.path(PracticeStore::FileName), 1 << 30, &sequences));
    QVERIFY(p.start(threeVerbs()));
    trigger(*p.frame, QStringLiteral("mnuVS"));
    PracticeStatsWindow* window = p.frame->practiceRecordWindow();
    QVERIFY(window && window->isVisible());
    // The fit is repeated here from the default parameters. It has to propose new ones, or there
    // would be no question to answer below.
    const std::optional<FsrsOptimizer::Proposal> expected = FsrsOptimizer::propose(sequences, FsrsModel::Defaults);
    QVERIFY(expected && expected->parameters);

    // The answer is queued before the click, since click() runs the command before it returns.
    p.boxes.answers = {adopt};
    button(*window, "cmdOptimiseParameters")->click();
    // improvement() is a fraction: 0.034 would be shown as 3.4.
    QCOMPARE(p.boxes.shown,
             QStringList{QStringLiteral("予測の誤差が %1 % 減ります。新しい記憶のパラメータを使いますか？")
                             .arg(expected->improvement() * 100, 0, 'f', 1)});
    PracticeStore& store = p.frame->practice().store();
    QCOMPARE(store.hasOwnParameters(), adopt);
    QCOMPARE(store.parameters(), adopt ? *expected->parameters : FsrsModel::Defaults);

    // Emptied so that the next comparison sees only the box of the second command.
    p.boxes.shown.clear();
    p.boxes.answers = {true};
    QPushButton* defaults = button(*window, "cmdDefaultParameters");
    QVERIFY(defaults && defaults->isVisible());
    defaults->click();
    // After adoption the command asks first, and the queued answer confirms it; after a refusal it
    // only says that the defaults are in use. Both rows end with the defaults.
    QCOMPARE(p.boxes.shown, QStringList{adopt ? QStringLiteral("記憶のパラメータを既定に戻しますか？")
                                              : QStringLiteral("記憶のパラメータは既定のままです。")});
    QVERIFY(!store.hasOwnParameters());
    QCOMPARE(store.parameters(), FsrsModel::Defaults);
}

QTEST_MAIN(TestParameterFitting)
#include "tst_parameterfitting.moc"
