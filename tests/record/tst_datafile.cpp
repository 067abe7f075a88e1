#include "datafile.h"
#include "fieldcodec.h"
#include "filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

VerbRecord sampleRecord(const QString& infinitive)
{
    VerbRecord record;
    record.storeField(0, infinitive);
    record.storeField(1, QStringLiteral("parlato"));
    record.storeField(3, QStringLiteral("avere"));
    for (int j = 0; j < VerbRecord::FormCount; ++j)
        record.Forms[size_t(j)] = VerbRecord::fixedWidth(QStringLiteral("form%1").arg(j));
    return record;
}

QByteArray recordBytes(const VerbRecord& record)
{
    QByteArray bytes;
    for (int k = 0; k < VerbRecord::FieldCount; ++k)
        bytes += FieldCodec::encode(record.field(k));
    return bytes;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A journal entry as a write leaves it before it touches the data file.
QByteArray journalEntry(quint32 number, const QByteArray& record)
{
    QByteArray entry("QJNL0001");
    for (int i = 0; i < 4; ++i)
        entry += char((number >> (8 * i)) & 0xFF);
    entry += record;
    quint32 hash = 2166136261u;
    for (const char c : std::as_const(entry))
        hash = (hash ^ uchar(c)) * 16777619u;
    for (int i = 0; i < 4; ++i)
        entry += char((hash >> (8 * i)) & 0xFF);
    return entry;
}

} // namespace

class TestDataFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void recordCount_data();
    void recordCount();
    void isStored_data();
    void isStored();
    void missingFileIsCreatedEmpty();
    void writePastTheEndExtendsTheFile();
    void writeOverwritesOnlyItsSlot();
    void readPastTheEndGivesSpaces();
    void readOfAPartialSlot();
    void readOfAZeroFilledSlotGivesSpaces();
    void singleByteRecordReadsBackTheSame();
    void principalRowsMatchTheRecords();
    void readRecordsVisitsEachRecordInOrder();
    void secondOpenFailsOnTheLock();
    void openFailsOnADirectory();
    void failedWriteLeavesTheLengthUnchanged();
    void openCompletesAWriteCutShort_data();
    void openCompletesAWriteCutShort();
    void noJournalStaysAfterClose();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("morvane.dat")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDataFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDataFile::recordCount_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("count");

    QTest::newRow("empty") << qint64(0) << 0;
    QTest::newRow("half a record rounds to even zero") << qint64(530) << 0;
    QTest::newRow("just over half a record") << qint64(531) << 1;
    QTest::newRow("one record") << qint64(1060) << 1;
    QTest::newRow("one and a half rounds to even two") << qint64(1590) << 2;
    QTest::newRow("just under one and a half") << qint64(1589) << 1;
    QTest::newRow("two and a half rounds to even two") << qint64(2650) << 2;
    QTest::newRow("three records and a little") << qint64(3180 + 7) << 3;
    QTest::newRow("the limit") << qint64(32767) * 1060 << 32767;
    QTest::newRow("past the limit is capped") << qint64(40000) * 1060 << 32767;
}

void TestDataFile::recordCount()
{
    QFETCH(qint64, length);
    QFETCH(int, count);
    QCOMPARE(DataFile::recordCount(length), count);
}

void TestDataFile::isStored_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("stored");

    QTest::newRow("record 1 of an empty file") << 1 << qint64(0) << false;
    QTest::newRow("record 1 of one record") << 1 << qint64(1060) << true;
    QTest::newRow("record 2 of one record") << 2 << qint64(1060) << false;
    QTest::newRow("record 2 of one and a half") << 2 << qint64(1590) << false;
    QTest::newRow("the last whole record") << 3 << qint64(3180) << true;
    QTest::newRow("no record zero") << 0 << qint64(3180) << false;
    QTest::newRow("past the 16-bit limit") << 32768 << qint64(40000) * 1060 << false;
}

void TestDataFile::isStored()
{
    QFETCH(int, number);
    QFETCH(qint64, length);
    QFETCH(bool, stored);
    QCOMPARE(DataFile::isStored(number, length), stored);
}

