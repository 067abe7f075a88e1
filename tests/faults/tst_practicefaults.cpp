// SPDX-License-Identifier: GPL-2.0-or-later
#include "practicefixture.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>

// The practice record through practice_driver, a process of its own: a full disk (strace's fault injection on the
// write-ahead log), a failed read at the start, and kills at any moment. Afterwards the test reads the record
// itself: every group the driver had recorded is there whole, a group it was recording is there whole or not at
// all, and SQLite finds the file sound.

using namespace PracticeFixture;

namespace {

// First line of the message for a failed save, with its line break. The full-disk test appends
// SQLite's own text and compares the whole message, so a change of wording shows up there.
const QString CannotWrite = QStringLiteral("練習の記録に書き込めません。\n");

// Searches the PATH. An empty result means strace is not installed, and the tests that need it
// then skip instead of failing.
QString strace()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// What the driver said.
struct Run {
    bool opened = false;
    // Groups the driver reported as recorded, in the order it said so; these have to be in the
    // record whatever happened afterwards.
    QList<int> done;
    // Messages by group number. The map is sorted, so firstKey() is the lowest group that failed;
    // a failed open is looked up under 0.
    QMap<int, QString> failed;
    std::optional<int> underWay;
};

// Turns the driver's lines into a Run. For example, "opened", "begin 3", "done 3", "begin 4" gives
// done = {3} and underWay = 4. A line with the wrong number of words is passed over, as is the
// empty piece after the last line break; split() gives at least one element, so words[0] is there
// even for an empty line.
Run parse(const QByteArray& output)
{
    Run run;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "opened") {
            run.opened = true;
        } else if (words[0] == "begin" && words.size() == 2) {
            run.underWay = words[1].toInt();
        } else if (words[0] == "done" && words.size() == 2) {
            run.done << words[1].toInt();
            run.underWay.reset();
        } else if (words[0] == "failed" && words.size() == 3) {
            // The message travels percent-encoded, so its own spaces and line breaks do not upset
            // the splitting into lines and words.
            run.failed[words[1].toInt()] = QString::fromUtf8(QByteArray::fromPercentEncoding(words[2]));
            run.underWay.reset();
        }
    }
    return run;
}

// Runs the driver to its end, under strace when inject holds "<call>:error=<E>:when=<n>" terms for the calls on
// the file at traced.
Run runDriver(const QString& folder, const QStringList& arguments, const QString& traced = {},
              const QStringList& calls = {}, const QStringList& inject = {})
{
    QProcess process;
    // The driver is given no path: the folder it starts in decides which record it works on.
    process.setWorkingDirectory(folder);
    if (traced.isEmpty()) {
        process.start(QStringLiteral(PRACTICE_DRIVER), arguments);
    } else {
        const QFileInfo file(traced);
        // The folder is made canonical and the file name appended afterwards, because
        // canonicalFilePath() is empty for a file that does not exist, and the write-ahead log may
        // not be there yet. -f follows the driver's threads and children too, and -o /dev/null
        // drops the trace itself, since just the injected errors matter.
        QStringList straceArguments{
            QStringLiteral("-f"), QStringLiteral("-qq"),
            QStringLiteral("-o"), QStringLiteral("/dev/null"),
            QStringLiteral("-P"), QFileInfo(file.path()).canonicalFilePath() + QLatin1Char('/') + file.fileName(),
            QStringLiteral("-e"), QStringLiteral("trace=") + calls.join(QLatin1Char(','))};
        for (const QString& term : inject)
            straceArguments << QStringLiteral("-e") << QStringLiteral("inject=") + term;
        // The leak check of AddressSanitizer cannot run in a traced process, so it is turned off
        // for the driver. Options already in the environment stay in front: "a=1" becomes
        // "a=1:detect_leaks=0".
        const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
        straceArguments << QStringLiteral("-E")
                        << QStringLiteral("ASAN_OPTIONS=") +
                               (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) +
                               QStringLiteral("detect_leaks=0");
        process.start(strace(),
                      straceArguments + QStringList{QStringLiteral("--"), QStringLiteral(PRACTICE_DRIVER)} + arguments);
    }
    // A driver that hangs is killed after a minute. The second wait lets the killed process end,
    // so that what it had said until then can still be read and parsed.
    if (!process.waitForFinished(60000))
        process.kill();
    process.waitForFinished();
    return parse(process.readAllStandardOutput());
}

// How whole group k is in the record (read once the store has closed it): its states and its answers in the log,
// out of the forms it has.
struct Held {
    int states = 0;
    int answers = 0;
    int forms = 0;
    bool isWhole() const { return states == forms && answers == forms; }
    // A group with some rows but not the full number is neither whole nor missing, which is the
    // half-recorded state the tests are looking for.
    bool isMissing() const { return states == 0 && answers == 0; }
};

