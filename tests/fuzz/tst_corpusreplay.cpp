// SPDX-License-Identifier: GPL-2.0-or-later
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdint>

// The fuzz target this driver is linked with; it aborts on a broken property.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Runs each file of the corpus folder through the fuzz target, one test row per file, so that the
// inputs kept there are tried in an ordinary test run.
class TestCorpusReplay : public QObject {
    Q_OBJECT

private slots:
    void corpusIsNotEmpty();
    void replay_data();
    void replay();

private:
    static QFileInfoList corpus()
    {
        return QDir(QStringLiteral(QUINDARA_CORPUS)).entryInfoList(QDir::Files, QDir::Name);
    }
};

void TestCorpusReplay::corpusIsNotEmpty()
{
    // A folder that does not exist lists as empty too; the message names the path looked in.
    QVERIFY2(!corpus().isEmpty(), QUINDARA_CORPUS);
}

void TestCorpusReplay::replay_data()
{
    QTest::addColumn<QString>("path");
    for (const QFileInfo& entry : corpus())
        QTest::newRow(qPrintable(entry.fileName())) << entry.filePath();
}

void TestCorpusReplay::replay()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A broken property aborts the whole process, so the rows after it do not run.
    QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())), 0);
}

QTEST_GUILESS_MAIN(TestCorpusReplay)
#include "tst_corpusreplay.moc"
