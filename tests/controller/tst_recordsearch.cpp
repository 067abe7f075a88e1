// SPDX-License-Identifier: GPL-2.0-or-later
#include "fakesurfaces.h"
#include "fieldcodec.h"
#include "recordsearch.h"
#include "searchresultsmodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <map>

namespace {

// Checks the record search from the bytes of the stored records to the rows of the results list.
// StoredFile plays the data file and counts how often it is read, and Search joins it with a card,
// a RecordSearch and a SearchResultsModel. A test sets a query through searched, which waits for
// the search to end and returns each row as its four cells joined by "|". A save goes to the file
// first and then to the search, which must find it without reading the file again. Two tests use
// the real controller instead, and the last compares searching bytes with searching decoded texts.
constexpr int Fields = VerbRecord::FieldCount;

// One record as the file holds it: the given fields' bytes, the others spaces.
using RecordBytes = std::map<int, QByteArray>;

// Puts each text at field * 20, so field 1 begins at byte 20. The bytes replace as many spaces,
// which keeps the record at 1060 bytes as long as a text fits its field; a longer one would run
// into the next field.
QByteArray fileRecord(const RecordBytes& fields)
{
    QByteArray bytes(Fields * VerbRecord::FieldLength, ' ');
    for (const auto& [field, text] : fields)
        bytes.replace(field * VerbRecord::FieldLength, text.size(), text);
    return bytes;
}

// The person counts from 0 here and from 1 in the headings, so index 2 is shown as "3".
const int RemotePast3 = VerbRecord::formField(VerbRecord::Tense::RemotePast, 2);
const int Present1 = VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 0);
const int Present3 = VerbRecord::formField(VerbRecord::Tense::IndicativePresent, 2);
const int Imperative1 = VerbRecord::formField(VerbRecord::Tense::Imperative, 0);
// This is field 1, right after the infinitive, so its matches come before those of the forms.
const int PastParticiple = VerbRecord::index(VerbRecord::Field::PastParticiple);

// Code page 932 bytes: accented letters in the user-defined area from F0 40 (U+E000 + code point - 0xA0).
const QByteArray O_grave("\xF0\x93");                                        // ò
// é is U+00E9, 49 hex past A0. Counting from 40 gives 89, but 7F is no trail byte, so everything
// behind it lies one higher: 8A.
const QByteArray E_acute("\xF0\x8A");                                        // é
const QByteArray Hanasu("\x98\x62\x82\xB7");                                 // 話す
const QByteArray Ga("\x82\xAA");                                             // が
const QByteArray FullWidthParlo("\x82\x90\x82\x81\x82\x92\x82\x8C\x82\x8F"); // ｐａｒｌｏ
const QByteArray FullWidthCapitalP("\x82\x6F");                              // Ｐ

// The stored records, decoded field by field as the data file reads them, and how often they were read.
struct StoredFile {
    QList<QByteArray> records;
    // Goes up once for each pass over the file and not for each record, so tests can tell a kept
    // copy from a new read.
    int reads = 0;

    // As a save writes it: records between the end and the new one are left as spaces.
    void write(const StoredRecord& written)
    {
        // With one record stored, writing number 3 adds two blank records, and the second of them
        // is then overwritten.
        while (records.size() < written.number)
            records << fileRecord({});
        records[written.number - 1] = QByteArray(written.bytes.data(), VerbRecord::RecordLength);
    }

    // The function returned keeps the address of this object, so the object must neither move nor
    // go away while a search uses it.
    RecordSearch::StoredRecords visitor()
    {
        return [this](const RecordSearch::Visit& visit) {
            // Counted at the start, so a pass that the visitor stops early counts as well.
            ++reads;
            for (int n = 0; n < records.size(); ++n) {
                VerbRecord record;
                // Each field is decoded from its own 20 bytes, so half a character at the end of
                // one cannot take a byte from the next.
                for (int f = 0; f < Fields; ++f)
                    record.field(f) = FieldCodec::decode(records[n].constData() + f * VerbRecord::FieldLength,
                                                         VerbRecord::FieldLength);
                // Visitors get record numbers from 1. A false answer ends the pass and is handed
                // on to the caller.
                if (!visit(n + 1, record))
                    return false;
            }
            return true;
        };
    }
};

RecordSearch::Card cardOf(int number, const std::map<int, QString>& texts)
{
    RecordSearch::Card card;
    card.number = number;
    // Blank fields are 20 spaces, as in a record. The given texts go in as they are, so a test
    // chooses whether they carry padding.
    for (auto& text : card.texts)
        text = QString(VerbRecord::FieldLength, QLatin1Char(' '));
    for (const auto& [field, text] : texts)
        card.texts[size_t(field)] = text;
    return card;
}

