// SPDX-License-Identifier: GPL-2.0-or-later
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <optional>

#include <unistd.h>

// Practised verbs deleted and put back through practised_removing_driver, a process of its own, killed at random
// moments or with a full disk on the practice record; then the next start, whose check reads every state: each one
// is on the verb it was made for, and the data file holds whole records.

namespace {

// The tests here compare just this beginning of the message; the reason that follows it is left
// open.
const QString CannotWrite = QStringLiteral("練習の記録に書き込めません。\n");

QString strace()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// Gives back the driver's output line by line. With strace options in traced, the driver runs
// under strace, otherwise directly. Without output the list still holds one empty line, so a look
// at the first line compares unequal instead of failing on a missing element.
QList<QByteArray> run(const QString& folder, const QStringList& arguments, const QStringList& traced = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (traced.isEmpty())
        process.start(QStringLiteral(PRACTISED_REMOVING_DRIVER), arguments);
    else
        process.start(strace(), traced + QStringList{QStringLiteral("--"), QStringLiteral(PRACTISED_REMOVING_DRIVER)} +
                                    arguments);
    process.waitForFinished(120000);
    return process.readAllStandardOutput().split('\n');
}

// Undoes the percent-encoding of a message; from is the length of the word before it with its
// space, 6 for "shown " and 7 for "failed ".
QString decoded(const QByteArray& line, int from)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(from)));
}

// What the driver's check said. The starting values are ones no good check gives, so a driver that
// dies without a result line fails the comparisons instead of passing them by accident.
struct Check {
    int records = -1;
    bool whole = false;
    int wrong = -1;
    int states = -1;
    // The verbs' original numbers in the order the file now has them.
    QList<int> order;
    QStringList shown;
};

// Each call is a start of its own in the folder, so it also completes or undoes what an earlier
// run left pending there. Its "order 1,3,4" becomes {1, 3, 4}.
Check check(const QString& folder)
{
    Check found;
    for (const QByteArray& line : run(folder, {QStringLiteral("check")})) {
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "shown")
            found.shown << decoded(line, 6);
        if (words[0] == "order" && words.size() == 2) {
            for (const QByteArray& k : words[1].split(','))
                found.order << k.toInt();
        }
        // The four values stand at places 1, 3, 5 and 7; the words between them are not looked at.
        if (words[0] == "records" && words.size() == 8) {
            found.records = words[1].toInt();
            found.whole = words[3] == "yes";
            found.wrong = words[5].toInt();
            found.states = words[7].toInt();
        }
    }
    return found;
}

// Number of practised verbs, from QUINDARA_PRACTISED_VERBS. A variable that is unset, no number,
// zero or negative gives 300.
int verbs()
{
    const int asked = qEnvironmentVariableIntValue("QUINDARA_PRACTISED_VERBS");
    return asked > 0 ? asked : 300;
}

// The records of the file, the practised verbs first (QUINDARA_RECORDS, as many as there are practised verbs).
int records()
{
    // The larger of the two counts wins, so there is a record for each practised verb: with 300
    // practised verbs, 500 gives 500 records, of which 301 to 500 have no states, while 100 still
    // gives 300.
    return qMax(verbs(), qEnvironmentVariableIntValue("QUINDARA_RECORDS"));
}

} // namespace

class TestPractisedRemovals : public QObject {
    Q_OBJECT

private slots:
    void killedDeletesAndUndos_data();
    void killedDeletesAndUndos();
    void fullDiskOnThePracticeRecord_data();
    void fullDiskOnThePracticeRecord();

private:
    // Qt Test runs the rows on one object, so these three add up over the rows of the kill test
    // and show how many kills really struck during a change.
    int m_runs = 0;
    int m_killsInside = 0;
    int m_wrong = 0;
};

