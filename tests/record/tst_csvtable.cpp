// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvexport.h"
#include "csvimportplan.h"
#include "csvsource.h"
#include "csvtable.h"
#include "datafile.h"
#include "fieldcodec.h"
#include "filerecords.h"
#include "filesizelimit.h"
#include "libcsvrows.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The record layer takes the headings from above; any 53 texts serve here, the first being the header's mark.
QStringList headings()
{
    // This first heading is what the tests hand to CsvImportPlan::check() for telling a header row
    // from a record.
    QStringList list{QStringLiteral("不定法")};
    for (int k = 1; k < VerbRecord::FieldCount; ++k)
        list << QStringLiteral("欄 %1").arg(k);
    return list;
}

QByteArray headerRow()
{
    // The headings contain no comma, quote or line break, so joining them gives exactly what the
    // export should write.
    return headings().join(QLatin1Char(',')).toUtf8() + "\r\n";
}

// A row of 53 fields: the given ones first, the rest empty.
QByteArray row(const QList<QByteArray>& fields)
{
    // The caller gives the bytes as they stand in the CSV, quotes included, and adds the line end
    // itself. That lets a test append further fields, as in row({"a"}) + ",x,y", to get 55.
    QList<QByteArray> all = fields;
    while (all.size() < VerbRecord::FieldCount)
        all << QByteArray();
    return all.join(',');
}

VerbRecord record(const QStringList& fields)
{
    // storeField() does the conversion to stored bytes, so a text too long or with a character
    // that cannot be stored is already changed here. The list must not have more than 53 fields.
    VerbRecord r;
    for (int k = 0; k < fields.size(); ++k)
        r.storeField(k, fields.at(k));
    return r;
}

// Records as texts, read from no file, as the card's are.
class TextRecords : public RecordSequence {
public:
    // Takes its own copy of the records, so no data file has to stay open while they are visited.
    explicit TextRecords(QList<VerbRecord> records) : m_records(std::move(records)) {}
    int count() const override { return int(m_records.size()); }
    bool visit(const VisitRecord& visit) const override
    {
        // Records are numbered from 1 while the list counts from 0. A visitor that returns false
        // ends the visit, and the caller learns of it by the false returned.
        for (int i = 0; i < count(); ++i) {
            if (!visit(i + 1, m_records.at(i)))
                return false;
        }
        return true;
    }

private:
    QList<VerbRecord> m_records;
};

// Records "verbo 0", "verbo 1", ... as the file holds them: more than one block of the data file's append.
QByteArray numberedVerbs(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += recordBytes(record({QStringLiteral("verbo %1").arg(i)}));
    return bytes;
}

// Reads a whole table into texts. The result of read() is not looked at, so a read that fails
// shows up as missing rows. The encoding is written through the pointer, which must not be null.
QList<QStringList> readRows(const QByteArray& bytes, CsvTable::Encoding* encoding)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvTable table(buffer);
    QList<QStringList> rows;
    table.read([&](int, const std::vector<QByteArrayView>& fields, qint64, qint64) {
        QStringList texts;
        // The fields are views that own no bytes, so their texts are copied out before the
        // callback returns. They are read as UTF-8 even when the file is in code page 932: the
        // table hands them over converted.
        for (const QByteArrayView field : fields)
            texts << QString::fromUtf8(field);
        rows << texts;
        return true;
    });
    *encoding = table.encoding();
    return rows;
}

// Writes a problem as row:column:kind:count:text, the form used in report_data(): "2:0:fields:55:"
// is row 2 with 55 fields. Rows count from 1 with the header included, columns from 0.
QString describe(const CsvImportPlan::Problem& p)
{
    // The names are picked by the value of the kind, so their order must follow that of the enum;
    // a kind inserted in the middle would shift the names after it.
    static const char* const kinds[] = {"fields", "cut", "unstorable", "limit", "unread", "nul"};
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(p.row)
        .arg(p.column)
        .arg(QLatin1String(kinds[int(p.kind)]))
        .arg(p.count)
        .arg(p.text);
}

} // namespace

// The export tests store records through DataFile and compare the CSV byte for byte. The import
// tests give CSV bytes to CsvImportPlan and compare its problems and the record bytes it would
// store. The append tests interrupt the writing of many records and check that the data file is as
// it was before.
class TestCsvTable : public QObject {
    Q_OBJECT

private slots:
    void init();
    void exportedBytes_data();
    void exportedBytes();
    void exportOfAnEmptyFileIsTheHeader();
    void exportReadsEveryByteAsTheCodecDoes();
    void exportFailureIsReported();
    void exportStopsWhenCancelled();
    void reading_data();
    void reading();
    void report_data();
    void report();
    void reportedRecordsAreTheStoredBytes();
    void nulBytesAreStoredAsSpaces();
    void comparisonWithStoredRecords_data();
    void comparisonWithStoredRecords();
    void comparisonFailsWithTheRead();
    void refused_data();
    void refused();
    void progressComesFromTheFirstByte();
    void sourceNeverWaitsAndRefusesWhatIsNoTable_data();
    void sourceNeverWaitsAndRefusesWhatIsNoTable();
    void formulasAreMarkedAndTheRoundTripIsExact();
    void hardRows_data();
    void hardRows();
    void roundTripGivesTheSameFile();
    void appendWritesAfterTheLastRecord();
    void appendFailingPartWayCutsTheFileBack();
    void appendCancelledCutsTheFileBack();
    void appendKilledPartWayIsCutBackAtTheNextOpen();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("morvane.dat")); }
    QByteArray exported(int count);
    // Replaced by init(), so path() names a file in a folder that the test before has not touched.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCsvTable::init()
{
    // QtTest calls init() before a test function and again before each of its data rows. Assigning
    // the new folder deletes the old one with its files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QByteArray TestCsvTable::exported(int count)
{
    // A file that does not open gives no bytes and an export that fails gives "failed". Neither
    // can pass for a real export, which begins with the byte-order mark.
    DataFile file;
    if (!file.open(path()))
        return QByteArray();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvExport csv(headings());
    return csv.write(buffer, FileRecords(file, count), {}) ? buffer.data() : QByteArray("failed");
}

void TestCsvTable::exportedBytes_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QByteArray>("expected");

    // Stored fields are padded with spaces to 20 bytes; the padding must not reach the CSV.
    QTest::newRow("padding spaces dropped, empty fields empty")
        << QStringList{QStringLiteral("parlare"), QStringLiteral("parlato")} << row({"parlare", "parlato"});
    QTest::newRow("accented letters as themselves")
        << QStringList{QStringLiteral("parlare"), QString(), QString(), QString(), QString(), QStringLiteral("parlò")}
        << row({"parlare", "", "", "", "", "parl\xC3\xB2"});
    QTest::newRow("Japanese") << QStringList{QStringLiteral("話す")} << row({"\xE8\xA9\xB1\xE3\x81\x99"});
    QTest::newRow("a comma is quoted") << QStringList{QStringLiteral("io, tu")} << row({"\"io, tu\""});
    // The three quotes at the end are the doubled inner quote followed by the closing one.
    QTest::newRow("quotes doubled and quoted")
        << QStringList{QStringLiteral("di \"sì\"")} << row({"\"di \"\"s\xC3\xAC\"\"\""});
    // Only spaces at the end are dropped, since they cannot be told from padding.
    QTest::newRow("leading and inner spaces kept, unquoted")
        << QStringList{QStringLiteral("  a  b")} << row({"  a  b"});
    QTest::newRow("a full field of 20 characters")
        << QStringList{QStringLiteral("abcdefghijklmnopqrst")} << row({"abcdefghijklmnopqrst"});
    QTest::newRow("a line break is quoted") << QStringList{QStringLiteral("a\nb")} << row({"\"a\nb\""});
    // The "?" is made when the field is stored, not by the export, so the cup is already lost in
    // the data file. The è beside it can be stored and comes out in UTF-8.
    QTest::newRow("a character code page 932 lacks, as stored")
        << QStringList{QStringLiteral("caffè ☕")} << row({"caff\xC3\xA8 ?"});
}