// Each row as the list shows it: number, infinitive, heading, text.
QStringList shownRows(const SearchResultsModel& model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        // The cells a row leaves empty still get their separators, so a row with text only in its
        // first cell ends in "|||".
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The rows for a query once its search has run to the end.
QStringList searched(SearchResultsModel& model, const QString& query)
{
    model.setQuery(query);
    // A short search is over when setQuery returns, and waiting for its signal would then only run
    // into the time limit.
    if (model.isSearching()) {
        // The spy is in place before the event loop runs again, so it cannot miss the end of a
        // search that goes on in slices.
        QSignalSpy finished(&model, &SearchResultsModel::searchFinished);
        finished.wait(10000);
    }
    return shownRows(model);
}

// A model over the stored records with the card given, searched to the end.
struct Search {
    explicit Search(QList<QByteArray> records, RecordSearch::Card card = {})
        : cardNow(std::move(card)), search(file.visitor(), [this] { return int(file.records.size()); }),
          model(search, [this] { return cardNow; })
    {
        // The records may arrive this late because the functions given to the search look at the
        // file only when they are called.
        file.records = std::move(records);
    }

    // A save of an edited record: the file gets its bytes and the search is told.
    void save(int number, const VerbRecord& record)
    {
        // Builds what a real save hands over: the record's texts and the bytes they become. The
        // two can differ when a text is too long or has characters the code page lacks.
        StoredRecord written;
        written.number = number;
        written.record = record;
        for (int f = 0; f < Fields; ++f)
            FieldCodec::encodeInto(record.field(f), written.bytes.data() + f * VerbRecord::FieldLength);
        save(written);
    }
    void save(const StoredRecord& written)
    {
        // The file comes first, so the record count the search can ask for already includes the
        // new record when it is told of the save.
        file.write(written);
        search.recordSaved(written.number, written.record, written);
    }

    QStringList rowsFor(const QString& query) { return searched(model, query); }

    // The order of these members matters: they are built from top to bottom, the search takes
    // functions that refer to the file, and the model takes the search and the card.
    StoredFile file;
    RecordSearch::Card cardNow;
    RecordSearch search;
    SearchResultsModel model;
};

} // namespace

// The macro must stand outside any namespace. It lets the data methods use these two types as
// columns.
Q_DECLARE_METATYPE(QList<QByteArray>)
Q_DECLARE_METATYPE(RecordSearch::Card)

class TestRecordSearch : public QObject {
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
    void columnHeadings();
    void cappedWithCountRow();
    void cardStandsForItsRecord_data();
    void cardStandsForItsRecord();
    void nothingReadBeforeTheFirstSearch();
    void savedRecordFoundWithoutReadingTheFile();
    void savedRecordPastTheEnd();
    void savedRecordAsTheFileHoldsIt();
    void recordsAddedBehindTheSearchAreRead();
    void controllerSearchesItsFileAndCard();
    void removalIsReadAgain_data();
    void removalIsReadAgain();
    void nextQueryDropsTheSearchInProgress();
    void saveDuringASearchIsSeen();
    void analysesComeFirst();
    void findInfinitive_data();
    void findInfinitive();
    void modelTester();
    void bytesFindWhatTextsFind();
};

