// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldcodec.h"
#include "verbrecord.h"

#include <QTest>

#include <cerrno>
#include <iconv.h>

// Checks the path of a record field between Unicode text and its 20 stored bytes in code page 932,
// with accented letters kept in the user-defined area from F0 40 on. The `_data` slots fill tables
// whose column names the matching slots fetch again, so names and types must agree in both.
// Padding and trimming by VerbRecord are tested first, then encode and decode apart, then both in
// a row. The last two slots leave tables behind and run through byte pairs by brute force, the
// final one against iconv as an independent reader.
class TestFieldCodec : public QObject {
    Q_OBJECT

private slots:
    void fixedWidth_data();
    void fixedWidth();
    void withoutPadding_data();
    void withoutPadding();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void roundTrip_data();
    void roundTrip();
    void everyTwoByteSequenceDecodesToTwentyCharacters();
    void decodeReadsEveryByteAsIconvDoes();
};

// The width is counted in UTF-16 units, as QString counts, not in bytes: a text of double-byte
// characters that passes here at 20 can still be cut later by encode.
void TestFieldCodec::fixedWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    QTest::newRow("short text is filled with spaces") << "parlare"
                                                      << "parlare             ";
    QTest::newRow("six characters then fourteen spaces") << "andato"
                                                         << "andato              ";
    QTest::newRow("exact twenty stays") << "abcdefghijklmnopqrst"
                                        << "abcdefghijklmnopqrst";
    QTest::newRow("long text keeps twenty") << "abcdefghijklmnopqrstuvwxy"
                                            << "abcdefghijklmnopqrst";
    QTest::newRow("empty text is twenty spaces") << "" << QString(20, ' ');
    QTest::newRow("trailing spaces count") << "io   "
                                           << "io                  ";
    // Nineteen letters and a pair make 21 units. A plain cut at 20 would leave half of the pair as
    // the last unit, so the whole pair goes and one space takes its place.
    QTest::newRow("surrogate pair is never split")
        << QString(19, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80") << QString(19, 'a') + ' ';
}

void TestFieldCodec::fixedWidth()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(VerbRecord::fixedWidth(text), stored);
}

// Padding is the plain space at the end and nothing else. The rows with a tab and an ideographic
// space would fail if the trimming went by what Unicode counts as white space.
void TestFieldCodec::withoutPadding_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    QTest::newRow("a stored field") << "parlare             "
                                    << "parlare";
    QTest::newRow("only spaces") << QString(20, ' ') << "";
    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("spaces inside stay") << "io  parlo           "
                                        << "io  parlo";
    QTest::newRow("spaces before stay") << "   parlo            "
                                        << "   parlo";
    // At 31 characters this is longer than a field: the trimming has no limit of 20.
    QTest::newRow("one space after twenty-four") << "parlare" + QString(24, ' ') << "parlare";
    QTest::newRow("three spaces after an odd text") << "abcde   "
                                                    << "abcde";
    QTest::newRow("a tab is the user's") << "parlo\t   "
                                         << "parlo\t";
    QTest::newRow("an ideographic space is the user's")
        << QString::fromUtf8("parlo\u3000  ") << QString::fromUtf8("parlo\u3000");
}

// The text and the bytes of a field lose the same spaces: the card's, the search's and the CSV's trimming.
void TestFieldCodec::withoutPadding()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QCOMPARE(VerbRecord::withoutPadding(field), text);
    // The overload for views must agree with the one for strings, and the one for bytes below with
    // both. UTF-8 allows the last, since a byte 0x20 there is always a space and never part of a
    // longer character.
    QCOMPARE(VerbRecord::withoutPadding(QStringView(field)), QStringView(text));
    const QByteArray utf8 = field.toUtf8();
    QCOMPARE(VerbRecord::bytesWithoutPadding(utf8).toByteArray(), text.toUtf8());
}

// The caller must make the sum come to 20: "82a0" is two bytes and so takes 18 spaces,
// "7061726cf093" is six and takes 14.
static QByteArray bytesOf(const char* hex, int spaces)
{
    return QByteArray::fromHex(hex) + QByteArray(spaces, ' ');
}

