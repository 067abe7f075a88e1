// SPDX-License-Identifier: GPL-2.0-or-later
#include "recordcontroller.h"
#include "testsupport.h"
#include "verbcollection.h"

#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Without a participle, that field carries a null string. As an overwrite row, a blank field
// leaves the stored text alone, so one helper builds both whole records and partial rows.
QByteArray verb(const QString& infinitive, const QString& participle = QString())
{
    return recordBytes(QStringList{infinitive, participle});
}

QByteArray threeVerbs()
{
    return verb(QStringLiteral("amare")) + verb(QStringLiteral("bere")) + verb(QStringLiteral("cadere"));
}

// Every signal of the collection as one line, with the file's bytes of a written record beside its texts.
struct Listener {
    // The lambdas capture this and are connected without a context object, so the connections last
    // as long as the collection. Declare the listener after the collection, never copy or move it,
    // and let the collection emit nothing once it is gone.
    explicit Listener(VerbCollection& records)
    {
        // Builds one slot for both signals that carry a written record. The file is read back
        // inside the slot, so the bytes must be on disk before the signal is emitted. Numbers
        // start at 1: record 3 is compared with the 1060 bytes from offset 2120.
        const auto written = [this](const char* what) {
            return [this, what](int number, const VerbRecord& record, const StoredRecord& stored) {
                heard
                    << QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(number).arg(record.Infinitive.trimmed());
                // What a listener is handed must be what the file now holds.
                bytesMatch = bytesMatch && stored.number == number &&
                             readFile().mid((number - 1) * 1060, 1060) == QByteArray(stored.bytes.data(), 1060);
            };
        };
        QObject::connect(&records, &VerbCollection::saved, written("saved"));
        QObject::connect(&records, &VerbCollection::overwritten, written("overwritten"));
        QObject::connect(&records, &VerbCollection::appended, [this](int first, int count) {
            heard << QStringLiteral("appended %1 %2").arg(first).arg(count);
        });
        QObject::connect(&records, &VerbCollection::removed,
                         [this](int number) { heard << QStringLiteral("removed %1").arg(number); });
        QObject::connect(&records, &VerbCollection::reloaded,
                         [this](int count) { heard << QStringLiteral("reloaded %1").arg(count); });
    }
    QStringList heard;
    // Once false it stays false, so one check after the last change covers every written record.
    // It also stays true when only appended, removed or reloaded is heard.
    bool bytesMatch = true;
};

} // namespace

class TestVerbCollection : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openTellsReloaded();
    void changesAreToldOnceWritten_data();
    void changesAreToldOnceWritten();
    void failedOrStoppedChangesAreNotTold();
    void overwritesAreToldPerRecord_data();
    void overwritesAreToldPerRecord();

private:
    // Declared before m_here so that implicit destruction, which runs in reverse, keeps the order
    // used in cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<WorkingDirectory> m_here;
};

// Runs before each test function and each data row, so every case starts from a new directory and
// the same three records.
void TestVerbCollection::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_here = std::make_unique<WorkingDirectory>(m_dir->path());
    QVERIFY(writeFile(RecordController::DataFileName, threeVerbs()));
}

void TestVerbCollection::cleanup()
{
    m_here.reset();
    m_dir.reset();
}

void TestVerbCollection::openTellsReloaded()
{
    VerbCollection records;
    // Connected before open(), unlike in the other tests, which open first to keep the reloaded
    // line out of what they compare.
    Listener listener(records);
    QVERIFY(records.open(RecordController::DataFileName));
    QCOMPARE(listener.heard, QStringList{QStringLiteral("reloaded 3")});
    QCOMPARE(records.path(), QDir(m_dir->path()).absoluteFilePath(RecordController::DataFileName));
}

// The change column holds an action and, for save and remove, a record number.
void TestVerbCollection::changesAreToldOnceWritten_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("a stored record saved")
        << "save 2" << QStringList{"saved 2 bevere"} << verb("amare") + verb("bevere") + verb("cadere");
    // Number 4 is one past the last of three records: the file grows, yet the change is told as
    // saved, not as appended.
    QTest::newRow("a new record saved after the last")
        << "save 4" << QStringList{"saved 4 bevere"} << threeVerbs() + verb("bevere");
    QTest::newRow("records appended") << "append" << QStringList{"appended 4 2"}
                                      << threeVerbs() + verb("dire") + verb("essere");
    // The later records move up, so bere becomes record 1, but only the removed number is told.
    QTest::newRow("the first record removed")
        << "remove 1" << QStringList{"removed 1"} << verb("bere") + verb("cadere");
    QTest::newRow("the last record removed") << "remove 3" << QStringList{"removed 3"} << verb("amare") + verb("bere");
}