void TestRecordSearch::matching_data()
{
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("rows");

    // One verb with a plain form, an accented form, a near miss and a Japanese text, so that most
    // rows below can share it.
    const QList<QByteArray> parlare = {fileRecord({{0, "parlare"},
                                                   {PastParticiple, "parlato"},
                                                   {Present1, "parlo"},
                                                   {Present3, "parla"},
                                                   {RemotePast3, "parl" + O_grave},
                                                   {Imperative1, Hanasu}})};
    // Expected rows read number, infinitive, heading, text. Both are whole-field matches for
    // "parlo", and the present comes first because its field has the lower index.
    const QString parlo3 = QStringLiteral("1|parlare|直説法（遠過去） 3|parlò");
    const QString parlo1 = QStringLiteral("1|parlare|直説法（現在） 1|parlo");

    QTest::newRow("plain query finds the accented letter of the user-defined area")
        << parlare << QStringLiteral("parlo") << QStringList{parlo1, parlo3};
    QTest::newRow("accented query finds the plain letter")
        << parlare << QStringLiteral("parlò") << QStringList{parlo1, parlo3};
    QTest::newRow("capitals and accents alike") << parlare << QStringLiteral("PARLÒ") << QStringList{parlo1, parlo3};
    QTest::newRow("accent typed as a combining mark")
        << parlare << QStringLiteral("parlo\u0300") << QStringList{parlo1, parlo3};
    QTest::newRow("full-width query") << parlare << QStringLiteral("ｐａｒｌｏ") << QStringList{parlo1, parlo3};
    QTest::newRow("full-width text in the file")
        << QList<QByteArray>{fileRecord({{0, FullWidthParlo}}), fileRecord({{0, FullWidthCapitalP + "arlo"}})}
        << QStringLiteral("parlo")
        << QStringList{QStringLiteral("1|ｐａｒｌｏ|不定法|ｐａｒｌｏ"), QStringLiteral("2|Ｐarlo|不定法|Ｐarlo")};
    QTest::newRow("Japanese whole") << parlare << QStringLiteral("話す")
                                    << QStringList{QStringLiteral("1|parlare|命令法 1|話す")};
    QTest::newRow("Japanese start") << parlare << QStringLiteral("話")
                                    << QStringList{QStringLiteral("1|parlare|命令法 1|話す")};
    // The search does not know how kanji are read, so "はなす" does not lead to "話す".
    QTest::newRow("Japanese as typed: no other kana") << parlare << QStringLiteral("はなす") << QStringList{};
    // が can be split into か and a combining mark just as ò can into o and its accent. Ignoring
    // accents must not go so far as to drop this mark.
    QTest::newRow("Japanese voiced kana is not its plain kana")
        << QList<QByteArray>{fileRecord({{0, Ga}})} << QStringLiteral("か") << QStringList{};
    // The trimming covers the ideographic space U+3000 as well as the ordinary one.
    QTest::newRow("spaces around the query do not count")
        << parlare << QStringLiteral("  parlo\u3000 ") << QStringList{parlo1, parlo3};
    QTest::newRow("spaces only find nothing") << parlare << QStringLiteral("   ") << QStringList{};
    QTest::newRow("empty query finds nothing") << parlare << QString() << QStringList{};
    // "o d" is found in "do do" but not in "dodo", so inner spaces are neither dropped nor
    // ignored.
    QTest::newRow("a space inside counts")
        << QList<QByteArray>{fileRecord({{0, "dare"}, {Present1, "do do"}, {Present3, "dodo"}})}
        << QStringLiteral("o d") << QStringList{QStringLiteral("1|dare|直説法（現在） 1|do do")};
    QTest::newRow("no match") << parlare << QStringLiteral("vendere") << QStringList{};
    // All five texts start with "parl" and so rank alike, which leaves the field order to decide.
    // The Japanese form does not match.
    QTest::newRow("one row per matching field of a record")
        << parlare << QStringLiteral("parl")
        << QStringList{QStringLiteral("1|parlare|不定法|parlare"), QStringLiteral("1|parlare|過去分詞|parlato"), parlo1,
                       QStringLiteral("1|parlare|直説法（現在） 3|parla"), parlo3};
    // The rank belongs to the field and not to the record, so record 4 appears twice: its form
    // "parla" among the whole matches and its infinitive "parlare" among the starts.
    QTest::newRow("whole fields, then starts, then inside, each by record number")
        << QList<QByteArray>{fileRecord({{0, "parlano"}}), fileRecord({{0, "riparla"}}), fileRecord({{0, "parla"}}),
                             fileRecord({{0, "parlare"}, {Present3, "parla"}}), fileRecord({{0, "PARLA"}})}
        << QStringLiteral("parla")
        << QStringList{QStringLiteral("3|parla|不定法|parla"),     QStringLiteral("4|parlare|直説法（現在） 3|parla"),
                       QStringLiteral("5|PARLA|不定法|PARLA"),     QStringLiteral("1|parlano|不定法|parlano"),
                       QStringLiteral("4|parlare|不定法|parlare"), QStringLiteral("2|riparla|不定法|riparla")};
    QTest::newRow("perche finds perché inside a field")
        << QList<QByteArray>{fileRecord({{0, "essere"}, {Imperative1, "perch" + E_acute + "?"}})}
        << QStringLiteral("perche") << QStringList{QStringLiteral("1|essere|命令法 1|perché?")};
    // Field 0 is full and ends in "t", and field 1 starts with "u". The two letters are neighbours
    // in the file and still must not match.
    QTest::newRow("a match never spans two fields")
        << QList<QByteArray>{fileRecord({{0, QByteArray("abcdefghijklmnopqrst")}, {1, "uvw"}})} << QStringLiteral("tu")
        << QStringList{};
    // With all 20 places taken no space follows the text, so a whole match cannot depend on
    // finding padding.
    QTest::newRow("a field of 20 letters matches whole")
        << QList<QByteArray>{fileRecord({{0, "x"}, {Present1, "abcdefghijklmnopqrst"}})}
        << QStringLiteral("ABCDEFGHIJKLMNOPQRST")
        << QStringList{QStringLiteral("1|x|直説法（現在） 1|abcdefghijklmnopqrst")};
}

void TestRecordSearch::matching()
{
    QFETCH(QList<QByteArray>, records);
    QFETCH(QString, query);
    QFETCH(QStringList, rows);
    Search s(records);
    QCOMPARE(s.rowsFor(query), rows);
    // None of these results reaches the row limit, so the count equals the rows shown.
    QCOMPARE(s.model.matchCount(), rows.size());
}