void TestPractisedRemovals::killedDeletesAndUndos_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("linked");
    const int kills = qEnvironmentVariableIntValue("QUINDARA_KILLS");
    QRandomGenerator* random = QRandomGenerator::global();
    // Every fourth run with a second name for the file, whose deletes move the records in place, through the
    // journal, and which takes no verb back.
    for (int i = 0; i < (kills > 0 ? kills : 16); ++i) {
        // From 20 to 699 ms. The seed and the delay are in the row's name, so a failing row tells
        // what it ran with; where exactly the kill strikes still varies.
        const int delay = random->bounded(20, 700);
        const quint32 seed = random->generate();
        // Rows 3, 7, 11 and 15 of the sixteen.
        const bool linked = i % 4 == 3;
        QTest::addRow("%s, killed after %d ms, seed %u", linked ? "in place" : "replaced", delay, seed)
            << seed << delay << linked;
    }
}

void TestPractisedRemovals::killedDeletesAndUndos()
{
    QFETCH(quint32, seed);
    QFETCH(int, delay);
    QFETCH(bool, linked);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const int count = records();
    QCOMPARE(run(dir.path(), {QStringLiteral("make"), QString::number(count), QString::number(verbs())}).value(0),
             QByteArray("made"));
    // The starting point: ten states for each practised verb, 3000 for 300 of them. Without it, a
    // loss later on could come from the making instead of the kill.
    const Check before = check(dir.path());
    QCOMPARE(before.states, verbs() * 10);

    QProcess driver;
    driver.setWorkingDirectory(dir.path());
    // The second name has to exist before the driver starts, because it decides which way the
    // deletes change the file.
    if (linked)
        QCOMPARE(::link(qPrintable(dir.filePath(QStringLiteral("morvane.dat"))),
                        qPrintable(dir.filePath(QStringLiteral("other-name")))),
                 0);
    driver.start(QStringLiteral(PRACTISED_REMOVING_DRIVER),
                 {QStringLiteral("kill"), QString::number(seed), linked ? QStringLiteral("removing") : QString()});
    QVERIFY(driver.waitForStarted());
    QTest::qWait(delay);
    driver.kill();
    QVERIFY(driver.waitForFinished());
    // The verbs in file order after the last change reported done, and after the one under way.
    QList<int> done;
    for (int k = 1; k <= count; ++k)
        done << k;
    // This list runs ahead of done by the change under way. From 1, 2, 3, 4, a "begin remove 2"
    // makes it 1, 3, 4 while done keeps all four; the "done" that follows brings done level. After
    // the kill the two differ just when a change had begun without being reported as finished.
    QList<int> after = done;
    // The verb to put back is known by its original number, while the driver names places. One is
    // remembered, so a put-back must follow the delete it undoes.
    std::optional<int> lastRemoved;
    int changes = 0;
    bool underWay = false;
    for (const QByteArray& line : driver.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "begin" && words.size() == 3) {
            underWay = true;
            // A place in the file as it stands at that moment, counted from 1, and not the verb's
            // original number.
            const int number = words[2].toInt();
            if (words[1] == "remove") {
                lastRemoved = after.takeAt(number - 1);
            } else {
                after.insert(number - 1, *lastRemoved);
            }
        } else if (words[0] == "done") {
            underWay = false;
            done = after;
            ++changes;
        }
    }

    // This start has to finish or undo what the kill interrupted before the states are counted.
    const Check found = check(dir.path());
    // Counted before the checks below, so a row that fails is still in the totals.
    ++m_runs;
    m_killsInside += underWay ? 1 : 0;
    // A check that gave no result has -1 here, which must not lower the sum.
    m_wrong += qMax(found.wrong, 0);
    qInfo("%d changes done, one under way: %s; %d records, %d states, %d on another verb", changes,
          underWay ? "yes" : "no", found.records, found.states, found.wrong);
    QVERIFY(found.whole);
    QCOMPARE(found.wrong, 0);
    QVERIFY(found.shown.isEmpty());
    // The file holds the verbs as they were before the change under way or after it, and each has its own states.
    QVERIFY2(
        found.order == done || found.order == after,
        qPrintable(QStringLiteral("%1 records, %2 after the last change done").arg(found.records).arg(done.size())));
    // Both names must still lead to the same bytes. Had a delete put a new file under the first
    // name, the other would keep the old records.
    if (linked)
        QCOMPARE(readFile(dir.filePath(QStringLiteral("other-name"))),
                 readFile(dir.filePath(QStringLiteral("morvane.dat"))));
    // Only verbs that were practised from the start bring states. With 300 practised verbs and one
    // of them deleted, 299 are left and the check has to find 2990 states.
    QCOMPARE(found.states,
             int(std::count_if(found.order.cbegin(), found.order.cend(), [](int k) { return k <= verbs(); })) * 10);
    qInfo("so far: %d runs, %d killed during a change, %d states on another verb", m_runs, m_killsInside, m_wrong);
}