void TestCsvTable::exportedBytes()
{
    QFETCH(QStringList, fields);
    QFETCH(QByteArray, expected);
    {
        // The block closes the file before exported() opens it a second time.
        DataFile file;
        QVERIFY(file.open(path()));
        QVERIFY(file.writeRecord(1, record(fields)));
        // A second record shows that the first row ends where it should and that nothing of it
        // runs into the next.
        QVERIFY(file.writeRecord(2, record({QStringLiteral("amare")})));
    }
    const QByteArray bytes = exported(2);
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF") + headerRow() + expected + "\r\n" + row({"amare"}) + "\r\n");

    // The same texts from no file come out as the file's bytes do.
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    CsvExport csv(headings());
    // Both kinds of RecordSequence must give the same CSV, so a record's source may not influence
    // its text.
    QVERIFY(csv.write(buffer, TextRecords({record(fields), record({QStringLiteral("amare")})}), {}));
    QCOMPARE(buffer.data(), bytes);
}

void TestCsvTable::exportOfAnEmptyFileIsTheHeader()
{
    // With no record the byte-order mark and the headings are still written.
    QCOMPARE(exported(0), QByteArray("\xEF\xBB\xBF") + headerRow());
}

void TestCsvTable::exportReadsEveryByteAsTheCodecDoes()
{
    // Every pair of bytes once, ten pairs to a field, so that each byte also starts a pair and ends one.
    QByteArray bytes;
    // The high byte comes first, so the bytes run 00 00, 00 01 and so on to FF FF, 131072 in all.
    // A field of 20 bytes starts at an even offset and therefore holds ten whole pairs.
    for (int i = 0; i < 0x10000; ++i)
        bytes += char(i >> 8) + QByteArray(1, char(i & 0xFF));
    // Spaces fill up the last record. A record is 53 times 20 or 1060 bytes; 131072 leaves 692
    // over, so 368 spaces make 124 full records.
    bytes += QByteArray(VerbRecord::RecordLength - bytes.size() % VerbRecord::RecordLength, ' ');
    const int records = int(bytes.size() / VerbRecord::RecordLength);
    {
        QFile file(path());
        // Written without DataFile, because these bytes include pairs that no text given to
        // storeField() would produce.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    const QByteArray csv = exported(records);
    CsvTable::Encoding encoding;
    const QList<QStringList> rows = readRows(csv, &encoding);
    // One row more than the records, for the header; hence rows.at(r + 1) below.
    QCOMPARE(rows.size(), records + 1);
    for (int r = 0; r < records; ++r) {
        QCOMPARE(rows.at(r + 1).size(), VerbRecord::FieldCount);
        for (int k = 0; k < VerbRecord::FieldCount; ++k) {
            // The expected text is decoded from the field's own 20 bytes, so a field ending in
            // half a character does not draw on the next one.
            QString expected = FieldCodec::decode(bytes.constData() + r * VerbRecord::RecordLength + k * 20, 20);
            while (expected.endsWith(QLatin1Char(' ')))
                expected.chop(1);
            // A text that begins like a formula goes out behind an apostrophe.
            const QByteArray field = rows.at(r + 1).at(k).toUtf8();
            QCOMPARE(QString::fromUtf8(CsvTable::withoutFormulaMark(field)), expected);
            // An apostrophe at the start is not proof of a mark, since the stored text may begin
            // with one. It is a mark if what follows it is the whole expected text, and that must
            // be so exactly when the text looks like a formula.
            QCOMPARE(field.startsWith('\'') && field.mid(1) == expected.toUtf8(),
                     CsvTable::looksLikeFormula(expected.toUtf8()));
        }
    }
}

void TestCsvTable::exportFailureIsReported()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, record({QStringLiteral("parlare")})));
    // Linux makes a write to /dev/full fail with "no space left". Without Unbuffered, QFile could
    // keep the bytes in its own buffer and the write would seem to succeed.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full");
    CsvExport csv(headings());
    QVERIFY(!csv.write(full, FileRecords(file, 1), {}));
    // write() returns false for a failure and for a cancelled export alike; wasCancelled() tells
    // them apart.
    QVERIFY(!csv.wasCancelled());
    // The program's words, not the C library's English.
    QCOMPARE(csv.errorString(), QStringLiteral("デバイスに空き領域がありません"));
}