void TestRecordSearch::columnHeadings()
{
    Search s({});
    QStringList headings;
    for (int c = 0; c < s.model.columnCount(); ++c)
        headings << s.model.headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headings, (QStringList{QStringLiteral("番号"), QStringLiteral("動詞（不定形）"), QStringLiteral("項目"),
                                    QStringLiteral("活用形")}));
}

void TestRecordSearch::cappedWithCountRow()
{
    // 20 records whose 53 fields start with "xa" (1060 matches), then one whose infinitive is "xa" itself.
    QList<QByteArray> records;
    RecordBytes starts;
    // Gives "xa0" to "xa52". Each begins with the query and goes on after it, so none is a whole
    // match.
    for (int f = 0; f < Fields; ++f)
        starts[f] = "xa" + QByteArray::number(f);
    for (int n = 1; n <= 20; ++n)
        records << fileRecord(starts);
    records << fileRecord({{0, "XA"}});
    Search s(records);
    const QStringList rows = s.rowsFor(QStringLiteral("xa"));

    // The extra row is the one that tells how many matches are left out.
    QCOMPARE(rows.size(), RecordSearch::MaxRows + 1);
    // Counting goes on past the limit: 1060 starts and one whole match.
    QCOMPARE(s.model.matchCount(), 1061);
    // The whole-field match of the last record comes first.
    QCOMPARE(rows.first(), QStringLiteral("21|XA|不定法|XA"));
    QCOMPARE(rows.at(1), QStringLiteral("1|xa0|不定法|xa0"));
    // 999 of the 1060 starts are shown: 18 whole records and fields 0 to 44 of record 19.
    QCOMPARE(rows.at(RecordSearch::MaxRows - 1), QStringLiteral("19|xa0|直説法（遠過去） 4|xa44"));
    // 1061 matches less the 1000 shown leaves 61.
    QCOMPARE(rows.last(), QStringLiteral("ほかに 61 件あります|||"));
    // The count row stands for no record, so there is nothing to open from it.
    QVERIFY(!s.model.target(RecordSearch::MaxRows));
    QCOMPARE(s.model.target(0)->number, 21);
}

void TestRecordSearch::cardStandsForItsRecord_data()
{
    QTest::addColumn<RecordSearch::Card>("card");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("rows");

    // The file holds three records, so number 4 is one past its end and exists only on the card.
    QTest::newRow("unsaved new card found after the stored records")
        << cardOf(4, {{0, QStringLiteral("andare")}, {Present1, QStringLiteral("vado")}}) << QStringLiteral("vado")
        << QStringList{QStringLiteral("4|andare|直説法（現在） 1|vado")};
    // "vivo" has the query inside and not at its start, so it would come last even with a lower
    // record number.
    QTest::newRow("card's edits found in their record's place")
        << cardOf(2, {{0, QStringLiteral("volere")}, {Present1, QStringLiteral("voglio")}}) << QStringLiteral("vo")
        << QStringList{QStringLiteral("1|volare|不定法|volare"), QStringLiteral("2|volere|不定法|volere"),
                       QStringLiteral("2|volere|直説法（現在） 1|voglio"),
                       QStringLiteral("3|vivere|直説法（現在） 1|vivo")};
    // Record 2 is "venire" in the file, but the card now says "volere" and hides the stored text
    // completely.
    QTest::newRow("card's record as stored is not found")
        << cardOf(2, {{0, QStringLiteral("volere")}}) << QStringLiteral("venire") << QStringList{};
    // The padding of the card's text is not part of it, so this counts as a whole match.
    QTest::newRow("card padded with spaces matches whole")
        << cardOf(2, {{0, QStringLiteral("venire              ")}}) << QStringLiteral("venire")
        << QStringList{QStringLiteral("2|venire|不定法|venire")};
}

void TestRecordSearch::cardStandsForItsRecord()
{
    QFETCH(RecordSearch::Card, card);
    QFETCH(QString, query);
    QFETCH(QStringList, rows);
    // The card's matches stand between those of records 1 and 3.
    Search s(
        {fileRecord({{0, "volare"}}), fileRecord({{0, "venire"}}), fileRecord({{0, "vivere"}, {Present1, "vivo"}})},
        card);
    QStringList got = s.rowsFor(query);
    QCOMPARE(got, rows);
}

void TestRecordSearch::nothingReadBeforeTheFirstSearch()
{
    Search s({fileRecord({{0, "amare"}})});
    QCOMPARE(s.file.reads, 0);
    // A query of spaces is settled without looking at the file.
    QVERIFY(s.rowsFor(QStringLiteral("  ")).isEmpty());
    QCOMPARE(s.file.reads, 0);
    QCOMPARE(s.rowsFor(QStringLiteral("am")).size(), 1);
    QCOMPARE(s.rowsFor(QStringLiteral("ama")).size(), 1);
    // The first real query reads the file once, and the second works from what was kept.
    QCOMPARE(s.file.reads, 1);
}