void TestDataFile::missingFileIsCreatedEmpty()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(QFile::exists(path()));
    QCOMPARE(file.length(), 0);
    QCOMPARE(DataFile::recordCount(file.length()), 0);
}

void TestDataFile::writePastTheEndExtendsTheFile()
{
    DataFile file;
    QVERIFY(file.open(path()));
    const VerbRecord record = sampleRecord(QStringLiteral("parlò"));
    QVERIFY(file.writeRecord(3, record));
    QCOMPARE(file.length(), 3180);
    file.close();

    const QByteArray bytes = fileBytes(path());
    QCOMPARE(bytes.size(), 3180);
    QCOMPARE(bytes.mid(2120), recordBytes(record));
    QCOMPARE(bytes.mid(2120, 20).toHex(), QByteArray("7061726cf093202020202020202020202020202020").left(40));

    // The hole left before record 3 reads as empty fields.
    QVERIFY(file.open(path()));
    QCOMPARE(file.readRecord(1), VerbRecord());
    QCOMPARE(file.readRecord(3), record);
}

void TestDataFile::writeOverwritesOnlyItsSlot()
{
    QByteArray before;
    for (int i = 0; i < 3 * 1060; ++i)
        before += char('a' + i % 26);
    writeBytes(path(), before);

    DataFile file;
    QVERIFY(file.open(path()));
    const VerbRecord record = sampleRecord(QStringLiteral("credere"));
    QVERIFY(file.writeRecord(2, record));
    file.close();

    const QByteArray after = fileBytes(path());
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.left(1060), before.left(1060));
    QCOMPARE(after.mid(1060, 1060), recordBytes(record));
    QCOMPARE(after.mid(2120), before.mid(2120));
}

void TestDataFile::readPastTheEndGivesSpaces()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, sampleRecord(QStringLiteral("dormire"))));
    QCOMPARE(file.readRecord(2), VerbRecord());
    QCOMPARE(file.readRecord(32767), VerbRecord());
}

void TestDataFile::readOfAPartialSlot()
{
    const VerbRecord first = sampleRecord(QStringLiteral("finire"));
    writeBytes(path(), recordBytes(first) + QByteArray("cantare             cant"));

    DataFile file;
    QVERIFY(file.open(path()));
    QCOMPARE(file.readRecord(1), first);
    const VerbRecord partial = file.readRecord(2);
    QCOMPARE(partial.Infinitive, QStringLiteral("cantare             "));
    QCOMPARE(partial.PastParticiple, QStringLiteral("cant                "));
    QCOMPARE(partial.Gerund, QString(20, ' '));
    QCOMPARE(partial.Forms[47], QString(20, ' '));
}

void TestDataFile::readOfAZeroFilledSlotGivesSpaces()
{
    writeBytes(path(), QByteArray(2 * 1060, '\0'));
    DataFile file;
    QVERIFY(file.open(path()));
    QCOMPARE(file.readRecord(1), VerbRecord());
    QCOMPARE(file.readRecord(2), VerbRecord());
}

void TestDataFile::singleByteRecordReadsBackTheSame()
{
    VerbRecord record;
    for (int k = 0; k < VerbRecord::FieldCount; ++k) {
        QString text;
        for (int c = 0; c < 20; ++c)
            text += QChar(k % 2 ? 0x21 + (k * 20 + c) % 94 : 0xFF61 + (k + c) % 63);
        record.storeField(k, text);
    }
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, record));
    QCOMPARE(file.readRecord(1), record);
}

void TestDataFile::principalRowsMatchTheRecords()
{
    DataFile file;
    QVERIFY(file.open(path()));
    for (int n = 1; n <= 300; ++n)
        QVERIFY(file.writeRecord(n, sampleRecord(QStringLiteral("verbo%1").arg(n))));
    const PrincipalRows rows = file.readPrincipalRows(301);
    QCOMPARE(rows.count(), 301);
    for (int n = 1; n <= 300; ++n) {
        const VerbRecord record = file.readRecord(n);
        for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
            QCOMPARE(rows.text(n - 1, f), record.field(f));
    }
    for (int f = 0; f < VerbRecord::PrincipalCount; ++f)
        QCOMPARE(rows.text(300, f), QString(VerbRecord::FieldLength, QLatin1Char(' ')));
}