// Counts the rows of group k by SQL on the file, without going through PracticeStore, so the
// store's own reading cannot hide a gap.
Held held(const QString& path, int k)
{
    Held h;
    // The kind of a group goes round with its number, starting over at 0 when k reaches
    // StoredCount, so the number of forms to expect depends on k.
    h.forms = int(ItemCatalogue::items(k % PracticeGroup::StoredCount).size());
    // An SQL expression for the text that marks a form: for k = 3 and item 2 it yields 'g3f2'. A
    // row that carries the text of another group or another item is not counted, and the group
    // then comes out as incomplete.
    const QString form = QStringLiteral("'g%1f' || item").arg(k);
    // The join leaves out states whose verb has no row. If the query gives nothing back, value(0)
    // is a null string and the count becomes 0.
    h.states = rows(path, QStringLiteral("SELECT COUNT(*) FROM form_state JOIN verb ON verb.id = form_state.verb"
                                         " WHERE record = %1 AND expected = %2")
                              .arg(QString::number(k), form))
                   .value(0)
                   .toInt();
    // Where nothing was typed, the log row is judged by the expected text instead, so both kinds
    // of answer count towards the group.
    h.answers = rows(path, QStringLiteral("SELECT COUNT(*) FROM answer_log JOIN verb ON verb.id = answer_log.verb"
                                          " WHERE record = %1 AND COALESCE(typed, expected) = %2")
                               .arg(QString::number(k), form))
                    .value(0)
                    .toInt();
    return h;
}

QByteArray hashOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                          : QByteArray();
}

} // namespace

// Each test breaks the driver's work in another way. The full disk and the kill are followed by an
// open in this process, a count of each group through held() and SQLite's integrity check; the
// failed read is judged by the bytes of the file.
class TestPracticeFaults : public QObject {
    Q_OBJECT

private slots:
    void fullDiskLosesNothingRecorded_data();
    void fullDiskLosesNothingRecorded();
    void failedReadAtTheStart();
    void killAtAnyMoment_data();
    void killAtAnyMoment();
};

void TestPracticeFaults::fullDiskLosesNothingRecorded_data()
{
    // The count in strace's terms: "1+" hits the first write and those after it, "40+" starts at
    // the fortieth, and "25" hits the twenty-fifth alone.
    QTest::addColumn<QString>("when");
    QTest::addColumn<bool>("recovers");

    QTest::newRow("full from the first write on") << "1+" << false;
    QTest::newRow("full after some groups") << "40+" << false;
    QTest::newRow("full for one write, then room again") << "25" << true;
}