void TestRecordSearch::savedRecordFoundWithoutReadingTheFile()
{
    Search s(
        {fileRecord({{0, "amare"}}), fileRecord({{0, "cantare"}, {Present1, "canto"}}), fileRecord({{0, "dormire"}})});
    QCOMPARE(s.rowsFor(QStringLiteral("canto")), QStringList{QStringLiteral("2|cantare|直説法（現在） 1|canto")});

    // Only three fields are set. The old "canto" in the present is not among them, so it has to
    // vanish from the results.
    VerbRecord saved;
    saved.storeField(0, QStringLiteral("Cantare"));
    saved.storeField(Present3, QStringLiteral("canta"));
    saved.storeField(RemotePast3, QStringLiteral("cantò"));
    s.save(2, saved);

    // Only the new "cantò" is found. A search that merged the save with the old fields would still
    // list "canto" as well.
    QCOMPARE(s.rowsFor(QStringLiteral("canto")), QStringList{QStringLiteral("2|Cantare|直説法（遠過去） 3|cantò")});
    QCOMPARE(s.rowsFor(QStringLiteral("re")),
             (QStringList{QStringLiteral("1|amare|不定法|amare"), QStringLiteral("2|Cantare|不定法|Cantare"),
                          QStringLiteral("3|dormire|不定法|dormire")}));
    // Three queries and a save, but one read: the saved record was put in place from what the save
    // handed over.
    QCOMPARE(s.file.reads, 1);
}

void TestRecordSearch::savedRecordPastTheEnd()
{
    Search s({fileRecord({{0, "amare"}})});
    QCOMPARE(s.rowsFor(QStringLiteral("amare")).size(), 1);

    // A new record saved two past the end leaves an empty gap, as the file does.
    VerbRecord saved;
    saved.storeField(0, QStringLiteral("amarsi"));
    // Records now stand at 1 and 3, and the blank number 2 must count without ever giving a row.
    s.save(3, saved);
    QCOMPARE(s.search.recordCount(), 3);
    QCOMPARE(s.rowsFor(QStringLiteral("ama")),
             (QStringList{QStringLiteral("1|amare|不定法|amare"), QStringLiteral("3|amarsi|不定法|amarsi")}));

    // Past a block of 256 records.
    s.save(300, saved);
    // Number 300 lies in a later block than number 3, and both copies are found in record order.
    QCOMPARE(s.rowsFor(QStringLiteral("amarsi")),
             (QStringList{QStringLiteral("3|amarsi|不定法|amarsi"), QStringLiteral("300|amarsi|不定法|amarsi")}));
    // The count grew from 1 to 300 through saves the search was told of, so it had no reason to
    // read again.
    QCOMPARE(s.file.reads, 1);
}

void TestRecordSearch::savedRecordAsTheFileHoldsIt()
{
    Search s({fileRecord({{0, "x"}})});
    // Runs a query first, so the search already holds the file's texts and the save has to replace
    // them.
    s.rowsFor(QStringLiteral("x"));

    // 20 characters of Japanese are 40 bytes: the file keeps the first 10; a character outside code page 932
    // is written as "?".
    VerbRecord saved;
    saved.storeField(0, QStringLiteral("あいうえおかきくけこさしすせそたちつてと"));
    // ā is kept as a letter of its own and does not become "?", and a query with a plain "a" finds
    // it.
    saved.storeField(1, QStringLiteral("ab\u0101c"));
    // Ж is in code page 932. The emoji is not, and although it takes two UTF-16 units it leaves a
    // single "?".
    saved.storeField(2, QStringLiteral("Ж\U0001F600"));
    s.save(1, saved);
    // "さ" is the eleventh character and was cut off, so finding it would mean the search had kept
    // the typed text instead of the stored one.
    QVERIFY(s.rowsFor(QStringLiteral("さ")).isEmpty());
    QCOMPARE(s.rowsFor(QStringLiteral("こ")),
             QStringList{QStringLiteral("1|あいうえおかきくけこ|不定法|あいうえおかきくけこ")});
    QCOMPARE(s.rowsFor(QStringLiteral("?")), QStringList{QStringLiteral("1|あいうえおかきくけこ|現在分詞|Ж?")});
    QCOMPARE(s.rowsFor(QStringLiteral("abac")), QStringList{QStringLiteral("1|あいうえおかきくけこ|過去分詞|abāc")});

    // A field left as it was read goes back as its bytes: one that is not code page 932 still reads as "�".
    StoredRecord written;
    // The texts in written.record are left unset, so whatever is found below can only have come
    // from the bytes.
    written.number = 1;
    const QByteArray bytes = fileRecord({{0, "essere"}, {3, "\xFF\xFF"}});
    std::copy(bytes.begin(), bytes.end(), written.bytes.begin());
    s.save(written);
    // Unreadable bytes and characters that could not be written are kept apart: the first show as
    // U+FFFD, the second as "?".
    QVERIFY(s.rowsFor(QStringLiteral("?")).isEmpty());
    QCOMPARE(s.rowsFor(QStringLiteral("\uFFFD")), QStringList{QStringLiteral("1|essere|助動詞|\uFFFD\uFFFD")});
}