void TestCsvTable::exportStopsWhenCancelled()
{
    {
        DataFile file;
        QVERIFY(file.open(path()));
        // One write at record 3000 gives the export 3000 records to go through, enough for two
        // progress calls with some left over.
        QVERIFY(file.writeRecord(3000, record({QStringLiteral("parlare")})));
    }
    DataFile file;
    QVERIFY(file.open(path()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvExport csv(headings());
    QList<int> seen;
    // Progress comes after every 1024 records. The call at 1024 lets the export go on, the one at
    // 2048 stops it, and the records after that are not reported. A wrong total would stop it at
    // the first call and so fail the comparison of seen.
    QVERIFY(!csv.write(buffer, FileRecords(file, 3000), [&](int done, int total) {
        seen << done;
        return total == 3000 && done < 2048;
    }));
    QVERIFY(csv.wasCancelled());
    QCOMPARE(seen, (QList<int>{1024, 2048}));
}

void TestCsvTable::reading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<bool>("cp932");

    // The same two rows are expected from several spellings of the file. The last field is empty,
    // so a comma at the very end of a row must still give a field.
    const QList<QStringList> two{{QStringLiteral("parlò"), QStringLiteral("話す")}, {QStringLiteral("b"), QString()}};
    QTest::newRow("UTF-8 with byte-order mark, CRLF")
        << QByteArray("\xEF\xBB\xBFparl\xC3\xB2,\xE8\xA9\xB1\xE3\x81\x99\r\nb,\r\n") << two << false;
    QTest::newRow("UTF-8 without byte-order mark, LF")
        << QByteArray("parl\xC3\xB2,\xE8\xA9\xB1\xE3\x81\x99\nb,\n") << two << false;
    QTest::newRow("no line end after the last row")
        << QByteArray("parl\xC3\xB2,\xE8\xA9\xB1\xE3\x81\x99\r\nb,") << two << false;
    // Empty lines give no row, not a row with one empty field.
    QTest::newRow("empty lines skipped") << QByteArray("\r\nparl\xC3\xB2,\xE8\xA9\xB1\xE3\x81\x99\r\n\r\n\nb,\r\n")
                                         << two << false;
    // The byte 98 cannot begin a character in UTF-8, so the table is read as code page 932
    // instead.
    QTest::newRow("code page 932 when not UTF-8")
        << QByteArray("parlo,\x98\x62\x82\xB7\r\n\x83\x65\x83\x58\x83\x67,x\r\n")
        << QList<QStringList>{{QStringLiteral("parlo"), QStringLiteral("話す")},
                              {QStringLiteral("テスト"), QStringLiteral("x")}}
        << true;
    // The literal is split after FF because the b would otherwise be read as another hexadecimal
    // digit of the escape.
    QTest::newRow("a byte neither UTF-8 nor code page 932 reads as U+FFFD, in UTF-8")
        << QByteArray("a\xFF"
                      "b\r\n")
        << QList<QStringList>{{QStringLiteral("a\uFFFDb")}} << false;
    // The ÿ of the text becomes C3 BF in UTF-8, and the replacement makes a lone FF of it. The
    // accented letters around it are valid UTF-8, so one bad byte must not turn the whole file to
    // code page 932.
    QTest::newRow("a stray byte in UTF-8 keeps UTF-8")
        << QStringLiteral("不定法,過去分詞\r\nparlare,parlò\r\nx\xFFy,parlò\r\n").toUtf8().replace("\xC3\xBF", "\xFF")
        << QList<QStringList>{{QStringLiteral("不定法"), QStringLiteral("過去分詞")},
                              {QStringLiteral("parlare"), QStringLiteral("parlò")},
                              {QStringLiteral("x\uFFFDy"), QStringLiteral("parlò")}}
        << false;
    // The reverse case: 80 cannot be read, but the bytes before it make sense only in code page
    // 932, which is therefore kept.
    QTest::newRow("code page 932 with a byte it cannot read")
        << QByteArray("\x98\x62\x82\xB7,\x80\r\n")
        << QList<QStringList>{{QStringLiteral("話す"), QStringLiteral("\uFFFD")}} << true;
    QTest::newRow("quoted comma, doubled quote, line break")
        << QByteArray("\"io, tu\",\"di \"\"s\xC3\xAC\"\"\",\"a\r\nb\"\r\n")
        << QList<QStringList>{{QStringLiteral("io, tu"), QStringLiteral("di \"sì\""), QStringLiteral("a\r\nb")}}
        << false;
    // The separators fall at different distances from the start of a field: after 10, 12 and 11
    // bytes, and after exactly 8. The first row ends with a CR alone and the second with an LF
    // alone.
    QTest::newRow("long fields end at a comma or a line break anywhere in eight bytes")
        << QByteArray("abcdefghij,klmnopqrstuvw\rxyz12345678,9\nabcdefgh,\r\n")
        << QList<QStringList>{{QStringLiteral("abcdefghij"), QStringLiteral("klmnopqrstuvw")},
                              {QStringLiteral("xyz12345678"), QStringLiteral("9")},
                              {QStringLiteral("abcdefgh"), QString()}}
        << false;
    QTest::newRow("spaces belong to the field")
        << QByteArray(" a , b\r\n") << QList<QStringList>{{QStringLiteral(" a "), QStringLiteral(" b")}} << false;
}

void TestCsvTable::reading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, rows);
    QFETCH(bool, cp932);
    CsvTable::Encoding encoding;
    QCOMPARE(readRows(bytes, &encoding), rows);
    QCOMPARE(encoding == CsvTable::Encoding::Cp932, cp932);
}

