// SPDX-License-Identifier: GPL-2.0-or-later
#include "fsrsoptimizer.h"
#include "fsrsscheduler.h"

#include <QFile>
#include <QMap>
#include <QTest>

#include <cmath>

// The optimiser against the reference, fsrs-rs (scripts/make-reference-fits): on simulated learners' logs, fitted on
// the earlier reviews, its log loss on the later ones is within 1 % of the reference parameters' (both measured as a
// plain mean by the model, which gives fsrs-rs's prediction for every history of reference-predictions.tsv).

namespace {

using Sequences = std::vector<FsrsOptimizer::Sequence>;

// A file that can't be opened gives an empty list and no message, so it is the row counts the
// callers check that turn a missing table into a failure. Each line is trimmed before it is split,
// which also drops tabs at its end: an empty last cell is then missing from the row, not present
// as an empty string.
QList<QStringList> readRows(const QString& name)
{
    QFile file(QStringLiteral(OPTIMIZER_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<QStringList> rows;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            rows << line.split(QLatin1Char('\t'));
    }
    return rows;
}

// Rows are gathered by the item number in the first column; the next two become the day and the
// answer, in the order the optimiser's sequences take. Within an item the rows keep the file's
// order, as nothing here sorts them by day, while QMap hands the items on by ascending number. A
// cell that is no number reads as 0.
Sequences readLog(const QString& name)
{
    QMap<int, FsrsOptimizer::Sequence> byItem;
    for (const QStringList& row : readRows(name))
        byItem[row.value(0).toInt()].push_back({row.value(1).toInt(), row.value(2).toInt()});
    return Sequences(byItem.begin(), byItem.end());
}

// One row of reference-fits.tsv: the parameters and the split day to evaluate them from, kept
// together because losses can be compared only over the same held-out reviews.
struct ReferenceFit {
    int splitDay = 0;
    FsrsModel::Parameters parameters{};
};

} // namespace

// QTest's data columns carry the struct as a metatype. The macro has to stand at global scope,
// after the whole definition, and so outside the unnamed namespace.
Q_DECLARE_METATYPE(ReferenceFit)

class TestFsrsOptimizer : public QObject {
    Q_OBJECT

private slots:
    void predictsAsTheReference_data();
    void predictsAsTheReference();
    void fitsAsWellAsTheReference_data();
    void fitsAsWellAsTheReference();
    void proposesOnlyWithEnoughReviews();
    void proposesTheFitOfTheWholeLog();
    void stopsWhenCancelled();
    void schedulerTakesTheParameters();
};

void TestFsrsOptimizer::predictsAsTheReference_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<double>("logLoss");
    const QList<QStringList> rows = readRows(QStringLiteral("reference-predictions.tsv"));
    QVERIFY(rows.size() >= 8);
    for (const QStringList& row : rows)
        QTest::newRow(qPrintable(row[0])) << row[0] << row.value(1).toDouble();
}

// Each step of a history is an answer, a colon and the days since the step before. "3:0,3:4,2:10"
// becomes {0, 3}, {4, 3}, {14, 2}, since the gaps are summed to absolute days. Evaluating from the
// last day, here 14, leaves one review to score, so the mean log loss is that of a single
// prediction.
void TestFsrsOptimizer::predictsAsTheReference()
{
    QFETCH(QString, history);
    QFETCH(double, logLoss);
    FsrsOptimizer::Sequence sequence;
    int day = 0;
    for (const QString& step : history.split(QLatin1Char(','))) {
        day += step.section(QLatin1Char(':'), 1).toInt();
        sequence.push_back({day, step.section(QLatin1Char(':'), 0, 0).toInt()});
    }
    const FsrsOptimizer::Evaluation last = FsrsOptimizer::evaluate(FsrsModel::Defaults, {sequence}, day);
    QCOMPARE(last.reviews, 1);
    // fsrs-rs computes in single precision.
    QVERIFY2(std::abs(last.logLoss - logLoss) < 1e-5, qPrintable(QString::number(last.logLoss, 'g', 9)));
}

void TestFsrsOptimizer::fitsAsWellAsTheReference_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<ReferenceFit>("reference");
    QTest::addColumn<bool>("beatsDefaults");
    const QList<QStringList> rows = readRows(QStringLiteral("reference-fits.tsv"));
    QCOMPARE(rows.size(), 2);
    for (const QStringList& row : rows) {
        // Parameter i stands in cell 4 + i. The size is checked first because the reads below
        // index the row directly and would run past the end of a short one.
        QCOMPARE(row.size(), 4 + int(FsrsModel::ParameterCount));
        ReferenceFit fit;
        fit.splitDay = row[1].toInt();
        for (std::size_t i = 0; i < FsrsModel::ParameterCount; ++i)
            fit.parameters[i] = row[4 + int(i)].toDouble();
        QTest::newRow(qPrintable(row[0])) << row[0] << fit << true;
    }
}

