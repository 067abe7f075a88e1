// SPDX-License-Identifier: GPL-2.0-or-later
#include "faultfixture.h"

#include "datafile.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace {

constexpr int Records = 3000;

QString strace()
{
    return QStandardPaths::findExecutable(QStringLiteral("strace"));
}

// The records' numbers as the fixture wrote them, in file order; -1 for a slot that is no whole record of it.
QList<int> recordsIn(const QByteArray& bytes)
{
    QList<int> numbers;
    for (qsizetype at = 0; at < bytes.size(); at += VerbRecord::RecordLength) {
        const QByteArray slot = bytes.mid(at, VerbRecord::RecordLength);
        const int n = slot.mid(1, slot.indexOf(' ') - 1).toInt();
        numbers << (slot == asciiRecord(n) ? n : -1);
    }
    return numbers;
}

QList<int> numbersUpTo(int count)
{
    QList<int> numbers;
    for (int n = 1; n <= count; ++n)
        numbers << n;
    return numbers;
}

// The next start's open, which completes or undoes what the journal holds.
QByteArray reopened(const QString& path)
{
    DataFile next;
    if (!next.open(path))
        return "open failed: " + next.errorString().toUtf8();
    next.close();
    return readFile(path);
}

} // namespace

class TestRemovals : public QObject {
    Q_OBJECT

private slots:
    void killedRemovalsLeaveWholeRecords_data();
    void killedRemovalsLeaveWholeRecords();
    void failedWriteLeavesTheFileAsItWas_data();
    void failedWriteLeavesTheFileAsItWas();
};

void TestRemovals::killedRemovalsLeaveWholeRecords_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("delay");
    const int kills = qEnvironmentVariableIntValue("QUINDARA_KILLS");
    QRandomGenerator* random = QRandomGenerator::global();
    for (int i = 0; i < (kills > 0 ? kills : 8); ++i) {
        const int delay = i % 3 == 0 ? random->bounded(0, 30) : random->bounded(30, 400);
        const quint32 seed = random->generate();
        QTest::addRow("killed after %d ms, seed %u", delay, seed) << seed << delay;
    }
}

void TestRemovals::killedRemovalsLeaveWholeRecords()
{
    QFETCH(quint32, seed);
    QFETCH(int, delay);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(RecordController::DataFileName);
    QVERIFY(writeFile(path, asciiRecords(Records)));

    QProcess driver;
    driver.setWorkingDirectory(dir.path());
    driver.start(QStringLiteral(REMOVING_DRIVER), {QStringLiteral("kill"), QString::number(seed)});
    QVERIFY(driver.waitForStarted());
    QTest::qWait(delay);
    driver.kill();
    QVERIFY(driver.waitForFinished());

    QList<int> done = numbersUpTo(Records);
    std::optional<int> underWay;
    for (const QByteArray& line : driver.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2)
            continue;
        if (words[0] == "begin") {
            underWay = words[1].toInt();
        } else if (words[0] == "done") {
            done.removeAt(words[1].toInt() - 1);
            underWay.reset();
        }
    }
    QList<int> after = done;
    if (underWay)
        after.removeAt(*underWay - 1);
    const QByteArray bytes = reopened(path);
    QCOMPARE(bytes.size() % VerbRecord::RecordLength, 0);
    const QList<int> found = recordsIn(bytes);
    QVERIFY2(
        found == done || found == after,
        qPrintable(
            QStringLiteral("%1 records, %2 after the last removal reported done").arg(found.size()).arg(done.size())));
}

void TestRemovals::failedWriteLeavesTheFileAsItWas_data()
{
    QTest::addColumn<bool>("onJournal");
    QTest::addColumn<QString>("inject");
    QTest::newRow("the records into the journal") << false << "copy_file_range:error=ENOSPC:when=1";
    QTest::newRow("moving the records") << false << "copy_file_range:error=ENOSPC:when=2";
    QTest::newRow("moving them, and putting them back") << false << "copy_file_range:error=EIO:when=2+";
    QTest::newRow("cutting the file") << false << "ftruncate:error=EIO:when=1";
    QTest::newRow("syncing the file") << false << "fdatasync:error=EIO:when=1";
    QTest::newRow("syncing the journal") << true << "fdatasync:error=EIO:when=1";
    QTest::newRow("the entry into the journal") << true << "pwrite64:error=ENOSPC:when=1";
}

void TestRemovals::failedWriteLeavesTheFileAsItWas()
{
    QFETCH(bool, onJournal);
    QFETCH(QString, inject);
    if (strace().isEmpty())
        QSKIP("strace is missing");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString path = folder + QLatin1Char('/') + RecordController::DataFileName;
    const QByteArray start = asciiRecords(300);
    QVERIFY(writeFile(path, start));

    const QString call = inject.section(QLatin1Char(':'), 0, 0);
    QProcess driver;
    driver.setWorkingDirectory(folder);
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("-qq"),
                          QStringLiteral("-o"), QStringLiteral("/dev/null"),
                          QStringLiteral("-P"), onJournal ? path + QStringLiteral("-journal") : path,
                          QStringLiteral("-e"), QStringLiteral("trace=") + call,
                          QStringLiteral("-e"), QStringLiteral("inject=") + inject};
    // LeakSanitizer cannot work under ptrace: in the sanitizer build the traced driver checks for leaks no more.
    const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
    arguments << QStringLiteral("-E")
              << QStringLiteral("ASAN_OPTIONS=") + (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) +
                     QStringLiteral("detect_leaks=0");
    arguments << QStringLiteral("--") << QStringLiteral(REMOVING_DRIVER) << QStringLiteral("once")
              << QStringLiteral("2");
    driver.start(strace(), arguments);
    QVERIFY(driver.waitForFinished());
    QCOMPARE(driver.exitCode(), 0);
    QCOMPARE(driver.readAllStandardOutput(), QByteArray("failed\n"));
    // What the failed removal could not put back at once, the next open does.
    QCOMPARE(reopened(path), start);

    // Without the fault, the same removal goes through.
    QProcess again;
    again.setWorkingDirectory(folder);
    again.start(QStringLiteral(REMOVING_DRIVER), {QStringLiteral("once"), QStringLiteral("2")});
    QVERIFY(again.waitForFinished());
    QCOMPARE(again.readAllStandardOutput(), QByteArray("ok\n"));
    QCOMPARE(readFile(path), QByteArray(start).remove(1060, 1060));
}

QTEST_GUILESS_MAIN(TestRemovals)
#include "tst_removals.moc"