void TestCsvTable::report_data()
{
    // firstRecord is the number the first accepted row will have in the data file. records is how
    // many rows are taken, and a row with a problem may be among them.
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("firstRecord");
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("problems");

    QTest::newRow("header recognised by its first heading, no problems")
        << headerRow() + row({"parlare"}) + "\r\n" + row({"amare"}) + "\r\n"
        << 1 << true << 2 << QStringList();
    QTest::newRow("no header: every row a record") << row({"parlare"}) + "\r\n" + row({"amare"}) + "\r\n"
                                                   << 1 << false << 2 << QStringList();
    QTest::newRow("fewer fields than 53 are fine")
        << QByteArray("parlare,parlato\r\n") << 1 << false << 1 << QStringList();
    // Row 2 has 53 fields and two more. It is reported but still taken, so both records count.
    QTest::newRow("more than 53 fields") << headerRow() + row({"a"}) + ",x,y\r\n" + row({"b"}) + "\r\n"
                                         << 1 << true << 2 << QStringList{QStringLiteral("2:0:fields:55:")};
    // The text of a cut is what remains of the field.
    QTest::newRow("over 20 bytes of ASCII keeps 20")
        << QByteArray("ok,abcdefghijklmnopqrstuvwxyz\r\n") << 1 << false << 1
        << QStringList{QStringLiteral("1:1:cut:0:abcdefghijklmnopqrst")};
    // In the first field an x stands beyond the 20th byte and is lost, which is a cut. The second
    // field has nothing but spaces there, so nothing is lost and nothing reported.
    QTest::newRow("trailing spaces past 20 are padding, not a cut")
        << QByteArray("abcdefghij                    x ,abc                     \r\n") << 1 << false << 1
        << QStringList{QStringLiteral("1:0:cut:0:abcdefghij")};
    // Nine characters of two bytes and the a make 19 bytes. The next character needs two and only
    // one is left, so it is dropped whole rather than split.
    QTest::newRow("Japanese cut before a double-byte character")
        << QByteArray("ok\r\nx,\xE8\xA9\xB1\xE8\xA9\xB1\xE8\xA9\xB1\xE8\xA9\xB1\xE8\xA9\xB1\xE8\xA9\xB1\xE8\xA9\xB1"
                      "\xE8\xA9\xB1\xE8\xA9\xB1"
                      "a\xE8\xA9\xB1\r\n")
        << 1 << false << 2 << QStringList{QStringLiteral("2:1:cut:0:話話話話話話話話話a")};
    // The limit is in stored bytes, not characters: ten ò fill the 20 bytes and the eleventh is
    // cut.
    QTest::newRow("accented letters take two bytes each")
        << QByteArray("\xC3\xB2\xC3\xB2\xC3\xB2\xC3\xB2\xC3\xB2\xC3\xB2\xC3\xB2\xC3\xB2\xC3\xB2\xC3\xB2\xC3\xB2\r\n")
        << 1 << false << 1 << QStringList{QStringLiteral("1:0:cut:0:òòòòòòòòòò")};
    // The "?" typed after the emoji is a character of the file and is not reported; the report
    // names the character that was lost, not its replacement.
    QTest::newRow("a character stored as ?")
        << QByteArray(",,caf\xC3\xA9 \xE2\x98\x95,\xF0\x9F\x98\x80?\r\n") << 1 << false << 1
        << QStringList{QStringLiteral("1:2:unstorable:0:☕"), QStringLiteral("1:3:unstorable:0:😀")};
    // Unread bytes are counted for the row, here 2, and not placed in a column, so the column is
    // 0.
    QTest::newRow("a byte UTF-8 cannot read is reported by its row and stored as ?")
        << QByteArray("a,b\xFF\xFE\r\nc\r\n") << 1 << false << 2 << QStringList{QStringLiteral("1:0:unread:2:")};
    QTest::newRow("so is one code page 932 cannot read") << QByteArray("\x98\x62\x82\xB7\r\n\x80x\r\n") << 1 << false
                                                         << 2 << QStringList{QStringLiteral("2:0:unread:1:")};
    // This is valid UTF-8 for U+FFFD, so it counts as a character that cannot be stored, not as a
    // byte that cannot be read.
    QTest::newRow("U+FFFD written in the file is a character like any other")
        << QByteArray("a\xEF\xBF\xBD\r\n") << 1 << false << 1 << QStringList{QStringLiteral("1:0:unstorable:0:\uFFFD")};
    // The length is given because QByteArray would otherwise end the literal at the first NUL. The
    // second line holds just a NUL and is still a row, not an empty line.
    QTest::newRow("NUL characters in a field")
        << QByteArray("ok,a\0b\r\n\0\r\n", 11) << 1 << false << 2
        << QStringList{QStringLiteral("1:1:nul:0:"), QStringLiteral("2:0:nul:0:")};
    QTest::newRow("a NUL character past the first eight bytes")
        << QByteArray("abcdefghij\0k\r\n", 14) << 1 << false << 1 << QStringList{QStringLiteral("1:0:nul:0:")};
    // The cup takes three bytes in UTF-8 but one as "?", so 17 letters and the cup are stored in
    // 18 bytes and nothing is cut.
    QTest::newRow("a character that cannot be stored in the last bytes of a field that fits")
        << QByteArray("abcdefghijklmnopq\xE2\x98\x95\r\n") << 1 << false << 1
        << QStringList{QStringLiteral("1:0:unstorable:0:☕")};
    // The letters alone fill the 20 bytes. The "?" would fall behind the cut, so one problem is
    // reported and not two.
    QTest::newRow("a ? past the cut is only the cut")
        << QByteArray("abcdefghijklmnopqrst\xE2\x98\x95\r\n") << 1 << false << 1
        << QStringList{QStringLiteral("1:0:cut:0:abcdefghijklmnopqrst")};
    // The last record number is 32767. From 32766 on, a and b fit; c is row 4, the header being
    // row 1, and the count says that two rows are left out.
    QTest::newRow("rows past the record limit") << headerRow() + "a\r\nb\r\nc\r\nd\r\n"
                                                << 32766 << true << 2 << QStringList{QStringLiteral("4:0:limit:2:")};
    // A first record already past the last number leaves room for none, and check() still succeeds
    // with the report.
    QTest::newRow("a full file takes no row")
        << QByteArray("a\r\n") << 32768 << false << 0 << QStringList{QStringLiteral("1:0:limit:1:")};
}

void TestCsvTable::report()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, firstRecord);
    QFETCH(bool, header);
    QFETCH(int, records);
    QFETCH(QStringList, problems);
    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    CsvImportPlan plan;
    // Problems do not make check() fail; it returns false for a table it refuses or when
    // cancelled.
    QVERIFY(plan.check(buffer, headings().first(), firstRecord, {}));
    QCOMPARE(plan.hasHeader(), header);
    QCOMPARE(plan.recordCount(), records);
    // The record bytes must match the count exactly, as they are appended to the data file in one
    // piece.
    QCOMPARE(plan.records().size(), qsizetype(records) * VerbRecord::RecordLength);
    QStringList found;
    for (const CsvImportPlan::Problem& p : plan.problems())
        found << describe(p);
    QCOMPARE(found, problems);
}

void TestCsvTable::reportedRecordsAreTheStoredBytes()
{
    QBuffer buffer;
    buffer.setData(row({"parl\xC3\xB2", "abcdefghijklmnopqrstuvwxyz", "\xE2\x98\x95"}) + ",extra\r\nsolo\r\n");
    buffer.open(QIODevice::ReadOnly);
    CsvImportPlan plan;
    QVERIFY(plan.check(buffer, headings().first(), 1, {}));
    // The losses reported as problems appear here in the bytes: the long field keeps 20
    // characters, the cup is "?", the 54th field is gone, and a row of one field is filled up to a
    // full record.
    QCOMPARE(plan.records(), recordBytes(record({QStringLiteral("parlò"), QStringLiteral("abcdefghijklmnopqrst"),
                                                 QStringLiteral("?")})) +
                                 recordBytes(record({QStringLiteral("solo")})));
}