void TestRecordSearch::recordsAddedBehindTheSearchAreRead()
{
    Search s({fileRecord({{0, "amare"}})});
    QCOMPARE(s.rowsFor(QStringLiteral("are")).size(), 1);
    // As an import appends them, without a save of the card.
    s.file.records << fileRecord({{0, "cantare"}}) << fileRecord({{0, "parlare"}});
    QCOMPARE(s.rowsFor(QStringLiteral("are")),
             (QStringList{QStringLiteral("1|amare|不定法|amare"), QStringLiteral("2|cantare|不定法|cantare"),
                          QStringLiteral("3|parlare|不定法|parlare")}));
    // The file holds three records where the search knew of one. No save explains the difference,
    // so it reads everything again.
    QCOMPARE(s.file.reads, 2);
}

void TestRecordSearch::controllerSearchesItsFileAndCard()
{
    FakeProgram program;
    QVERIFY(program.isValid());
    // The file has to be there before StartUp, which would otherwise begin with a blank new
    // record.
    QVERIFY(writeFile(RecordController::DataFileName,
                      ::recordBytes(QStringList{QStringLiteral("andare"), QStringLiteral("andato")}) +
                          ::recordBytes(QStringList{QStringLiteral("venire"), QStringLiteral("venuto")})));
    RecordController& controller = program.controller;
    QVERIFY(controller.StartUp());
    // Starting the program does not read the file for the search; that waits for the first query.
    QVERIFY(program.search.needsReading());
    // The model asks for the card through this function, so text typed later is seen without
    // telling the search.
    SearchResultsModel model(program.search, [&controller] { return controller.searchCard(); });

    // Typed on the card of record 1, not saved yet.
    program.card.fields[size_t(Present1)] = QStringLiteral("vado");
    const QStringList vado{QStringLiteral("1|andare|直説法（現在） 1|vado")};
    QCOMPARE(searched(model, QStringLiteral("vado")), vado);
    // Saved, and the card moved on to record 2: the search has it from the save.
    QVERIFY(controller.SaveCurrentRecord());
    // With record 2 on the card, "vado" can no longer come from there and must come from the saved
    // record 1.
    controller.showScrolledRecord(2);
    QCOMPARE(searched(model, QStringLiteral("vado")), vado);
    QCOMPARE(searched(model, QStringLiteral("venuto")), QStringList{QStringLiteral("2|venire|過去分詞|venuto")});
}

void TestRecordSearch::removalIsReadAgain_data()
{
    QTest::addColumn<bool>("saveNewVerb");
    QTest::newRow("a removal alone") << false;
    // The file holds as many records as the search read before: only the removal tells.
    QTest::newRow("a removal, then a new verb saved") << true;
}

void TestRecordSearch::removalIsReadAgain()
{
    QFETCH(bool, saveNewVerb);
    FakeProgram program;
    QVERIFY(program.isValid());
    QVERIFY(writeFile(RecordController::DataFileName,
                      ::recordBytes(QStringList{QStringLiteral("andare"), QStringLiteral("andato")}) +
                          ::recordBytes(QStringList{QStringLiteral("venire"), QStringLiteral("venuto")}) +
                          ::recordBytes(QStringList{QStringLiteral("volere"), QStringLiteral("voluto")})));
    RecordController& controller = program.controller;
    QVERIFY(controller.StartUp());
    SearchResultsModel model(program.search, [&controller] { return controller.searchCard(); });
    // This first search makes the search keep all three records, which is what the removal then
    // makes out of date.
    QCOMPARE(searched(model, QStringLiteral("venuto")), QStringList{QStringLiteral("2|venire|過去分詞|venuto")});

    // andare goes: venire is record 1 now, volere record 2.
    program.boxes.answers = {true};
    // Removes record 1, the current one after StartUp; the answer set above agrees to it.
    QVERIFY(controller.deleteRecord());
    if (saveNewVerb) {
        QVERIFY(controller.AddNewRecord());
        program.card.fields[0] = QStringLiteral("nuovo");
        QVERIFY(controller.SaveCurrentRecord());
        // Three records were read, one was removed and one added, so the count is three again and
        // cannot show that anything changed.
        QCOMPARE(program.records.recordCount(), 3);
    }
    // Finding "venuto" under its old number 2 would mean the search still used the numbering from
    // before the removal.
    QCOMPARE(searched(model, QStringLiteral("venuto")), QStringList{QStringLiteral("1|venire|過去分詞|venuto")});
    QCOMPARE(searched(model, QStringLiteral("voluto")), QStringList{QStringLiteral("2|volere|過去分詞|voluto")});
    QCOMPARE(searched(model, QStringLiteral("andato")), QStringList());
}