void TestDataFile::readRecordsVisitsEachRecordInOrder()
{
    DataFile file;
    QVERIFY(file.open(path()));
    // More than one block, and a last record cut short.
    for (int n = 1; n <= 600; ++n)
        QVERIFY(file.writeRecord(n, sampleRecord(QStringLiteral("verbo%1").arg(n))));
    QVERIFY(::ftruncate(file.handle(), off_t(599) * DataFile::RecordLength + 30) == 0);
    QList<int> numbers;
    const bool whole = file.readRecords(1, 600, [&](int number, const VerbRecord& record) {
        numbers << number;
        if (record != file.readRecord(number))
            QTest::qFail(qPrintable(QStringLiteral("record %1 differs").arg(number)), __FILE__, __LINE__);
        return true;
    });
    QVERIFY(whole);
    QCOMPARE(numbers.size(), 600);
    QCOMPARE(numbers.first(), 1);
    QCOMPARE(numbers.last(), 600);

    int visited = 0;
    QVERIFY(!file.readRecords(1, 600, [&](int number, const VerbRecord&) { return ++visited, number < 300; }));
    QCOMPARE(visited, 300);
}

void TestDataFile::secondOpenFailsOnTheLock()
{
    DataFile first;
    QVERIFY(first.open(path()));
    DataFile second;
    QVERIFY(!second.open(path()));
    QVERIFY(second.isLockedElsewhere());
    QVERIFY(!second.isOpen());
    first.close();
    QVERIFY(second.open(path()));
}

void TestDataFile::openFailsOnADirectory()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("morvane.dat")));
    DataFile file;
    QVERIFY(!file.open(path()));
    QVERIFY(!file.errorString().isEmpty());
}

void TestDataFile::failedWriteLeavesTheLengthUnchanged()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, sampleRecord(QStringLiteral("amare"))));
    const QByteArray before = fileBytes(path());

    // A file-size limit just past the present length lets the write start and then fail.
    bool written;
    QString error;
    {
        const FileSizeLimit limit(before.size() + 500);
        QVERIFY(limit.ok());
        written = file.writeRecord(2, sampleRecord(QStringLiteral("temere")));
        error = file.errorString();
    }

    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(file.length(), before.size());
    QCOMPARE(fileBytes(path()), before);
    QVERIFY(file.writeRecord(2, sampleRecord(QStringLiteral("temere"))));
    QCOMPARE(file.length(), 2120);
}

void TestDataFile::openCompletesAWriteCutShort_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("entryWhole");

    QTest::newRow("record half new, half old") << 2 << true;
    QTest::newRow("new record cut off at the end") << 4 << true;
    QTest::newRow("entry cut short: the file is left as it is") << 2 << false;
}

void TestDataFile::openCompletesAWriteCutShort()
{
    QFETCH(int, number);
    QFETCH(bool, entryWhole);

    const QByteArray older = recordBytes(sampleRecord(QStringLiteral("vecchio")));
    const QByteArray newer = recordBytes(sampleRecord(QStringLiteral("nuovo")));
    QByteArray torn = older.repeated(3);
    // A kill stops a write between two pages.
    if (number <= 3)
        torn.replace((number - 1) * 1060, 500, newer.left(500));
    else
        torn += newer.left(300);
    writeBytes(path(), torn);
    const QByteArray entry = journalEntry(quint32(number), newer);
    writeBytes(path() + "-journal", entryWhole ? entry : entry.left(700));

    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(!QFile::exists(path() + "-journal"));
    const QByteArray bytes = fileBytes(path());
    if (entryWhole) {
        QCOMPARE(bytes.mid((number - 1) * 1060, 1060), newer);
        QCOMPARE(bytes.size(), qMax(3, number) * 1060);
    } else {
        QCOMPARE(bytes, torn);
    }
    QCOMPARE(bytes.left(1060), number == 1 ? newer : older);
}

void TestDataFile::noJournalStaysAfterClose()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, sampleRecord(QStringLiteral("amare"))));
    QCOMPARE(QFileInfo(path() + "-journal").size(), 0);
    file.close();
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"morvane.dat"});
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