void TestCsvTable::nulBytesAreStoredAsSpaces()
{
    QBuffer buffer;
    // The explicit length of 13 keeps the NUL bytes in the test data.
    buffer.setData(QByteArray("ok,a\0b\r\n\0\0x\r\n", 13));
    buffer.open(QIODevice::ReadOnly);
    CsvImportPlan plan;
    QVERIFY(plan.check(buffer, headings().first(), 1, {}));
    QVERIFY(!plan.records().contains('\0'));
    // One space stands for one NUL, so the two before the x still hold their places.
    QCOMPARE(plan.records(), recordBytes(record({QStringLiteral("ok"), QStringLiteral("a b")})) +
                                 recordBytes(record({QStringLiteral("  x")})));
}

void TestCsvTable::comparisonWithStoredRecords_data()
{
    QTest::addColumn<QByteArray>("csv");
    // "row>record" for each row written over; "record:field:before>after" for each change; the new rows' first
    // fields.
    QTest::addColumn<QStringList>("overwrites");
    // Rows in "row>record" count from 0 over the table, while records count from 1 as in the data
    // file. In the changes, fields count from 0.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("changedRecords");
    QTest::addColumn<QStringList>("newRows");

    QTest::newRow("no row names a stored verb")
        << QByteArray("amare\r\ntemere\r\n") << QStringList() << QStringList() << 0 << QStringList{"amare", "temere"};
    // parlare matches its record in both fields given, so it appears in none of the lists.
    QTest::newRow("a row the same as its verb: neither written nor new")
        << QByteArray("amare\r\nparlare,parlato\r\n") << QStringList() << QStringList() << 0 << QStringList{"amare"};
    // An empty field leaves the stored one alone: credere keeps its "credente" although the third
    // field of the row is empty, and partire keeps "partito" and "essere". Row 1, amare, is new,
    // so the overwriting rows are 0 and 2.
    QTest::newRow("two fields of one verb")
        << QByteArray("credere,creduto,,essere\r\namare\r\n" + row({"partire", "", "", "", "", "part-0"}) + "\r\n")
        << QStringList{"0>2", "2>3"} << QStringList{"2:3:avere>essere", "3:5:partire-0>part-0"} << 2
        << QStringList{"amare"};
    // Records 4 and 5 are both doppio; the row goes to 4, and 5 stays as it is.
    QTest::newRow("the first of two stored verbs of one infinitive")
        << QByteArray("doppio,nuovo\r\n") << QStringList{"0>4"} << QStringList{"4:1:primo>nuovo"} << 1 << QStringList();
    // The first row changes parlato to parlatissimo and the second changes it back, adding
    // parlante. Both rows are listed as written over record 1, but the one field that differs in
    // the end is field 2.
    QTest::newRow("rows of one verb in turn: only what the last leaves differs")
        << QByteArray("parlare,parlatissimo\r\nparlare,parlato,parlante\r\n") << QStringList{"0>1", "1>1"}
        << QStringList{"1:2:>parlante"} << 1 << QStringList();
    // After the second row the record is as stored, so not even the overwrites are listed.
    QTest::newRow("rows that undo each other change nothing")
        << QByteArray("parlare,parlatissimo\r\nparlare,parlato\r\n") << QStringList() << QStringList() << 0
        << QStringList();
    QTest::newRow("an empty infinitive is new")
        << QByteArray(",parlato\r\n") << QStringList() << QStringList() << 0 << QStringList{""};
}

// Stored: parlare (its present participle empty), credere, partire, doppio twice.
void TestCsvTable::comparisonWithStoredRecords()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, overwrites);
    QFETCH(QStringList, changes);
    QFETCH(int, changedRecords);
    QFETCH(QStringList, newRows);
    QByteArray stored;
    stored += recordBytes(record({"parlare", "parlato"}));
    stored += recordBytes(record({"credere", "creduto", "credente", "avere"}));
    stored += recordBytes(record({"partire", "partito", "", "essere", "", "partire-0"}));
    stored += recordBytes(record({"doppio", "primo"}));
    stored += recordBytes(record({"doppio", "secondo"}));
    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    CsvImportPlan plan;
    // Five records are stored, so new rows would start at 6.
    QVERIFY(plan.check(buffer, headings().first(), 6, {}));
    // The plan does not read the file itself. It passes a visitor to this function, which calls it
    // with the number and bytes of each stored record and returns whether the reading succeeded.
    QVERIFY(plan.compareWithStored([&stored](const std::function<void(int, const char*)>& visit) {
        for (int n = 0; n < 5; ++n)
            visit(n + 1, stored.constData() + n * VerbRecord::RecordLength);
        return true;
    }));
    QStringList found;
    for (const CsvImportPlan::Overwrite& o : plan.overwrites())
        found << QStringLiteral("%1>%2").arg(o.row).arg(o.number);
    QCOMPARE(found, overwrites);
    found.clear();
    // before and after are fields as stored, padding included, so they are trimmed; the test data
    // there is ASCII, for which Latin-1 reads the same.
    for (const CsvImportPlan::Change& c : plan.changes())
        found << QStringLiteral("%1:%2:%3>%4")
                     .arg(c.number)
                     .arg(c.field)
                     .arg(QString::fromLatin1(c.before.trimmed()), QString::fromLatin1(c.after.trimmed()));
    QCOMPARE(found, changes);
    QCOMPARE(plan.changedRecordCount(), changedRecords);
    found.clear();
    // The infinitive is the first 20 bytes of a record.
    for (int i = 0; i < plan.newRecordCount(); ++i)
        found << QString::fromLatin1(plan.newRecords().mid(i * VerbRecord::RecordLength, 20).trimmed());
    QCOMPARE(found, newRows);
}

void TestCsvTable::comparisonFailsWithTheRead()
{
    QBuffer buffer;
    buffer.setData("parlare,parlato\r\n");
    buffer.open(QIODevice::ReadOnly);
    CsvImportPlan plan;
    QVERIFY(plan.check(buffer, headings().first(), 2, {}));
    // A read that fails without delivering a record must not be taken for an empty store, in which
    // case the rows would count as new.
    QVERIFY(!plan.compareWithStored([](const std::function<void(int, const char*)>&) { return false; }));
}

