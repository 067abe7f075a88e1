// SPDX-License-Identifier: GPL-2.0-or-later
#include "faultfixture.h"

#include "datafile.h"

#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <optional>
#include <unistd.h>

namespace {

// Record r as the saving driver writes it in generation g; generation 0 is the file the test starts from.
QByteArray savedRecord(int r, quint32 g)
{
    QByteArray bytes;
    // Every field names record, generation and field, as in "r3 g7 f0", so a record mixed from two
    // saves equals neither of them.
    for (int k = 0; k < 53; ++k)
        bytes += asciiField(QStringLiteral("r%1 g%2 f%3").arg(r).arg(g).arg(k).toLatin1());
    return bytes;
}

struct Save {
    int record = 0;
    quint32 generation = 0;
};

// For each record the generation of its last finished save, and the save the driver had begun when it died.
struct Progress {
    // A later save of the same record replaces the earlier generation.
    QHash<int, quint32> done;
    // Set by a begin line and emptied by the next done line, so it keeps a value only when the
    // output ends between the two.
    std::optional<Save> underWay;
    int saves = 0;
};

// Replays the driver's lines in order. "begin 4 9" puts record 4, generation 9 under way; "done 4
// 9" then moves it to the finished saves. Lines without exactly three words, such as the empty
// piece after the last line break, are skipped.
Progress parseProgress(const QByteArray& output)
{
    Progress progress;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 3)
            continue;
        const Save save{words[1].toInt(), words[2].toUInt()};
        if (words[0] == "begin") {
            progress.underWay = save;
        } else if (words[0] == "done") {
            progress.done[save.record] = save.generation;
            progress.underWay.reset();
            ++progress.saves;
        }
    }
    return progress;
}

// The first, 27th and last fields: in a record written only in part they tend to show different
// generations.
QString describe(const QByteArray& slot)
{
    return QString::fromLatin1(slot.left(20) + " | " + slot.mid(26 * 20, 20) + " | " + slot.right(20));
}

} // namespace

class TestKilledSaves : public QObject {
    Q_OBJECT

private slots:
    void onlyWholeRecordsRemain_data();
    void onlyWholeRecordsRemain();
};

void TestKilledSaves::onlyWholeRecordsRemain_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("delay");

    // Moments differ from run to run; each row's name says which one it was. QUINDARA_KILLS asks for more.
    const int kills = qEnvironmentVariableIntValue("QUINDARA_KILLS");
    // The kills are shared between the two start files and rounded up: 5 gives 3 rows each, 6 in
    // all. Unset, zero or unreadable gives 6 each.
    const int perFile = kills > 0 ? (kills + 1) / 2 : 6;
    QRandomGenerator* random = QRandomGenerator::global();
    for (const int stored : {0, 40}) {
        for (int i = 0; i < perFile; ++i) {
            // Every third row kills within 0 to 29 ms, near the driver's start; the others wait 30
            // to 599 ms.
            const int delay = i % 3 == 0 ? random->bounded(0, 30) : random->bounded(30, 600);
            const quint32 seed = random->generate();
            QTest::addRow("%d records, killed after %d ms, seed %u", stored, delay, seed) << stored << seed << delay;
        }
    }
}

void TestKilledSaves::onlyWholeRecordsRemain()
{
    QFETCH(int, stored);
    QFETCH(quint32, seed);
    QFETCH(int, delay);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(RecordController::DataFileName);
    QByteArray start;
    for (int r = 1; r <= stored; ++r)
        start += savedRecord(r, 0);
    QVERIFY(writeFile(path, start));

    QProcess driver;
    driver.setWorkingDirectory(dir.path());
    driver.start(QStringLiteral(SAVING_DRIVER), {QString::number(seed)});
    QVERIFY(driver.waitForStarted());
    // The delay counts from the process start, so a short one may end the driver before its first
    // save; the start file must then be unchanged.
    QTest::qWait(delay);
    driver.kill();
    QVERIFY(driver.waitForFinished());
    // A driver that ended by itself before the kill fails here, since nothing was interrupted.
    QCOMPARE(driver.exitStatus(), QProcess::CrashExit);
    const Progress progress = parseProgress(driver.readAllStandardOutput());

    // The next start takes the lock the process left and completes a write the kill cut short.
    DataFile next;
    // This must come before the file is read below, or a write still to be completed would look
    // like a torn record.
    QVERIFY2(next.open(path), qPrintable(next.errorString()));
    const QByteArray bytes = readFile(path);
    const int records = int(bytes.size() / VerbRecord::RecordLength);
    const std::optional<Save> underWay = progress.underWay;
    const auto recordOf = [](const Save& save) { return savedRecord(save.record, save.generation); };

    const qsizetype rest = bytes.size() % VerbRecord::RecordLength;
    QVERIFY2(rest == 0, qPrintable(QStringLiteral("%1 bytes beyond record %2").arg(rest).arg(records)));

    // The highest record known to be complete. With an empty start, records 1 and 2 done and 3
    // begun, it is 2, and the file may hold 2 or 3 records.
    int finished = stored;
    for (auto it = progress.done.cbegin(); it != progress.done.cend(); ++it)
        finished = qMax(finished, it.key());
    const bool growing = underWay && underWay->record > finished;
    QVERIFY2(records == finished || (growing && records == underWay->record),
             qPrintable(QStringLiteral("%1 records after %2 saves").arg(records).arg(progress.saves)));

    for (int r = 1; r <= records; ++r) {
        // The content from before the interrupted save: the last finished generation, or 0 for a
        // start record never saved again. A record that is neither has no older content, so only
        // the save under way can explain it.
        std::optional<quint32> older;
        if (progress.done.contains(r))
            older = progress.done[r];
        else if (r <= stored)
            older = 0;
        const bool beingSaved = underWay && underWay->record == r;
        const qint64 offset = qint64(r - 1) * VerbRecord::RecordLength;
        const QByteArray slot = bytes.mid(offset, VerbRecord::RecordLength);
        const bool whole = (older && slot == savedRecord(r, *older)) || (beingSaved && slot == recordOf(*underWay));
        QVERIFY2(whole, qPrintable(QStringLiteral("record %1 holds %2").arg(r).arg(describe(slot))));
    }
}

QTEST_MAIN(TestKilledSaves)
#include "tst_killedsaves.moc"
