// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldcodec.h"
#include "fieldfolding.h"
#include "searchfolding.h"
#include "verbrecord.h"

#include <QTest>

namespace {

// Checks that folding a stored field straight from its bytes gives the same search text as
// decoding it first and folding the text. The tests reach FieldFolding::fold through fieldFolding,
// while textFolding takes the longer way through FieldCodec and SearchFolding and serves as the
// reference. Both return a Folding, whose shown text is null when it would equal the folded one. A
// table pins chosen results by hand, then a sweep over byte pairs compares the two ways in five
// positions of the field.
constexpr int FieldBytes = FieldCodec::FieldBytes;

// A field as the file holds it: the bytes, then spaces up to 20.
QByteArray field(const QByteArray& bytes)
{
    // The last argument cuts as well as fills: bytes past the twentieth are dropped, which the row
    // "the last byte" of the sweep relies on.
    return bytes.leftJustified(FieldBytes, ' ', true);
}

// Null and empty differ here: a null shown text says that the folded one can be displayed in its
// place.
struct Folding {
    QByteArray folded;
    // Null when the folded text is the shown one.
    QByteArray shown;
};

Folding fieldFolding(const QByteArray& bytes)
{
    char folded[FieldFolding::MaxBytes];
    char shown[FieldFolding::MaxBytes];
    int shownSize;
    // No length is passed, so the bytes must be a whole field. The texts come back without a
    // closing NUL, their sizes in the return value and in shownSize.
    const int size = FieldFolding::fold(bytes.constData(), folded, shown, &shownSize);
    // A negative size says that no shown text is needed. Zero would give an empty but not a null
    // array, so the two stay apart.
    return {QByteArray(folded, size), shownSize < 0 ? QByteArray() : QByteArray(shown, shownSize)};
}

// What the search kept of a field before it read bytes: the decoded text, folded, and trimmed as shown.
Folding textFolding(const QByteArray& bytes)
{
    const QString text = FieldCodec::decode(bytes);
    const QByteArray folded = SearchFolding::fold(text);
    // withoutPadding takes off the plain spaces at the end; trimmed then takes the white space
    // left at both ends, such as a tab or an ideographic space.
    const QByteArray shown = VerbRecord::withoutPadding(text).trimmed().toUtf8();
    // A field of spaces gives two empty texts, which are equal, and so a null shown text.
    return {folded, shown == folded ? QByteArray() : shown};
}

QByteArray hex(const QByteArray& bytes)
{
    return bytes.toHex(' ');
}

} // namespace

class TestFieldFolding : public QObject {
    Q_OBJECT

private slots:
    void fold_data();
    void fold();
    void everyByteAndPairFoldsAsItsText_data();
    void everyByteAndPairFoldsAsItsText();
};