void TestCsvTable::refused_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("reason");
    const QString utf16 = QStringLiteral("UTF-16 の CSV ファイルは読み込めません。UTF-8 で保存し直してください。");
    const QString utf32 = QStringLiteral("UTF-32 の CSV ファイルは読み込めません。UTF-8 で保存し直してください。");
    const QString parlo = QStringLiteral("parlò,話す\r\n");
    // The result is turned into a QByteArray at once, because what encode() returns still refers
    // to the encoder, a temporary that ends with the statement.
    const auto bytes = [](const QString& text, QStringConverter::Encoding encoding) {
        return QByteArray(QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text));
    };
    QTest::newRow("UTF-16LE") << bytes(parlo, QStringConverter::Utf16LE) << utf16;
    QTest::newRow("UTF-16BE") << bytes(parlo, QStringConverter::Utf16BE) << utf16;
    // The mark of UTF-32LE, FF FE 00 00, begins with that of UTF-16LE, FF FE, so the longer one
    // has to be recognised for the right message to appear.
    QTest::newRow("UTF-32LE") << bytes(parlo, QStringConverter::Utf32LE) << utf32;
    QTest::newRow("UTF-32BE") << bytes(parlo, QStringConverter::Utf32BE) << utf32;
    // The message names the row in which the quote opens, 2, although the reader notices at the
    // end of the file.
    QTest::newRow("a quote left open") << QByteArray("a,b\r\nc,\"d\r\ne,f\r\n")
                                       << QStringLiteral("2 行目で始まる引用符が閉じていません。");
    // One byte over the limit; the size is shown rounded up to 65 MB, so the message does not say
    // that 64 MB is more than 64 MB.
    QTest::newRow("more than 64 MB") << QByteArray(qsizetype(64 << 20) + 1, 'a')
                                     << QStringLiteral(
                                            "ファイルが大きすぎます（65 MB）。読み込めるのは 64 MB までです。");
}

void TestCsvTable::refused()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, reason);
    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    CsvImportPlan plan;
    QVERIFY(!plan.check(buffer, headings().first(), 1, {}));
    // Refused and cancelled both come back as false, and only a refusal has a reason to show.
    QVERIFY(!plan.wasCancelled());
    QCOMPARE(plan.errorString(), reason);
}

// A table of few long rows: the progress, and with it キャンセル, comes while the file is still being read.
void TestCsvTable::progressComesFromTheFirstByte()
{
    // 600 rows of 5004 bytes make 3,002,400 bytes, so the file is about three times the 1 MB after
    // which progress is first reported.
    QByteArray csv;
    for (int i = 0; i < 600; ++i)
        csv += '"' + QByteArray(5000, 'x') + "\"\r\n";
    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    CsvImportPlan plan;
    QList<qint64> seen;
    QVERIFY(!plan.check(buffer, headings().first(), 1, [&](qint64 done, qint64 total) {
        seen << done << total;
        return false;
    }));
    QVERIFY(plan.wasCancelled());
    // One call is expected, after 1 MB. Its total is twice the file's size, 6,004,800, so having
    // read the bytes is not yet the end of the work.
    QCOMPARE(seen, (QList<qint64>{qint64(1) << 20, 2 * csv.size()}));
    QCOMPARE(plan.rowCount(), 0);
}

void TestCsvTable::sourceNeverWaitsAndRefusesWhatIsNoTable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The message is the same whatever the path leads to, including a link, which is judged by its
    // target.
    const QString notRegular = QStringLiteral("nuovi.csv は通常のファイルではありません。");
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << notRegular;
    QTest::newRow("a folder") << QStringLiteral("folder") << notRegular;
    QTest::newRow("a link to /dev/zero") << QStringLiteral("zero") << notRegular;
    QTest::newRow("a file of 3 GB with no bytes on the disk")
        << QStringLiteral("sparse")
        << QStringLiteral("ファイルが大きすぎます（3072 MB）。読み込めるのは 64 MB までです。");
    // An empty reason stands for success. The file has exactly the largest size allowed, so the
    // limit itself is still accepted.
    QTest::newRow("a file of 64 MB is read") << QStringLiteral("64 MB") << QString();
}

void TestCsvTable::sourceNeverWaitsAndRefusesWhatIsNoTable()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString csv = m_dir->filePath(QStringLiteral("nuovi.csv"));
    const QByteArray name = QFile::encodeName(csv);
    if (kind == QLatin1String("fifo")) {
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(csv));
    } else if (kind == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), csv));
    } else {
        QVERIFY(writeFile(csv, QByteArray()));
        // truncate() lengthens the empty file without writing data, so even 3 GB takes up next to
        // no space on the disk.
        QCOMPARE(::truncate(name.constData(), kind == QLatin1String("sparse") ? qint64(3) << 30 : CsvTable::MaxBytes),
                 0);
    }
    // Opening a FIFO for reading used to wait for a writer for ever: the alarm ends the test instead.
    ::alarm(10);
    CsvSource source;
    const bool opened = source.open(csv);
    ::alarm(0);
    // The file must open exactly when no reason for a refusal is expected.
    QCOMPARE(opened, reason.isEmpty());
    QCOMPARE(source.errorString(), reason);
    if (opened)
        QCOMPARE(source.file().size(), CsvTable::MaxBytes);
}