void TestFsrsOptimizer::fitsAsWellAsTheReference()
{
    QFETCH(QString, log);
    QFETCH(ReferenceFit, reference);
    QFETCH(bool, beatsDefaults);
    const Sequences sequences = readLog(log);
    QVERIFY(sequences.size() > 1000);
    // This proposal is made first to show that the optimiser chooses the reference's split day by
    // itself. Were the days different, the losses below would be measured on other reviews than
    // its own fittedLoss.
    const std::optional<FsrsOptimizer::Proposal> proposal = FsrsOptimizer::propose(sequences, FsrsModel::Defaults);
    QVERIFY(proposal);
    // The same time split as the reference's.
    QCOMPARE(proposal->splitDay, reference.splitDay);

    // With a split day the fit learns only from the reviews before it. The three evaluations then
    // score the reviews from that day on, so none of them rewards having seen the answers.
    const std::optional<FsrsModel::Parameters> ours =
        FsrsOptimizer::fit(sequences, FsrsModel::Defaults, reference.splitDay);
    QVERIFY(ours);
    QVERIFY(FsrsModel::isValid(*ours));
    const double oursLoss = FsrsOptimizer::evaluate(*ours, sequences, reference.splitDay).logLoss;
    const double referenceLoss = FsrsOptimizer::evaluate(reference.parameters, sequences, reference.splitDay).logLoss;
    const double defaultsLoss = FsrsOptimizer::evaluate(FsrsModel::Defaults, sequences, reference.splitDay).logLoss;
    qInfo("%s: held-out log loss defaults %.6f, ours %.6f, reference %.6f", qPrintable(log), defaultsLoss, oursLoss,
          referenceLoss);
    // The bound is one-sided: a reference loss of 0.3500 allows up to 0.3535, and any lower loss
    // passes.
    QVERIFY2(oursLoss <= referenceLoss * 1.01, qPrintable(QString::number(oursLoss)));
    if (beatsDefaults)
        QVERIFY(oursLoss < defaultsLoss);
    // Ties the proposal to the steps done by hand above: its fitted loss has to come from the same
    // fit on the earlier reviews and the same evaluation on the later ones.
    QCOMPARE(proposal->fittedLoss, oursLoss);
}

void TestFsrsOptimizer::proposesOnlyWithEnoughReviews()
{
    Sequences sequences = readLog(QStringLiteral("review-log-weak.tsv"));
    // The first items' sequences up to just below the reviews needed.
    Sequences few;
    int reviews = 0;
    for (const FsrsOptimizer::Sequence& s : sequences) {
        // An item's first answer has no earlier memory to predict from, so a sequence of 5 answers
        // adds 4 reviews. The loop stops before the sequence that would reach the limit, which
        // keeps the total at least one below it.
        if (reviews + int(s.size()) - 1 >= FsrsOptimizer::EnoughReviews)
            break;
        few.push_back(s);
        reviews += int(s.size()) - 1;
    }
    const std::optional<FsrsOptimizer::Proposal> proposal = FsrsOptimizer::propose(few, FsrsModel::Defaults);
    // Too few reviews still give a proposal, with its count and without parameters; an empty
    // optional is what a cancelled run returns.
    QVERIFY(proposal);
    QVERIFY(!proposal->enough);
    QCOMPARE(proposal->reviews, reviews);
    QVERIFY(!proposal->parameters);
}

void TestFsrsOptimizer::proposesTheFitOfTheWholeLog()
{
    const Sequences sequences = readLog(QStringLiteral("review-log-weak.tsv"));
    const std::optional<FsrsOptimizer::Proposal> proposal = FsrsOptimizer::propose(sequences, FsrsModel::Defaults);
    QVERIFY(proposal && proposal->enough && proposal->parameters);
    QVERIFY(proposal->improvement() > 0.01);
    // The proposed parameters equal a fit called without a split day, so the later reviews count
    // in them too. The comparison also needs the fit to give the same result when run twice.
    QCOMPARE(*proposal->parameters, *FsrsOptimizer::fit(sequences, FsrsModel::Defaults));
    // Proposed again from the fitted parameters, it finds nothing better.
    const std::optional<FsrsOptimizer::Proposal> again = FsrsOptimizer::propose(sequences, *proposal->parameters);
    QVERIFY(again && again->enough);
    QVERIFY(again->improvement() < proposal->improvement());
}

void TestFsrsOptimizer::stopsWhenCancelled()
{
    const Sequences sequences = readLog(QStringLiteral("review-log-strong.tsv"));
    // Starting at -1 lets a first count of 0 pass as an advance. After that a repeated or falling
    // count clears inOrder for good.
    int last = -1;
    int total = 0;
    bool inOrder = true;
    const auto progress = [&](int done, int of) {
        inOrder = inOrder && done > last;
        last = done;
        total = of;
        // Returning false cancels. The call with 10 is the first to do so, and last staying at 10
        // shows both that no count was skipped up to there and that no call came after it.
        return done < 10;
    };
    QVERIFY(!FsrsOptimizer::propose(sequences, FsrsModel::Defaults, progress));
    QVERIFY(inOrder);
    QCOMPARE(last, 10);
    QVERIFY(total > 10);
}

void TestFsrsOptimizer::schedulerTakesTheParameters()
{
    FsrsModel::Parameters w = FsrsModel::Defaults;
    // Parameter 2 is the stability after a first answer of Good. At a wanted retention of 0.9 the
    // interval is the stability itself, so 5.5 days round up to 6.
    w[2] = 5.5;
    const FsrsScheduler scheduler(0.9, FsrsScheduler::MaximumInterval, w);
    QCOMPARE(scheduler.parameters(), w);
    const FsrsScheduler::Review first = scheduler.review(std::nullopt, 0, FsrsScheduler::Grade::Good);
    QCOMPARE(first.memory.stability, 5.5);
    QCOMPARE(first.intervalDays, 6);
    // At the stability the chance of recall is 90 % whatever the decay.
    w[20] = 0.4;
    QVERIFY(std::abs(FsrsScheduler(0.9, FsrsScheduler::MaximumInterval, w).retrievability({10, 5}, 10) - 0.9) < 1e-12);
}

QTEST_GUILESS_MAIN(TestFsrsOptimizer)
#include "tst_fsrsoptimizer.moc"