void TestPracticeFaults::fullDiskLosesNothingRecorded()
{
    QFETCH(QString, when);
    QFETCH(bool, recovers);
    if (strace().isEmpty())
        QSKIP("strace is missing");

    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    {
        // Answers from an earlier day, which the full disk must not touch.
        PracticeStore store;
        QVERIFY(store.open(path, 0600));
        // Records 101 to 103 lie outside the driver's groups 1 to 12, so the counts by record
        // number do not mix the two.
        for (int r = 101; r <= 103; ++r)
            QVERIFY(store.record(firstAnswer({r, 0}, numberedCard(r), Today - 5, 2)));
    }

    // SQLite writes by pwrite64 or by lseek and write, depending on how it was built, so both
    // calls get the same fault. The fault is tied to the write-ahead log, which is where a group
    // goes first.
    const Run run = runDriver(
        dir.path(), {QStringLiteral("record"), QStringLiteral("12")}, path + QStringLiteral("-wal"),
        {QStringLiteral("pwrite64"), QStringLiteral("write")},
        {QStringLiteral("pwrite64:error=ENOSPC:when=") + when, QStringLiteral("write:error=ENOSPC:when=") + when});
    // Where tracing is forbidden strace is installed but the driver never gets going, which says
    // nothing about the record.
    if (!run.opened)
        QSKIP("the driver did not run under strace");
    QVERIFY2(!run.failed.isEmpty(), "no write failed");
    // The driver goes on after a failure, and each of the twelve groups must end in one outcome,
    // done or failed.
    QCOMPARE(run.done.size() + run.failed.size(), 12);
    for (const QString& message : run.failed)
        QCOMPARE(message, CannotWrite + QStringLiteral("database or disk is full"));
    // A fault that passes may cost one group, and a later one has to succeed, so group 12 as the
    // failed one would prove no recovery. A lasting fault fails the whole rest: with 7 groups
    // done, the lowest failed number must be 8.
    if (recovers) {
        QCOMPARE(run.failed.size(), 1);
        QVERIFY2(run.failed.firstKey() < 12, "the failed group was the last");
    } else {
        // Once full, the disk stays full: the failures are the last groups.
        QCOMPARE(run.failed.firstKey(), run.done.size() + 1);
    }

    PracticeStore store;
    QVERIFY2(store.open(path, 0600), qPrintable(store.errorString()));
    QList<PracticeStore::FormState> states;
    for (int r = 101; r <= 103; ++r) {
        QVERIFY(store.states({r, 0}, &states));
        QCOMPARE(states.size(), 6);
    }
    store.close();
    for (const int k : run.done)
        QVERIFY2(held(path, k).isWhole(), qPrintable(QStringLiteral("group %1").arg(k)));
    // A group reported as failed may not leave a single state or answer behind, or a retry would
    // meet its remains.
    for (auto it = run.failed.cbegin(); it != run.failed.cend(); ++it)
        QVERIFY2(held(path, it.key()).isMissing(), qPrintable(QStringLiteral("failed group %1").arg(it.key())));
    // SQLite answers with one row "ok" for a sound file and with a row for each problem otherwise,
    // hence the comparison with the whole list.
    QCOMPARE(rows(path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
}

void TestPracticeFaults::failedReadAtTheStart()
{
    if (strace().isEmpty())
        QSKIP("strace is missing");
    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    {
        PracticeStore store;
        QVERIFY(store.open(path, 0600));
        QVERIFY(store.record(firstAnswer({1, 0}, numberedCard(1), Today, 2)));
    }
    // Taken after the block has destroyed the store, so the hash covers the file as the store left
    // it.
    const QByteArray before = hashOf(path);

    // The first pread64 on the record fails with EIO, so the driver meets the error while it is
    // still opening the file.
    const Run run = runDriver(dir.path(), {QStringLiteral("open")}, path, {QStringLiteral("pread64")},
                              {QStringLiteral("pread64:error=EIO:when=1")});
    QVERIFY(!run.opened);
    QCOMPARE(run.failed.value(0), QStringLiteral("練習の記録を読めません。\ndisk I/O error"));
    QCOMPARE(hashOf(path), before);
    // An open that fails must not leave a write-ahead log beside the record, just as it must not
    // change its bytes.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-wal")));
}

void TestPracticeFaults::killAtAnyMoment_data()
{
    QTest::addColumn<int>("delay");

    // Moments differ from run to run; each row's name says which one it was.
    QRandomGenerator* random = QRandomGenerator::global();
    for (int i = 0; i < 8; ++i) {
        // Rows 0, 3 and 6 wait 0 to 4 ms, so they strike among the first groups; the other five
        // wait 5 to 299 ms. The upper bound of bounded() is not included.
        const int delay = i % 3 == 0 ? random->bounded(0, 5) : random->bounded(5, 300);
        QTest::addRow("killed %d ms after the open", delay) << delay;
    }
}

void TestPracticeFaults::killAtAnyMoment()
{
    QFETCH(int, delay);

    QTemporaryDir dir;
    const QString path = dir.filePath(PracticeStore::FileName);
    QProcess driver;
    driver.setWorkingDirectory(dir.path());
    driver.start(QStringLiteral(PRACTICE_DRIVER), {QStringLiteral("forever")});
    QVERIFY(driver.waitForStarted());
    // peek() leaves the output in the buffer, so parse() still gets it from the start. The delay
    // is meant to count from the open, hence the wait for that line first. Each round waits at
    // most 10 ms, which limits the whole wait to about 30 seconds.
    for (int waited = 0; !driver.peek(1 << 20).startsWith("opened\n"); waited += 10) {
        QVERIFY2(waited < 30000 && driver.state() == QProcess::Running, "the driver did not open the record");
        driver.waitForReadyRead(10);
    }
    // qWait() keeps the event loop running, so the driver's output is collected meanwhile and a
    // full pipe does not hold it up.
    QTest::qWait(delay);
    // The kill cannot be caught, so the driver gets no chance to finish a transaction or to close
    // the record.
    driver.kill();
    QVERIFY(driver.waitForFinished());
    const Run run = parse(driver.readAllStandardOutput());
    QVERIFY(run.failed.isEmpty());

    // The next start opens the record as the kill left it.
    PracticeStore store;
    QVERIFY2(store.open(path, 0600), qPrintable(store.errorString()));
    store.close();
    for (const int k : run.done)
        QVERIFY2(held(path, k).isWhole(), qPrintable(QStringLiteral("group %1").arg(k)));
    // The driver records its groups in turn from 1: after 1 to 7 done, group 8 is the one the kill
    // may have met. It may already be recorded although its "done" never came out, so whole and
    // missing are both right.
    const int next = run.done.isEmpty() ? 1 : run.done.last() + 1;
    const Held underWay = held(path, next);
    QVERIFY2(underWay.isWhole() || underWay.isMissing(),
             qPrintable(QStringLiteral("group %1 in part: %2 states, %3 answers")
                            .arg(next)
                            .arg(underWay.states)
                            .arg(underWay.answers)));
    // The group after that cannot have begun, since the driver starts a group once the one before
    // it is reported.
    QVERIFY(held(path, next + 1).isMissing());
    QCOMPARE(rows(path, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
}

QTEST_GUILESS_MAIN(TestPracticeFaults)
#include "tst_practicefaults.moc"
