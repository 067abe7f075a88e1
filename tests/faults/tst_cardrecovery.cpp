// SPDX-License-Identifier: GPL-2.0-or-later
#include "driverrun.h"
#include "editrecovery.h"
#include "faultfixture.h"
#include "fieldcodec.h"
#include "messages.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>

// Typed text survives a crash: the program (program_driver) is killed with SIGKILL after typing, and the next start
// offers the card's edits back.

namespace {

// Runs the real program twice on a three-record data file, and once more to see that it has gone
// quiet. The first run types into two fields, waits until the recovery file beside the data file
// holds both, and is killed. The second run answers the offer to restore; the card, the data file
// and the messages must then fit that answer. Commands go to the driver's standard input and its
// reports are read back, so each step waits for a report before the next relies on it.
const QString CardFile = RecordController::DataFileName + QStringLiteral("-card");

// The done reports are counted before the write, so that an earlier command's report is not taken
// for this one's. Send one command at a time.
bool tell(QProcess& driver, const QByteArray& command)
{
    const qsizetype before = DriverReport::parse(driver.peek(1 << 20)).done.size();
    driver.write(command + '\n');
    return waitForReport(driver, [before](const DriverReport& r) { return r.done.size() > before; });
}

// Label and scroll bar value come first, so field k is at index 2 + k. An empty list means that no
// state came.
QStringList lastState(QProcess& driver)
{
    if (!tell(driver, "state"))
        return {};
    const QList<QStringList> states = DriverReport::parse(driver.peek(1 << 20)).states;
    return states.isEmpty() ? QStringList() : states.last();
}

// Record 1 as the fixture holds it, with the two typed fields.
QStringList typedCard()
{
    QStringList texts{QStringLiteral("1"), QStringLiteral("1")};
    for (int k = 0; k < 53; ++k)
        texts << QStringLiteral("r1 f%1").arg(k);
    texts[2] = QStringLiteral("cantare");
    texts[2 + 5] = QStringLiteral("canterò");
    return texts;
}

// Field k of record 1 starts at byte k * 20, so field 5 replaces bytes 100 to 119.
QByteArray typedRecords()
{
    QByteArray bytes = asciiRecords(3);
    bytes.replace(0, 20, FieldCodec::encode(padded(QStringLiteral("cantare"))));
    bytes.replace(5 * 20, 20, FieldCodec::encode(padded(QStringLiteral("canterò"))));
    return bytes;
}

} // namespace

class TestCardRecovery : public QObject {
    Q_OBJECT

private slots:
    void killedAfterTypingOffersTheEditsBack_data();
    void killedAfterTypingOffersTheEditsBack();
};

void TestCardRecovery::killedAfterTypingOffersTheEditsBack_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("はい: the card with the edits") << true;
    QTest::newRow("いいえ: the edits forgotten") << false;
}

void TestCardRecovery::killedAfterTypingOffersTheEditsBack()
{
    QFETCH(bool, restore);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString data = dir.filePath(RecordController::DataFileName);
    const QString card = dir.filePath(CardFile);
    QVERIFY(writeFile(data, asciiRecords(3)));

    {
        const auto first = startDriver(dir.path(), QStringLiteral(PROGRAM_DRIVER));
        QVERIFY(waitForReport(*first, [](const DriverReport& r) { return r.windows.contains("mdiMain"); }));
        QVERIFY(tell(*first, "type 0 cantare"));
        QVERIFY(tell(*first, "type 5 " + QUrl::toPercentEncoding(QStringLiteral("canterò"))));
        const auto holdsBoth = [&card] {
            const std::optional<RecoveryFile::Edits> kept = RecoveryFile::decode(readFile(card));
            return kept && kept->texts[0] == QStringLiteral("cantare") && kept->texts[5] == QStringLiteral("canterò");
        };
        // The edits reach the recovery file some time after the key, and a kill before that would
        // leave nothing to offer. The loop also ends on timeout, hence the check after it.
        QElapsedTimer clock;
        clock.start();
        while (!holdsBoth() && clock.elapsed() < 10000)
            QTest::qWait(20);
        qInfo("the edits were in %s %lld ms after the last key", qPrintable(CardFile), clock.elapsed());
        QVERIFY(holdsBoth());
        // Written directly, not through tell(): the process dies before it could report the
        // command done.
        first->write("die\n");
        QVERIFY(first->waitForFinished(30000));
        QCOMPARE(first->exitStatus(), QProcess::CrashExit);
    }
    QCOMPARE(readFile(data), asciiRecords(3));

    // The driver reads the variable once, as it starts, so it must be set before startDriver. The
    // same Yes later answers the question about saving.
    if (restore)
        qputenv("QUINDARA_DRIVER_ANSWER", "yes");
    // Also runs when a check returns early, so the next data row does not inherit the Yes.
    const auto unset = qScopeGuard([] { qunsetenv("QUINDARA_DRIVER_ANSWER"); });
    const auto next = startDriver(dir.path(), QStringLiteral(PROGRAM_DRIVER));
    QVERIFY(waitForReport(*next, [](const DriverReport& r) { return r.windows.contains("mdiMain"); }));
    QCOMPARE(DriverReport::parse(next->peek(1 << 20)).messages, QStringList{EditRecovery::question()});
    if (restore) {
        QCOMPARE(lastState(*next), typedCard());
        // Shown, not saved.
        QCOMPARE(readFile(data), asciiRecords(3));
    } else {
        // mid() gives an empty list when no state came, so the comparison fails instead of
        // indexing out of range.
        QCOMPARE(lastState(*next).mid(2, 1), QStringList{QStringLiteral("r1 f0")});
        QCOMPARE(readFile(card), QByteArray());
    }
    // Closing the frame asks about the edits, when there are any, and the answer saves them.
    const Outcome end = finish(*next);
    QCOMPARE(end.status, 0);
    QStringList asked{EditRecovery::question()};
    if (restore)
        asked << Messages::saveEdits();
    QCOMPARE(end.messages, asked);
    QCOMPARE(readFile(data), restore ? typedRecords() : asciiRecords(3));
    QVERIFY(!QFileInfo::exists(card));

    // Nothing is offered again.
    const Outcome again = finish(*startDriver(dir.path(), QStringLiteral(PROGRAM_DRIVER)));
    QCOMPARE(again.messages, QStringList());
    QCOMPARE(again.status, 0);
}

QTEST_MAIN(TestCardRecovery)
#include "tst_cardrecovery.moc"
