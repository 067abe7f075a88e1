// SPDX-License-Identifier: GPL-2.0-or-later
#include "ankifixture.h"
#include "kvtmlexport.h"
#include "kvtmlsource.h"

#include <QBuffer>
#include <QFile>
#include <QTest>

namespace {

using T = VerbRecord::Tense;

// A failed write gives an empty array, so the caller notices it at its first check on the bytes.
// Reading buffer.data() without closing is fine, because QBuffer writes straight into its byte
// array.
QByteArray exported(const QList<VerbRecord>& verbs)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    KvtmlExport writer(u"morvane"_qs);
    return writer.write(buffer, AnkiFixture::Records(verbs), {}) ? buffer.data() : QByteArray();
}

// The bytes are set before the buffer is opened, since QBuffer ignores setData() while it is open.
// The source is the caller's, so its records and its error text can still be looked at after a
// failed read.
bool read(const QByteArray& bytes, KvtmlSource& source)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return source.read(buffer);
}

} // namespace

// Two directions are checked here: what KvtmlExport writes is read back by KvtmlSource and
// compared field by field, and a stored sample file is read and compared with texts written out in
// the test. The bad inputs go through the same read() and must leave an error text and no records.
class TestKvtml : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsEveryField();
    void fileAsParleyKeepsIt();
    void badFiles_data();
    void badFiles();
};

void TestKvtml::roundTripKeepsEveryField()
{
    QList<VerbRecord> verbs = AnkiFixture::verbs();
    // Every field full, and the imperative's io an Italian text rather than a meaning.
    verbs << VerbRecord::filledWith(QChar(u'è'));
    // The infinitive has a space on both sides, and the loop below compares untrimmed fields, so a
    // reader or writer that trims the text fails here on the leading space.
    VerbRecord spaced;
    spaced.storeField(0, u" avere "_qs);
    spaced.storeField(VerbRecord::formField(T::Imperative, 0), u"abbi"_qs);
    verbs << spaced;
    const QByteArray file = exported(verbs);
    QVERIFY(file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    QVERIFY(file.contains("<kvtml version=\"2.0\">"));
    QVERIFY(file.contains("<specialwordtype>verb</specialwordtype>"));
    KvtmlSource source;
    QVERIFY2(read(file, source), qPrintable(source.errorString()));
    QCOMPARE(source.records().size(), verbs.size());
    // The sizes were compared just before, and a failed QCOMPARE leaves the function, so at(k)
    // stays within both lists.
    for (qsizetype k = 0; k < verbs.size(); ++k) {
        for (int field = 0; field < VerbRecord::FieldCount; ++field)
            QCOMPARE(source.records().at(k).field(field), verbs.at(k).field(field));
    }
}

void TestKvtml::fileAsParleyKeepsIt()
{
    // QUINDARA_TEST_DATA has to be a string literal defined by the build: it is joined with the
    // rest of the path at compile time.
    QFile file(QStringLiteral(QUINDARA_TEST_DATA "/kvtml/parley-verbs.kvtml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    KvtmlSource source;
    QVERIFY2(source.read(file), qPrintable(source.errorString()));
    // The noun is left out.
    QCOMPARE(source.records().size(), 2);
    const VerbRecord& eat = source.records().at(0);
    QCOMPARE(eat.Infinitive.trimmed(), u"mangiare"_qs);
    QCOMPARE(eat.Auxiliary.trimmed(), u"avere"_qs);
    QCOMPARE(eat.PastParticiple.trimmed(), u"mangiato"_qs);
    // A blank field trims to an empty string that need not be null; QString's comparison takes the
    // two as equal, so QString() serves as the expected value for a missing text.
    QCOMPARE(eat.PresentParticiple.trimmed(), QString());
    // The list runs in slot order, io to loro. The fifth entry is empty because a form missing
    // from the sample must come out as a blank slot, without moving "mangiano" up from slot 5 to
    // slot 4.
    const QStringList present{u"mangio"_qs, u"mangi"_qs, u"mangia"_qs, u"mangiamo"_qs, QString(), u"mangiano"_qs};
    for (int slot = 0; slot < VerbRecord::SlotCount; ++slot)
        QCOMPARE(eat.field(VerbRecord::formField(T::IndicativePresent, slot)).trimmed(), present.at(slot));
    QCOMPARE(eat.field(VerbRecord::formField(T::RemotePast, 2)).trimmed(), u"mangiò"_qs);
    // The Japanese translation is the meaning, in the imperative's io slot.
    QCOMPARE(eat.field(VerbRecord::formField(T::Imperative, 0)).trimmed(), u"食べる"_qs);
    const VerbRecord& go = source.records().at(1);
    QCOMPARE(go.Infinitive.trimmed(), u"andare"_qs);
    QCOMPARE(go.Auxiliary.trimmed(), u"essere"_qs);
    QCOMPARE(go.field(VerbRecord::formField(T::IndicativePresent, 4)).trimmed(), u"andate"_qs);
}

void TestKvtml::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");

    QTest::newRow("not XML") << QByteArray("parlare,parlato\n") << u"XML として読めません（1 行目）"_qs;
    // The cut has to fall inside the document, so the fixture's export must stay longer than 700
    // bytes. No line number is expected, as the place of the break depends on how the export is
    // laid out.
    QTest::newRow("XML cut short") << exported(AnkiFixture::verbs()).left(700) << u"XML として読めません"_qs;
    QTest::newRow("another KVTML version")
        << QByteArray("<?xml version=\"1.0\"?><kvtml version=\"1.0\"><e m=\"1\"><o>parlare</o></e></kvtml>")
        << u"KVTML 2.0 のファイルではありません（version 1.0）。"_qs;
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>")
                               << u"KVTML のファイルではありません。"_qs;
}

void TestKvtml::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    KvtmlSource source;
    QVERIFY(!read(bytes, source));
    QVERIFY2(source.errorString().startsWith(says), qPrintable(source.errorString()));
    // An error may come after some entries were already parsed, and those must not be left for a
    // caller to take as a whole file.
    QVERIFY(source.records().isEmpty());
}

QTEST_GUILESS_MAIN(TestKvtml)
#include "tst_kvtml.moc"