void TestPractisedRemovals::fullDiskOnThePracticeRecord_data()
{
    QTest::addColumn<QString>("inject");
    // Whether the verb is gone at the end. The change of the data file decides: a fault before it
    // stops the delete, a fault after it leaves just the practice record to be brought up to date.
    QTest::addColumn<bool>("deleted");
    // The first three writes (the log's head, a frame's head and its page) are the delete's own entry, before the
    // data file changes; the later ones its completion.
    QTest::newRow("writing down the delete: it stops") << "pwrite64:error=ENOSPC:when=1" << false;
    QTest::newRow("completing it: the next start does") << "pwrite64:error=ENOSPC:when=4+" << true;
}

void TestPractisedRemovals::fullDiskOnThePracticeRecord()
{
    QFETCH(QString, inject);
    QFETCH(bool, deleted);
    if (strace().isEmpty())
        QSKIP("strace is missing");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // strace compares real paths, so the folder must be free of symbolic links for the -P filter
    // to match.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    QCOMPARE(run(folder, {QStringLiteral("make"), QStringLiteral("40")}).value(0), QByteArray("made"));
    const QString data = folder + QStringLiteral("/morvane.dat");
    const QByteArray start = readFile(data);

    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    // The fault is tied to the log of the practice record, so writes to the data file go through
    // untouched and any change there is the delete's own doing.
    const QStringList traced{QStringLiteral("-f"),
                             QStringLiteral("-qq"),
                             QStringLiteral("-o"),
                             QStringLiteral("/dev/null"),
                             QStringLiteral("-P"),
                             folder + QStringLiteral("/morvane-practice.sqlite-wal"),
                             QStringLiteral("-e"),
                             QStringLiteral("trace=pwrite64"),
                             QStringLiteral("-e"),
                             QStringLiteral("inject=") + inject,
                             QStringLiteral("-E"),
                             QStringLiteral("ASAN_OPTIONS=") +
                                 (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) +
                                 QStringLiteral("detect_leaks=0")};
    // Deletes the second record, once, and ends.
    const QList<QByteArray> said = run(folder, {QStringLiteral("once"), QStringLiteral("2")}, traced);
    QStringList shown;
    for (const QByteArray& line : said) {
        if (line.startsWith("shown "))
            shown << decoded(line, 6);
    }
    // With the data file changed, the delete counts as carried out: the driver answers "ok" and
    // merely shows the message about the practice record.
    if (deleted) {
        QCOMPARE(said.value(0), QByteArray("ok"));
        QVERIFY2(!shown.isEmpty() && shown.first().startsWith(CannotWrite), qPrintable(shown.join(u'|')));
        // Records are 1060 bytes long, so the second one takes bytes 1060 to 2119.
        QCOMPARE(readFile(data), QByteArray(start).remove(1060, 1060));
    } else {
        QVERIFY2(said.value(0).startsWith("failed "), said.value(0).constData());
        QVERIFY(decoded(said.value(0), 7).startsWith(CannotWrite));
        QCOMPARE(readFile(data), start);
    }

    // This start runs without the fault. After a stopped delete it has to find 40 records with 400
    // states, after a carried-out one 39 with 390, the deleted verb's ten states having gone with
    // it.
    const Check after = check(folder);
    QVERIFY(after.whole);
    QCOMPARE(after.records, deleted ? 39 : 40);
    QCOMPARE(after.wrong, 0);
    QCOMPARE(after.states, (deleted ? 39 : 40) * 10);
}

QTEST_GUILESS_MAIN(TestPractisedRemovals)
#include "tst_practisedremovals.moc"