void TestFieldCodec::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii") << "parlare" << bytesOf("7061726c617265", 13);
    QTest::newRow("hiragana a") << "あ" << bytesOf("82a0", 18);
    // ò is U+00F2, 82 places after U+00A0. The trail bytes 40 to 7E take the first 63 places and
    // 7F is left out, so 19 places remain from 80 on: F0 93.
    QTest::newRow("accented letter to the user area") << "parlò" << bytesOf("7061726cf093", 14);
    QTest::newRow("e grave") << "è" << bytesOf("f089", 18);
    QTest::newRow("first accented code point") << QString(QChar(0x00A0)) << bytesOf("f040", 18);
    // U+017F is 223 places after U+00A0. Row F0 holds 188 characters, so 35 are left over and the
    // code is F1 40 plus 35, which is F1 63.
    QTest::newRow("last accented code point") << QString(QChar(0x017F)) << bytesOf("f163", 18);
    // A character that the code page has itself keeps its own code, although U+00A7 also lies in
    // the range kept in the user-defined area. The same goes for the degree and times signs in the
    // next row.
    QTest::newRow("section sign is held by code page 932") << "§" << bytesOf("8198", 18);
    QTest::newRow("degree and times are held") << "°×" << bytesOf("818b817e", 16);
    QTest::newRow("half-width katakana") << "ｱｲｳ" << bytesOf("b1b2b3", 17);
    QTest::newRow("unholdable character is a question mark") << "€" << bytesOf("3f", 19);
    QTest::newRow("character outside the BMP is one question mark") << QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                                                         "b")
                                                                    << bytesOf("613f62", 17);
    // The double-byte character would take bytes 20 and 21. Storing its first byte alone would
    // leave a lead byte without a trail, so a space fills the last place.
    QTest::newRow("cut before a double-byte character") << QString(19, 'a') + "あ" << QByteArray(19, 'a') + ' ';
    QTest::newRow("cut before an accented letter") << QString(19, 'a') + "ò" << QByteArray(19, 'a') + ' ';
    QTest::newRow("ten double-byte characters fill the field")
        << QString(10, QChar(0x3042)) << QByteArray::fromHex(QByteArray("82a0").repeated(10));
    QTest::newRow("eleventh double-byte character is dropped")
        << QString(11, QChar(0x3042)) << QByteArray::fromHex(QByteArray("82a0").repeated(10));
    QTest::newRow("empty text is twenty spaces") << "" << QByteArray(20, ' ');
}

void TestFieldCodec::encode()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QByteArray encoded = FieldCodec::encode(text);
    QCOMPARE(encoded.size(), 20);
    // Compared as spaced hex, so that a failure prints readable bytes.
    QCOMPARE(encoded.toHex(' '), bytes.toHex(' '));
}

// The result has 20 characters whatever the bytes gave: a double-byte character uses two bytes for
// one character, so decode adds a space for each. In the row for あ, 18 stored spaces become 19.
void TestFieldCodec::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << bytesOf("7061726c617265", 13) << "parlare             ";
    QTest::newRow("hiragana a") << bytesOf("82a0", 18) << "あ" + QString(19, ' ');
    QTest::newRow("user area back to the accented letter") << bytesOf("7061726cf093", 14) << "parlò" + QString(15, ' ');
    QTest::newRow("NUL bytes read as spaces") << QByteArray(20, '\0') << QString(20, ' ');
    // The length 5 is given because a QByteArray made from the literal alone would end at the NUL.
    QTest::newRow("NUL in the middle") << QByteArray("ab\0cd", 5) + QByteArray(15, ' ') << "ab cd" + QString(15, ' ');
    QTest::newRow("lead byte cut off at the end") << QByteArray(19, 'a') + '\x82' << QString(19, 'a') + QChar(0xFFFD);
    QTest::newRow("invalid byte") << bytesOf("ff41", 18) << QString(QChar(0xFFFD)) + "A" + QString(18, ' ');
    // 0x20 cannot follow 0x82. The lead byte alone becomes U+FFFD and the space after it is read
    // anew, which gives one mark and 19 spaces; swallowing both bytes would eat a character of the
    // user's.
    QTest::newRow("invalid trail keeps the next character")
        << bytesOf("8220", 18) << QString(QChar(0xFFFD)) + QString(19, ' ');
    // F9 FC is the last of ten rows of 188 characters, place 1879 or 0x757, and so U+E757. It lies
    // past the 224 places of the accented range and must not be moved down with them.
    QTest::newRow("user area past the accented range stays")
        << bytesOf("f9fc", 18) << QString(QChar(0xE757)) + QString(19, ' ');
    QTest::newRow("missing bytes read as spaces") << QByteArray("abc") << "abc" + QString(17, ' ');
    QTest::newRow("nothing held") << QByteArray() << QString(20, ' ');
}

