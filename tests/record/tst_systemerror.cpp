// SPDX-License-Identifier: GPL-2.0-or-later
#include "systemerror.h"

#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstring>

// The reason under a message is in the program's language, whatever the C library's locale.
class TestSystemError : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first and then the slot of the bare name once for each
    // row it made.
    void reasonsAreThePrograms_data();
    void reasonsAreThePrograms();
    void deviceReasonIsTheProgramsWhenTheSystemGaveIt();
};

void TestSystemError::reasonsAreThePrograms_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << ENOSPC << QStringLiteral("デバイスに空き領域がありません");
    QTest::newRow("read error") << EIO << QStringLiteral("入出力エラーです");
    QTest::newRow("file size limit") << EFBIG << QStringLiteral("ファイルが大きすぎます");
    QTest::newRow("no permission") << EACCES << QStringLiteral("許可がありません");
    QTest::newRow("read-only file system") << EROFS << QStringLiteral("読み込み専用のファイルシステムです");
    // The expected text is asked of the C library at run time, so the row holds in whatever locale
    // the test runs.
    QTest::newRow("one the program never meets is the C library's")
        << EDOM << QString::fromLocal8Bit(std::strerror(EDOM));
}

void TestSystemError::reasonsAreThePrograms()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QCOMPARE(SystemError::text(error), reason);
}

void TestSystemError::deviceReasonIsTheProgramsWhenTheSystemGaveIt()
{
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full");
    // The device opens for writing but refuses every byte with ENOSPC. Unbuffered makes the
    // refusal show in this call; with a buffer, write would accept the byte and return 1.
    QCOMPARE(full.write("x", 1), qint64(-1));
    // Copied at once, since a later library call may overwrite errno.
    const int error = errno;
    QCOMPARE(SystemError::deviceText(full, error), QStringLiteral("デバイスに空き領域がありません"));
    // An errno left by some earlier call does not stand in for the device's own reason.
    QFile closed;
    // The warning has to be announced before the write that causes it, and the test fails if it
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QFile, \"\"): device not open");
    QCOMPARE(closed.write("x", 1), qint64(-1));
    QCOMPARE(SystemError::deviceText(closed, ENOSPC), closed.errorString());
    // Two empty strings would pass the comparison above as well.
    QVERIFY(!closed.errorString().isEmpty());
}

QTEST_GUILESS_MAIN(TestSystemError)
#include "tst_systemerror.moc"