void TestVerbCollection::changesAreToldOnceWritten()
{
    QFETCH(QString, change);
    QFETCH(QStringList, heard);
    QFETCH(QByteArray, file);
    VerbCollection records;
    QVERIFY(records.open(RecordController::DataFileName));
    Listener listener(records);
    // "save 2" gives "save" and "2", while "append" gives a single word, so words[1] may be read
    // only in the other two branches. Anything that is neither save nor append is taken as a
    // removal.
    const QStringList words = change.split(u' ');
    if (words[0] == "save") {
        VerbRecord record;
        record.storeField(0, QStringLiteral("bevere"));
        StoredRecord asRead;
        QVERIFY(records.saveRecord(words[1].toInt(), record, asRead));
    } else if (words[0] == "append") {
        QVERIFY(records.appendRecords(4, verb("dire") + verb("essere"), {}));
    } else {
        QVERIFY(records.removeRecord(words[1].toInt()));
    }
    QCOMPARE(listener.heard, heard);
    QVERIFY(listener.bytesMatch);
    QCOMPARE(readFile(), file);
    QCOMPARE(records.recordCount(), int(file.size() / 1060));
}

// One listener spans all three attempts, so the empty list and the unchanged file at the end cover
// each of them.
void TestVerbCollection::failedOrStoppedChangesAreNotTold()
{
    VerbCollection records;
    QVERIFY(records.open(RecordController::DataFileName));
    Listener listener(records);
    StoredRecord asRead;
    // Record numbers are 16-bit: the write is refused.
    QVERIFY(!records.saveRecord(DataFile::MaxRecords + 1, VerbRecord(), asRead));
    QVERIFY(!records.appendRecords(4, verb("dire") + verb("essere"), [](int) { return false; }));
    std::vector<VerbCollection::Overwrite> rows;
    const QByteArray row = verb(QString(), QStringLiteral("bevuto"));
    // The row holds a pointer into the byte array, which must stay alive and unmodified until the
    // call returns.
    rows.push_back({2, row.constData()});
    // Starts at -1 so that the 0 expected below can only come from the call itself.
    int written = -1;
    QVERIFY(!records.overwriteRecords(
        rows, 4, verb("dire"), [](int) { return false; }, written));
    QCOMPARE(written, 0);
    QCOMPARE(listener.heard, QStringList());
    QCOMPARE(readFile(), threeVerbs());
}

void TestVerbCollection::overwritesAreToldPerRecord_data()
{
    QTest::addColumn<bool>("secondName");
    QTest::newRow("the file replaced") << false;
    // A file with a second hard link cannot be replaced: it takes the rows one record at a time.
    QTest::newRow("one record at a time") << true;
}

// Both ways must leave the same file and differ only in what is told. Replacing the file tells
// each record once, in its final state and in order of first mention: 3, then 1. Writing record by
// record tells every row, so record 3 is heard first as "cadere", its infinitive still untouched,
// and later as "cadere!".
void TestVerbCollection::overwritesAreToldPerRecord()
{
    QFETCH(bool, secondName);
    if (secondName)
        QCOMPARE(::link(qPrintable(RecordController::DataFileName), "second-name.dat"), 0);
    VerbCollection records;
    QVERIFY(records.open(RecordController::DataFileName));
    Listener listener(records);
    // Two rows name record 3: both go over it, in order; a field of spaces leaves the stored one.
    const QByteArray first = verb(QString(), QStringLiteral("caduto"));
    const QByteArray second = verb(QStringLiteral("cadere!"));
    const QByteArray other = verb(QString(), QStringLiteral("amato"));
    std::vector<VerbCollection::Overwrite> rows{
        {3, first.constData()}, {1, other.constData()}, {3, second.constData()}};
    int written = 0;
    QVERIFY(records.overwriteRecords(rows, 4, verb("dire"), {}, written));
    // Counts rows, not distinct records: three rows touch two records, and the appended one is not
    // included.
    QCOMPARE(written, 3);
    const QStringList heard =
        secondName ? QStringList{"overwritten 3 cadere", "overwritten 1 amare", "overwritten 3 cadere!", "appended 4 1"}
                   : QStringList{"overwritten 3 cadere!", "overwritten 1 amare", "appended 4 1"};
    QCOMPARE(listener.heard, heard);
    QVERIFY(listener.bytesMatch);
    // Record 3 combines both of its rows: the first sets caduto, and the second changes the
    // infinitive while its blank participle keeps caduto.
    QCOMPARE(readFile(), verb("amare", "amato") + verb("bere") + verb("cadere!", "caduto") + verb("dire"));
}

QTEST_GUILESS_MAIN(TestVerbCollection)
#include "tst_verbcollection.moc"