void TestFieldCodec::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(FieldCodec::decode(bytes), text);
    // Read into a string that held another field's text, alone or shared with a copy (the undo copy) that keeps it.
    for (const QString& before : {QStringLiteral("abcdefghijklmnopqrst"), QStringLiteral("ab"), QString(25, u'x')}) {
        // The three earlier texts are as long as a field, shorter and longer, so leftovers of a
        // longer text and a buffer too small would both show.
        for (const bool shared : {false, true}) {
            QString into = before;
            // Without this the string would still share its data with `before`, and the unshared
            // case would never be tested. The copy on the next line then shares it on purpose, and
            // the write must leave that copy as it was.
            into.detach();
            const QString copy = shared ? into : QString();
            FieldCodec::decodeInto(bytes.constData(), bytes.size(), into);
            QCOMPARE(into, text);
            if (shared)
                QCOMPARE(copy, before);
        }
    }
    // The export's reading straight to UTF-8 is the same reading, but for the padding decode adds.
    if (bytes.size() == FieldCodec::FieldBytes) {
        // A byte gives at most one character, and none here needs more than three bytes in UTF-8:
        // the half-width katakana B1 is one byte stored and three read. Hence 60 bytes for a
        // field. The call is told no length, which is why shorter rows stay out.
        char utf8[3 * FieldCodec::FieldBytes];
        const QByteArrayView read(utf8, FieldCodec::decodeToUtf8(bytes.constData(), utf8));
        // Both sides lose their padding first, because the UTF-8 reading of あ ends with 18 spaces
        // and that of decode with 19.
        QCOMPARE(VerbRecord::bytesWithoutPadding(read).toByteArray(), VerbRecord::withoutPadding(text).toUtf8());
    }
}

void TestFieldCodec::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("ascii") << "credere"
                           << "credere";
    QTest::newRow("japanese") << "直説法（現在）"
                              << "直説法（現在）";
    QTest::newRow("half-width katakana") << "ｶﾀｶﾅ"
                                         << "ｶﾀｶﾅ";
    QTest::newRow("accented letters") << "perché finirà è"
                                      << "perché finirà è";
    // fixedWidth keeps 20 of these letters, but each takes two bytes, so ten fill the field and
    // the rest are lost in encode.
    QTest::newRow("every accented letter of latin-1") << "àáâãäåæçèéêëìíîïñòóôõöøùúûüýÿ"
                                                      << "àáâãäåæçèé";
    QTest::newRow("latin extended-a") << "ŁłŒœŠš"
                                      << "ŁłŒœŠš";
    QTest::newRow("unholdable becomes a question mark") << "a€b"
                                                        << "a?b";
}

void TestFieldCodec::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    const QString stored = VerbRecord::fixedWidth(text);
    // The expected text is padded as well, since decode gives back all 20 characters.
    QCOMPARE(FieldCodec::decode(FieldCodec::encode(stored)), VerbRecord::fixedWidth(readBack));
}