// A text a spreadsheet would run goes out behind an apostrophe, and comes back without it, byte for byte.
void TestCsvTable::formulasAreMarkedAndTheRoundTripIsExact()
{
    // The first six begin with a character that starts a formula, tab and CR among them. "'=x" and
    // "''+y" have apostrophes before such a character and need a mark too, or the import would
    // take off one that belongs to the text. "'plain", "a=b" and the lone apostrophe go out as
    // they are.
    const QStringList fields{QStringLiteral("=1+1"),  QStringLiteral("+39 06"), QStringLiteral("-"),
                             QStringLiteral("@casa"), QStringLiteral("\tx"),    QStringLiteral("\rx"),
                             QStringLiteral("'=x"),   QStringLiteral("''+y"),   QStringLiteral("'plain"),
                             QStringLiteral("a=b"),   QStringLiteral("'")};
    {
        DataFile file;
        QVERIFY(file.open(path()));
        QVERIFY(file.writeRecord(1, record(fields)));
    }
    const QByteArray original = readFile(path());
    const QByteArray csv = exported(1);
    // The header has no line break inside it, so the first CRLF ends it. In the sixth field the CR
    // makes quotes necessary, and the mark goes inside them.
    QCOMPARE(csv.mid(csv.indexOf("\r\n") + 2),
             row({"'=1+1", "'+39 06", "'-", "'@casa", "'\tx", "\"'\rx\"", "''=x", "'''+y", "'plain", "a=b", "'"}) +
                 "\r\n");

    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    CsvImportPlan plan;
    QVERIFY(plan.check(buffer, headings().first(), 1, {}));
    QCOMPARE(plan.problemCount(), qint64(0));
    // Comparing stored bytes shows that the import took off exactly the apostrophes the export had
    // added.
    QCOMPARE(plan.records(), original);
}

void TestCsvTable::hardRows_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QList<QStringList>>("rows");
    const auto utf8 = [](const QString& text) { return text.toUtf8(); };

    QTest::newRow("doubled quotes, quoted comma, empty quoted field")
        << utf8(QStringLiteral("\"di \"\"sì\"\"\",\"io, tu\",\"\",x\r\n"))
        << QList<QStringList>{{QStringLiteral("di \"sì\""), QStringLiteral("io, tu"), QString(), QStringLiteral("x")}};
    // A quote opens a quoted field only at the start of the field; further on it is text.
    QTest::newRow("a quote inside an unquoted field is a character")
        << QByteArray("a\"b,c\"\r\n") << QList<QStringList>{{QStringLiteral("a\"b"), QStringLiteral("c\"")}};
    // The quote after x is followed by a y, so it does not close the field. The comma, the line
    // break and next all become text until the quote before the last line end, which does close
    // it.
    QTest::newRow("a quote after a closing quote stays, and the field goes on over the comma and the line")
        << QByteArray("\"x\"y,z\r\nnext,\"w\"\r\n") << QList<QStringList>{{QStringLiteral("x\"y,z\r\nnext,\"w")}};
    QTest::newRow("line breaks inside quoted fields: CRLF, LF and CR")
        << QByteArray("\"riga\r\nnuova\",\"a\nb\",\"c\rd\"\nsolo\n")
        << QList<QStringList>{{QStringLiteral("riga\r\nnuova"), QStringLiteral("a\nb"), QStringLiteral("c\rd")},
                              {QStringLiteral("solo")}};
    // The table keeps the fields at full length; the cut to 20 bytes comes when they are encoded
    // for storing.
    QTest::newRow("long fields, ASCII and Japanese, cut")
        << utf8(QStringLiteral("abcdefghijklmnopqrstuvwxyz,話話話話話話話話話話話\r\n"))
        << QList<QStringList>{{QStringLiteral("abcdefghijklmnopqrstuvwxyz"), QStringLiteral("話話話話話話話話話話話")}};
    QTest::newRow("emoji, yen, euro, pound and accented letters")
        << utf8(QStringLiteral("😀,¥ 100,€ 5,£,perché è così\r\n"))
        << QList<QStringList>{{QStringLiteral("😀"), QStringLiteral("¥ 100"), QStringLiteral("€ 5"), QStringLiteral("£"),
                               QStringLiteral("perché è così")}};
    // In stored bytes the half-width ｱ takes one, the nine 話 take 18 and the a takes one, which
    // makes 20.
    QTest::newRow("half-width katakana, a full-width space and a field of exactly 20 bytes")
        << utf8(QStringLiteral("ｶﾀｶﾅ,\u3000x,ｱ話話話話話話話話話a\r\n"))
        << QList<QStringList>{
               {QStringLiteral("ｶﾀｶﾅ"), QStringLiteral("\u3000x"), QStringLiteral("ｱ話話話話話話話話話a")}};
    QTest::newRow("an emoji past a full field, a trailing comma, no line end")
        << utf8(QStringLiteral("abcdefghijklmnopqrs😀,"))
        << QList<QStringList>{{QStringLiteral("abcdefghijklmnopqrs😀"), QString()}};
    // The rows are still split, with the open field taking the comma and line break after it; it
    // is the plan that refuses such a table.
    QTest::newRow("a quoted field still open at the end holds the rest")
        << QByteArray("a,\"b\r\nc,d") << QList<QStringList>{{QStringLiteral("a"), QStringLiteral("b\r\nc,d")}};
}

// Rows split as libcsv splits them, and every field stored as the codec stores its text.
void TestCsvTable::hardRows()
{
    QFETCH(QByteArray, csv);
    QFETCH(QList<QStringList>, rows);
    QList<QList<QByteArray>> split;
    // Stays 0 when no quote is left open, since rows count from 1.
    int openQuoteRow = 0;
    QVERIFY(CsvTable::split(
        csv,
        [&](int, const std::vector<QByteArrayView>& fields, qint64, qint64) {
            QList<QByteArray> copy;
            for (const QByteArrayView field : fields)
                copy << field.toByteArray();
            split << copy;
            return true;
        },
        &openQuoteRow));
    // libcsv serves as a second reader, independent of the code under test, for where fields and
    // rows end.
    QCOMPARE(split, LibcsvRows::read(csv));
    CsvTable::Encoding encoding;
    QCOMPARE(readRows(csv, &encoding), rows);

    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    CsvImportPlan plan;
    // A quote left open takes the rest of the table into one field: the plan refuses it.
    QCOMPARE(plan.check(buffer, headings().first(), 1, {}), openQuoteRow == 0);
    if (openQuoteRow != 0)
        return;
    // A record has 53 fields whatever the row gives, so the missing ones are encoded from an empty
    // text, which gives their padding.
    QByteArray expected;
    for (const QStringList& fields : rows) {
        for (int k = 0; k < VerbRecord::FieldCount; ++k)
            expected += FieldCodec::encode(k < fields.size() ? fields.at(k) : QString());
    }
    QCOMPARE(plan.records(), expected);
}