void TestRecordSearch::nextQueryDropsTheSearchInProgress()
{
    // More records than one slice searches.
    const int count = SearchResultsModel::SliceBlocks * RecordSearch::BlockRecords + 10;
    QList<QByteArray> records;
    for (int n = 1; n <= count; ++n)
        records << fileRecord({{0, n == count ? QByteArray("zebra") : QByteArray("ape")}, {1, "alpha"}});
    Search s(records);
    QSignalSpy finished(&s.model, &SearchResultsModel::searchFinished);

    s.model.setQuery(QStringLiteral("a"));
    QVERIFY(s.model.isSearching());
    // Rows appear only when a search is complete, not while it is under way.
    QCOMPARE(s.model.rowCount(), 0);
    // "zebr" matches only the last record. Any "ape" or "alpha" in the result would be left over
    // from the first query.
    s.model.setQuery(QStringLiteral("zebr"));
    QVERIFY(finished.wait(10000));
    QCOMPARE(shownRows(s.model), QStringList{QStringLiteral("%1|zebra|不定法|zebra").arg(count)});
    // Gives a leftover slice of the first query time to run. The count after it shows that the
    // dropped search never reports an end.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(s.model.query(), QStringLiteral("zebr"));
}

void TestRecordSearch::saveDuringASearchIsSeen()
{
    const int count = SearchResultsModel::SliceBlocks * RecordSearch::BlockRecords + 10;
    QList<QByteArray> records;
    for (int n = 1; n <= count; ++n)
        records << fileRecord({{0, "ape"}});
    Search s(records);
    QSignalSpy finished(&s.model, &SearchResultsModel::searchFinished);
    s.model.setQuery(QStringLiteral("zebra"));
    // The first slice is done by now and found nothing, and the rest waits for the event loop.
    QVERIFY(s.model.isSearching());

    // Record 1 lies in a block the search has already passed.
    VerbRecord saved;
    saved.storeField(0, QStringLiteral("zebra"));
    s.save(1, saved);
    // Only the saved record 1 holds the word, so the search finds it only if it takes account of a
    // change behind its position.
    QVERIFY(finished.wait(10000));
    QCOMPARE(shownRows(s.model), QStringList{QStringLiteral("1|zebra|不定法|zebra")});
}

void TestRecordSearch::analysesComeFirst()
{
    Search s({fileRecord({{0, "essere"}, {Present1, "sono"}})});
    QStringList asked;
    // Stands in for the lexicon and notes each form it is asked for. It returns the sixth person
    // before the first, so the rows below show that the model sorts by field.
    s.model.setAnalyser([&asked](const QString& form) {
        asked << form;
        return QList<SearchResultsModel::Analysis>{{QStringLiteral("essere"), Present3 + 3},
                                                   {QStringLiteral("essere"), Present1}};
    });
    QCOMPARE(s.rowsFor(QStringLiteral(" Sono ")), (QStringList{QStringLiteral("essere — 直説法（現在） 1|||"),
                                                               QStringLiteral("essere — 直説法（現在） 6|||"),
                                                               QStringLiteral("1|essere|直説法（現在） 1|sono")}));
    // The form arrives trimmed and in lower case, once for the query " Sono ".
    QCOMPARE(asked, QStringList{QStringLiteral("sono")});
    // An analysis names a verb and a form but no stored record, so only the third row has a
    // target.
    QVERIFY(!s.model.target(0));
    QCOMPARE(s.model.analysis(1)->field, Present3 + 3);
    QCOMPARE(s.model.target(2)->number, 1);
    // Nothing is asked of the lexicon for spaces.
    QVERIFY(s.rowsFor(QStringLiteral("  ")).isEmpty());
    QCOMPARE(asked.size(), 1);
}

void TestRecordSearch::findInfinitive_data()
{
    QTest::addColumn<RecordSearch::Card>("card");
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<int>("number");

    // Number 0 belongs to no record, since they count from 1, so this blank card hides nothing.
    const auto none = cardOf(0, {});
    // Records 2 and 4 both hold this infinitive, the latter with a capital, and the lower number
    // is returned.
    QTest::newRow("first of two records") << none << QStringLiteral("andare") << 2;
    QTest::newRow("in capitals and with an accent") << none << QStringLiteral("ANDÀRE") << 2;
    // "dare" is a form of record 1 and the end of "andare", but nowhere a whole infinitive, so the
    // result is 0.
    QTest::newRow("only as a form, not as infinitive") << none << QStringLiteral("dare") << 0;
    // The card takes the place of record 1, "essere" in the file, and so comes before the stored
    // record 2.
    QTest::newRow("on the card, before the stored one")
        << cardOf(1, {{0, QStringLiteral("andare")}}) << QStringLiteral("andare") << 1;
    QTest::newRow("on an unsaved new card")
        << cardOf(5, {{0, QStringLiteral("venire")}}) << QStringLiteral("venire") << 5;
    // The card hides the stored "andare" of record 2, which leaves "Andare" in record 4.
    QTest::newRow("edited away on the card")
        << cardOf(2, {{0, QStringLiteral("andarsene")}}) << QStringLiteral("andare") << 4;
}