// The pair stands in the last two bytes, where a lead byte as the second has nothing to follow it.
// All 65,536 pairs are tried, so neither a wrong length nor a mismatch between the two readings
// can hide in an odd code.
void TestFieldCodec::everyTwoByteSequenceDecodesToTwentyCharacters()
{
    QByteArray field(20, ' ');
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            field[18] = char(first);
            field[19] = char(second);
            const QString text = FieldCodec::decode(field);
            QCOMPARE(text.size(), 20);
            char utf8[60];
            const QByteArrayView read(utf8, FieldCodec::decodeToUtf8(field.constData(), utf8));
            QCOMPARE(VerbRecord::bytesWithoutPadding(read).toByteArray(), VerbRecord::withoutPadding(text).toUtf8());
            // Encoding what was read never grows past the field.
            QCOMPARE(FieldCodec::encode(text).size(), 20);
        }
    }
}

namespace {

// iconv's own reading of a field, one conversion over all its bytes: NUL as a space, a byte it cannot read as
// U+FFFD, the user-defined characters from F0 40 on as U+00A0 on, spaces up to 20 characters.
QString iconvReading(const QByteArray& field)
{
    QByteArray bytes = field;
    bytes.replace('\0', ' ');
    // UTF-16LE writes no byte order mark, so the output can be appended as QChars as it stands on
    // a little-endian machine.
    iconv_t handle = iconv_open("UTF-16LE", "CP932");
    QString text;
    char* in = bytes.data();
    size_t inLeft = size_t(bytes.size());
    // Each pass converts up to the next unreadable byte or the end. The 40 units of output are
    // ample for a field's 20 bytes, so an error here means a bad byte or a lead byte cut off, not
    // a full buffer.
    while (inLeft > 0) {
        char16_t out[40];
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        const size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
        // This comes before the error is looked at, as iconv has already written the characters
        // ahead of the bad byte and moved both pointers past them.
        text.append(reinterpret_cast<const QChar*>(out), (outPtr - reinterpret_cast<char*>(out)) / 2);
        if (result == size_t(-1)) {
            // One byte is skipped and not two, so a trail byte that did not fit is read again as a
            // character of its own.
            text.append(QChar(0xFFFD));
            ++in;
            --inLeft;
            iconv(handle, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(handle);
    for (QChar& c : text) {
        // For example F0 93 comes from iconv as U+E052 and becomes U+00F2, ò.
        if (c.unicode() >= 0xE000 && c.unicode() <= 0xE000 + 0xDF)
            c = QChar(char16_t(0xA0 + c.unicode() - 0xE000));
    }
    // It fills up but does not cut, so a reading longer than 20 would show as a mismatch.
    return text.leftJustified(20, QLatin1Char(' '));
}

} // namespace

// Every pair of bytes, each byte once the first of a pair and once the second, and a lead byte left at the end.
void TestFieldCodec::decodeReadsEveryByteAsIconvDoes()
{
    for (int lead = 0; lead < 0x100; ++lead) {
        QByteArray pairs;
        // The second operand is a QByteArray so that the plus joins bytes; two chars would be
        // added as numbers.
        for (int trail = 0; trail < 0x100; ++trail)
            pairs += char(lead) + QByteArray(1, char(trail));
        // The x moves everything on by one. A field of the second run then ends in a lead byte
        // whose trail opens the next field, and pairs are formed of trail and lead the other way
        // round.
        for (const QByteArray& bytes : {pairs, QByteArray(1, 'x') + pairs + QByteArray(1, char(lead))}) {
            // The 512 bytes of pairs leave a last piece of 12, so decode's filling of short input
            // is compared too.
            for (qsizetype at = 0; at + 1 < bytes.size(); at += 20) {
                const QByteArray field = bytes.mid(at, 20);
                QCOMPARE(FieldCodec::decode(field), iconvReading(field));
            }
        }
    }
}

// QTest finds the slots through the meta-object, and for a class declared in a .cpp file that
// needs the moc include after it.
QTEST_GUILESS_MAIN(TestFieldCodec)
#include "tst_fieldcodec.moc"