void TestCsvTable::roundTripGivesTheSameFile()
{
    // The empty list is a record of nothing but spaces. It is exported as a row of commas, which
    // is not an empty line, so the reader does not skip it and the records after it keep their
    // numbers.
    const QList<QStringList> verbs{
        {QStringLiteral("parlare"), QStringLiteral("parlato"), QStringLiteral("parlante"), QStringLiteral("avere"),
         QStringLiteral("parlando"), QStringLiteral("parlo"), QStringLiteral("parli"), QStringLiteral("parla")},
        {QStringLiteral("finire"), QString(), QString(), QStringLiteral("avere"), QString(), QStringLiteral("finirò"),
         QStringLiteral("finì"), QStringLiteral("perché"), QStringLiteral("È così")},
        {QStringLiteral("話す"), QStringLiteral("はなす、話せる"), QStringLiteral("ｶﾀｶﾅ"),
         QStringLiteral("一二三四五六七八九十")},
        {QStringLiteral("di \"sì\""), QStringLiteral("io, tu"), QStringLiteral("\"\""), QStringLiteral(","),
         QStringLiteral("a\"b,c\"d")},
        {},
        {QString(), QString(), QString(), QString(), QString(), QStringLiteral("  spazi  dentro"),
         QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("§ ° ¥ £ ¢ ¬ × ÷"), QStringLiteral("\\~")},
    };
    QByteArray original;
    {
        DataFile file;
        QVERIFY(file.open(path()));
        for (int i = 0; i < verbs.size(); ++i)
            QVERIFY(file.writeRecord(i + 1, record(verbs.at(i))));
        // Record 7 holds the bytes that come from elsewhere: a line break and a full 20-byte Japanese field.
        VerbRecord raw = record({QStringLiteral("riga\r\nnuova"), QStringLiteral("ｱ話話話話話話話話話")});
        QVERIFY(file.writeRecord(7, raw));
    }
    original = readFile(path());
    QCOMPARE(original.size(), 7 * VerbRecord::RecordLength);
    const QByteArray csv = exported(7);

    // The copy has the same file name as the original and so needs a folder of its own.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    const QString copy = empty.filePath(QStringLiteral("morvane.dat"));
    DataFile file;
    QVERIFY(file.open(copy));
    QBuffer buffer;
    buffer.setData(csv);
    buffer.open(QIODevice::ReadOnly);
    CsvImportPlan plan;
    QVERIFY(plan.check(buffer, headings().first(), 1, {}));
    QVERIFY(plan.hasHeader());
    QCOMPARE(plan.problems().size(), size_t(0));
    QCOMPARE(plan.recordCount(), 7);
    // The plan's own first record, 1, is where the empty file begins.
    QVERIFY(file.appendRecords(plan.firstRecord(), plan.records(), {}));
    file.close();
    const QByteArray copied = readFile(copy);
    // Comparing record by record first lets a failure name the record; the comparison of the whole
    // files then also covers their length.
    for (int n = 0; n < 7; ++n) {
        const QByteArray before = original.mid(n * VerbRecord::RecordLength, VerbRecord::RecordLength);
        const QByteArray after = copied.mid(n * VerbRecord::RecordLength, VerbRecord::RecordLength);
        QVERIFY2(before == after, qPrintable(QStringLiteral("record %1").arg(n + 1)));
    }
    QCOMPARE(copied, original);
}

void TestCsvTable::appendWritesAfterTheLastRecord()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, record({QStringLiteral("parlare")})));
    const QByteArray added =
        recordBytes(record({QStringLiteral("amare")})) + recordBytes(record({QStringLiteral("temere")}));
    QList<int> progress;
    // The callback gets the number of records written so far. Two records go out in one block, so
    // it is called once, with 2.
    QVERIFY(file.appendRecords(2, added, [&](int written) {
        progress << written;
        return true;
    }));
    QCOMPARE(progress, QList<int>{2});
    QCOMPARE(readFile(path()), recordBytes(record({QStringLiteral("parlare")})) + added);
}

void TestCsvTable::appendFailingPartWayCutsTheFileBack()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, record({QStringLiteral("parlare")})));
    const QByteArray before = readFile(path());
    // More records than the limit below leaves room for, so the append cannot finish.
    const QByteArray added = numberedVerbs(5000);
    {
        // Room for a few thousand records, so the first blocks are written before the write fails.
        FileSizeLimit limit(qint64(3000) * VerbRecord::RecordLength + 530);
        QVERIFY(limit.ok());
        QVERIFY(!file.appendRecords(2, added, {}));
    }
    QCOMPARE(file.errorString(), QStringLiteral("ファイルが大きすぎます"));
    // The length the object reports and the bytes on the disk must both be back at one record, or
    // the next append would leave a gap or write over something.
    QCOMPARE(file.length(), qint64(VerbRecord::RecordLength));
    QCOMPARE(readFile(path()), before);
}

void TestCsvTable::appendCancelledCutsTheFileBack()
{
    DataFile file;
    QVERIFY(file.open(path()));
    QVERIFY(file.writeRecord(1, record({QStringLiteral("parlare")})));
    const QByteArray before = readFile(path());
    // Enough records for at least two blocks, since the second call of the callback is the one
    // that cancels.
    const QByteArray added = numberedVerbs(9000);
    int calls = 0;
    QVERIFY(!file.appendRecords(2, added, [&](int) { return ++calls < 2; }));
    // After the callback returns false it is not called again.
    QCOMPARE(calls, 2);
    QCOMPARE(readFile(path()), before);
}

void TestCsvTable::appendKilledPartWayIsCutBackAtTheNextOpen()
{
    {
        // Closed before the fork, so that parent and child do not share an open data file.
        DataFile file;
        QVERIFY(file.open(path()));
        QVERIFY(file.writeRecord(1, record({QStringLiteral("parlare")})));
    }
    const QByteArray before = readFile(path());
    const QByteArray added = numberedVerbs(9000);
    // A process that dies once the first block of records is in the file, as a kill would leave it.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The child opens the file for itself and leaves from within the progress call, that is,
        // after a block has been written. _exit() runs no destructors, so nothing in the child
        // gets to cut the file back. Status 0 means that the call was reached; a failed open or an
        // append that returns ends in status 1.
        DataFile file;
        if (file.open(path()))
            file.appendRecords(2, added, [](int) -> bool { ::_exit(0); });
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Without this check the test would also pass if the child had left nothing behind to be cut
    // back.
    QVERIFY(QFileInfo(path()).size() > before.size());

    DataFile file;
    QVERIFY(file.open(path()));
    // open() alone restores the old length, before anything is written.
    QCOMPARE(file.length(), qint64(before.size()));
    file.close();
    QCOMPARE(readFile(path()), before);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCsvTable)
#include "tst_csvtable.moc"