void TestRecordSearch::findInfinitive()
{
    QFETCH(RecordSearch::Card, card);
    QFETCH(QString, infinitive);
    QFETCH(int, number);
    StoredFile file;
    file.records = {fileRecord({{0, "essere"}, {Present1, "dare"}}), fileRecord({{0, "andare"}}),
                    fileRecord({{0, "riandare"}}), fileRecord({{0, "Andare"}})};
    // No query is run before the call, so findInfinitive has to get the records read by itself.
    RecordSearch search(file.visitor(), [&file] { return int(file.records.size()); });
    QCOMPARE(search.findInfinitive(infinitive, card), number);
}

void TestRecordSearch::modelTester()
{
    QList<QByteArray> records;
    for (int n = 1; n <= 25; ++n)
        records << fileRecord({{0, "tenere"}, {Present1, "tengo"}, {RemotePast3, "tenne"}});
    Search s(records);
    // The tester follows the model's signals and fails the test when they do not fit its rows.
    QAbstractItemModelTester tester(&s.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The queries take the list from 75 rows to 25, to none, back to 75 and to none again, so rows
    // are both added and removed.
    for (const char* query : {"ten", "tenne", "", "t", "nothing"})
        s.rowsFor(QString::fromLatin1(query));
}

// The search over the file's bytes, as the collection's reads them, finds and shows what the search over their decoded
// texts does, across blocks.
void TestRecordSearch::bytesFindWhatTextsFind()
{
    // These records gather what might set the two ways apart: full-width and half-width
    // characters, ideographic spaces, a zero byte, a tab, a lone byte 80, a full field and a blank
    // record.
    const QList<QByteArray> kinds = {
        fileRecord({{0, "Parlare"}, {RemotePast3, "parl" + O_grave}, {Present1, FullWidthParlo}, {47, Hanasu}}),
        fileRecord({{0, "\x81\x40io parlo\x81\x40"},
                    {1, QByteArray("io\0 parlo", 9)},
                    {2, "parlo\t"},
                    {Present3, "a\x80z"},
                    {PastParticiple, FullWidthCapitalP + "ARL" + E_acute}}),
        fileRecord({{0, "   spazio"}, {Imperative1, Ga + "\xB6\xDE"}, {52, "ABCDEFGHIJKLMNOPQRST"}}),
        fileRecord({}),
    };
    StoredFile file;
    // Three full blocks and seven more records, so the last block is only partly filled.
    for (int n = 0; n < 3 * RecordSearch::BlockRecords + 7; ++n)
        file.records << kinds[n % kinds.size()];
    RecordSearch texts(file.visitor(), [&file] { return int(file.records.size()); });
    // Naming the StoredBytes type picks the constructor that takes undecoded records. Each visit
    // gets a pointer to the record's 1060 bytes, which may include zero bytes, so it is no C
    // string.
    RecordSearch bytes(RecordSearch::StoredBytes([&file](const RecordSearch::VisitBytes& visit) {
                           for (int n = 0; n < file.records.size(); ++n) {
                               if (!visit(n + 1, file.records[n].constData()))
                                   return false;
                           }
                           return true;
                       }),
                       [&file] { return int(file.records.size()); });
    const auto rowsOf = [](RecordSearch& search, const QString& query) {
        RecordSearch::Run run = search.start(query, {});
        // Searches one block at a time until step reports the end, so the results have to be
        // carried over from block to block.
        while (!run.step(1)) {
        }
        QStringList rows;
        // Field and rank are compared too, since two searches could show the same text for
        // different reasons.
        for (const RecordSearch::Row& row : run.results().rows)
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(row.number)
                        .arg(row.field)
                        .arg(int(row.rank))
                        .arg(row.infinitive, row.text);
        // The total goes last, so a query without matches still gives one entry, "0".
        rows << QString::number(run.results().total);
        return rows;
    };
    for (const QString& query : {QStringLiteral("a"), QStringLiteral("parlo"), QStringLiteral("PARLÒ"),
                                 QStringLiteral("io parlo"), QStringLiteral("話す"), QStringLiteral("ｶﾞ"),
                                 QStringLiteral("spazio"), QStringLiteral("\uFFFD"), QStringLiteral("zzz")}) {
        const QStringList expected = rowsOf(texts, query);
        QCOMPARE(rowsOf(bytes, query), expected);
        // Two empty results would be equal as well. Apart from "zzz", each query must therefore
        // find at least one row beside the total.
        QVERIFY2(query == QStringLiteral("zzz") || expected.size() > 1, qPrintable(query));
    }
}

// The slices of a long search run from the event loop, which this main provides without needing a
// display.
QTEST_GUILESS_MAIN(TestRecordSearch)
#include "tst_recordsearch.moc"