// The expected texts are written out by hand, so a mistake common to both ways of folding would
// still be caught here.
void TestFieldFolding::fold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("folded");
    // Empty when the folded text is the shown one, so the search keeps no shown text.
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain letters") << field("parlare") << "parlare"
                                   << "";
    QTest::newRow("capitals folded, shown kept") << field("PARLARE") << "parlare"
                                                 << "PARLARE";
    // The grave accent goes for the search, so typing parlo finds parlò, and the text with its
    // accent is kept for display.
    QTest::newRow("accented letter of the user-defined area")
        << field("parl\xF0\x93") << "parlo" << QString::fromUtf8("parlò");
    QTest::newRow("capital accented letter") << field("\xF0\x68") << "e" << QString::fromUtf8("È");
    // The voiced mark of が is not dropped as an accent is: か and が are different letters to the
    // search.
    QTest::newRow("double-byte kana as typed") << field("\x82\xAA") << QString::fromUtf8("が") << "";
    // The trail byte 0x62 is also the ASCII b. Folding must step over whole pairs and never take a
    // trail byte for a letter.
    QTest::newRow("Japanese as typed") << field("\x98\x62\x82\xB7") << QString::fromUtf8("話す") << "";
    QTest::newRow("half-width kana as typed") << field("\xB6\xDE") << QString::fromUtf8("ｶﾞ") << "";
    // Here the trail byte of the capital is 0x6F, the ASCII o, yet the pair as a whole folds to p.
    QTest::newRow("full-width letters half-width and small")
        << field("\x82\x6F\x82\x81") << "pa" << QString::fromUtf8("Ｐａ");
    QTest::newRow("Greek capital small") << field("\x83\x9F") << QString::fromUtf8("α") << QString::fromUtf8("Α");
    QTest::newRow("Cyrillic without its diaeresis")
        << field("\x84\x46") << QString::fromUtf8("е") << QString::fromUtf8("Ё");
    // The inner space is folded to a plain one but shown as it was typed, so the two texts differ
    // and the shown one is kept.
    QTest::newRow("ideographic spaces: dropped at the ends, a space inside")
        << field("\x81\x40io\x81\x40parlo\x81\x40") << "io parlo" << QString::fromUtf8("io　parlo");
    QTest::newRow("spaces inside stay") << field("io  parlo") << "io  parlo"
                                        << "";
    QTest::newRow("spaces before are neither folded nor shown") << field("   parlo") << "parlo"
                                                                << "";
    QTest::newRow("NUL bytes fill up as spaces") << QByteArray("parlo\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20) << "parlo"
                                                 << "";
    QTest::newRow("a NUL byte inside reads as a space") << field(QByteArray("io\0parlo", 8)) << "io parlo"
                                                        << "";
    QTest::newRow("a tab at the end is trimmed") << field("parlo\t") << "parlo"
                                                 << "";
    // The literal is split because \x01b would be read as one longer hex escape.
    QTest::newRow("a control character inside folds to a space") << field("a\x01"
                                                                          "b")
                                                                 << "a b"
                                                                 << "a\x01"
                                                                    "b";
    QTest::newRow("only spaces") << field("") << ""
                                 << "";
    // No padding at all: the end of the text is the end of the field, with no space to stop at.
    QTest::newRow("twenty letters whole") << QByteArray("abcdefghijklmnopqrst") << "abcdefghijklmnopqrst"
                                          << "";
    QTest::newRow("twenty capitals whole") << QByteArray("ABCDEFGHIJKLMNOPQRST") << "abcdefghijklmnopqrst"
                                           << "ABCDEFGHIJKLMNOPQRST";
    QTest::newRow("a byte that starts nothing") << field("a\x80"
                                                         "b")
                                                << QString::fromUtf8("a\uFFFDb") << "";
    QTest::newRow("a lead byte cut by the field's end")
        << QByteArray("abcdefghijklmnopqrs\x82") << QString::fromUtf8("abcdefghijklmnopqrs\uFFFD") << "";
}

void TestFieldFolding::fold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, folded);
    QFETCH(QString, shown);
    // Guards the table itself, since fold would read past a shorter row.
    QCOMPARE(bytes.size(), FieldBytes);
    const Folding result = fieldFolding(bytes);
    QCOMPARE(QString::fromUtf8(result.folded), folded);
    QCOMPARE(QString::fromUtf8(result.shown), shown);
    // Comparing QStrings cannot tell null from empty, so that is checked apart.
    QCOMPARE(result.shown.isNull(), shown.isEmpty());
}

void TestFieldFolding::everyByteAndPairFoldsAsItsText_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("at the start") << QByteArray() << QByteArray();
    // Y is 0x59, which can be a trail byte: when the second byte of the pair is itself a lead byte
    // it may join with the Y, and the folding has to keep step.
    QTest::newRow("between letters") << QByteArray("x") << QByteArray("Y");
    // The length 2 keeps the NUL and the z in the array; from the literal alone it would be empty.
    QTest::newRow("after spaces, before a NUL") << QByteArray("  ") << QByteArray("\0z", 2);
    QTest::newRow("the last two bytes") << QByteArray(18, 'a') << QByteArray();
    // With 19 letters ahead the pair reaches byte 21 and field() cuts its second byte, so the
    // first one stands at the very end.
    QTest::newRow("the last byte") << QByteArray(19, 'A') << QByteArray();
}

// Every byte and every pair of bytes, where the field puts them, folds and shows as its decoded text does.
void TestFieldFolding::everyByteAndPairFoldsAsItsText()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    for (int lead = 0; lead < 0x100; ++lead) {
        for (int trail = 0; trail < 0x100; ++trail) {
            const QByteArray bytes = field(before + char(lead) + char(trail) + after);
            const Folding expected = textFolding(bytes);
            const Folding result = fieldFolding(bytes);
            // The null state is compared besides the bytes, as a null and an empty QByteArray are
            // equal. The message is built on a mismatch alone, which matters over 65,536 pairs for
            // each row.
            if (result.folded != expected.folded || result.shown != expected.shown ||
                result.shown.isNull() != expected.shown.isNull())
                QFAIL(qPrintable(QStringLiteral("%1: folded %2, shown %3; as a text: %4, %5")
                                     .arg(hex(bytes), hex(result.folded), hex(result.shown), hex(expected.folded),
                                          hex(expected.shown))));
        }
    }
}

QTEST_GUILESS_MAIN(TestFieldFolding)
#include "tst_fieldfolding.moc"
