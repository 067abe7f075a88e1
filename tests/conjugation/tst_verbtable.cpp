// SPDX-License-Identifier: GPL-2.0-or-later
#include "verbtable.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Builds a table of four verbs in memory, puts it in a temporary folder and reads it back through
// VerbTable::open, to look verbs up by infinitive and by form. initTestCase has to fill m_verbs
// first, since writeTable takes both the verbs and the source from the members. The bytes then go
// through saved, which turns them into a path that open can read. The refusal tests change those
// bytes on the way and expect open to fail.
class TestVerbTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void findsEveryVerbAsWritten_data();
    void findsEveryVerbAsWritten();
    void recognises_data();
    void recognises();
    void refusesWhatIsNoTable_data();
    void refusesWhatIsNoTable();
    void damagedBytesNeverCrash();

private:
    QByteArray writeTable() const;
    QString saved(const QByteArray& bytes, const QString& name);

    QTemporaryDir m_dir;
    // In the order written here, which is not the table's: accadere is m_verbs[2] but
    // infinitive(0).
    QList<VerbTable::Verb> m_verbs;
    VerbTable::Source m_source{607284, QByteArray(32, '\x5a')};
};

namespace {

// Slots count persons from 0, so the third person is 2, tu is 1 and io is 0.
constexpr int remotePast3 = FieldLayout::formField(FieldLayout::Tense::RemotePast, 2);
constexpr int imperativeTu = FieldLayout::formField(FieldLayout::Tense::Imperative, 1);
constexpr int presentIo = FieldLayout::formField(FieldLayout::Tense::IndicativePresent, 0);

// Each tuple gives a field's number, its first form and its variants. Fields not named stay empty,
// and comparing a whole Verb after reading covers those too.
VerbTable::Verb verb(const QString& infinitive, const QList<std::tuple<int, QString, QStringList>>& fields)
{
    VerbTable::Verb v;
    v.fields[0] = infinitive;
    for (const auto& [field, form, variants] : fields) {
        v.fields[size_t(field)] = form;
        v.variants[size_t(field)] = variants;
    }
    return v;
}

} // namespace

// Qt Test runs this before the data functions as well, and refusesWhatIsNoTable_data already needs
// the verbs to build its rows.
void TestVerbTable::initTestCase()
{
    // Written in no order; the table sorts them. andare and andarsene share a long start, è and é are two bytes.
    m_verbs = {
        verb(u"andare"_qs, {{1, u"andato"_qs, {}},
                            {remotePast3, u"andò"_qs, {}},
                            {presentIo, u"vado"_qs, {u"vo"_qs}},
                            {imperativeTu, u"va'"_qs, {u"vai"_qs, u"va"_qs}}}),
        verb(u"credere"_qs, {{remotePast3, u"credé"_qs, {u"credette"_qs}}, {presentIo, u"credo"_qs, {}}}),
        verb(u"accadere"_qs, {{remotePast3, u"accadde"_qs, {}}}),
        verb(u"andarsene"_qs, {{presentIo, u"me ne vado"_qs, {}}}),
    };
}

// Empty bytes mean that the write failed. saved then makes an empty file, which open has to
// refuse, so a test that wanted a good table stops there.
QByteArray TestVerbTable::writeTable() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!VerbTable::write(buffer, m_verbs, m_source))
        return {};
    return buffer.data();
}

QString TestVerbTable::saved(const QByteArray& bytes, const QString& name)
{
    // The file is flushed and closed when it goes out of scope, before the caller opens the path.
    // WriteOnly truncates an older file, so one name can serve many times.
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

void TestVerbTable::findsEveryVerbAsWritten_data()
{
    QTest::addColumn<int>("index");
    // One row for each of m_verbs; a fifth verb needs this bound and the verbCount check raised.
    for (int i = 0; i < 4; ++i)
        QTest::addRow("verb %d", i) << i;
}

void TestVerbTable::findsEveryVerbAsWritten()
{
    QFETCH(int, index);

    VerbTable table;
    QVERIFY2(table.open(saved(writeTable(), u"t.table"_qs)), qPrintable(table.errorString()));
    QCOMPARE(table.verbCount(), 4);
    QCOMPARE(table.source(), m_source);
    const auto found = table.find(m_verbs[index].fields[0]);
    QVERIFY(found.has_value());
    QCOMPARE(*found, m_verbs[index]);
    // andar begins both andare and andarsene, so a match by prefix would show here; zzz sorts
    // behind the last verb.
    QCOMPARE(table.find(u"andar"_qs), std::nullopt);
    QCOMPARE(table.find(u"zzz"_qs), std::nullopt);
    QCOMPARE(table.infinitive(0), u"accadere"_qs);
}

void TestVerbTable::recognises_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QList<VerbTable::Place>>("places");

    using Places = QList<VerbTable::Place>;
    QTest::newRow("a first form") << u"andò"_qs << Places{{u"andare"_qs, remotePast3}};
    QTest::newRow("a variant") << u"credette"_qs << Places{{u"credere"_qs, remotePast3}};
    // va also begins vai and vado, yet one place is expected: a form has to match as a whole.
    QTest::newRow("the second variant") << u"va"_qs << Places{{u"andare"_qs, imperativeTu}};
    // Trimmed and in small letters this is vado, which also ends "me ne vado"; andarsene must not
    // be listed.
    QTest::newRow("capitals and spaces") << u" VADO "_qs << Places{{u"andare"_qs, presentIo}};
    QTest::newRow("decomposed accent") << u"ando\u0300"_qs << Places{{u"andare"_qs, remotePast3}};
    QTest::newRow("a form with a space") << u"me ne vado"_qs << Places{{u"andarsene"_qs, presentIo}};
    QTest::newRow("a part of a form") << u"and"_qs << Places{};
    QTest::newRow("the infinitive is no form") << u"andare"_qs << Places{};
    QTest::newRow("the separator") << u"|"_qs << Places{};
    QTest::newRow("empty") << QString() << Places{};
}

void TestVerbTable::recognises()
{
    QFETCH(QString, form);
    QFETCH(QList<VerbTable::Place>, places);

    VerbTable table;
    QVERIFY(table.open(saved(writeTable(), u"t.table"_qs)));
    QCOMPARE(table.recognise(form), places);
}

void TestVerbTable::refusesWhatIsNoTable_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // The rows below rely on the layout: a 64-byte header that starts with 8 bytes of magic, then
    // the checksum from byte 64.
    const QByteArray table = writeTable();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("the header alone") << table.first(64);
    QTest::newRow("cut by one byte") << table.chopped(1);
    QTest::newRow("one byte too many") << table + 'x';
    QTest::newRow("the last version's magic") << QByteArray("QVERBS01") + table.sliced(8);
    QByteArray damaged = table;
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x01);
    QTest::newRow("one bit changed in the middle") << damaged;
    QTest::newRow("the checksum changed") << table.first(64) + char(table[64] ^ 0x80) + table.sliced(65);
    // 70 bytes, so there are enough to fill the 64 of a header.
    QTest::newRow("text") << QByteArray("not a table, but long enough to hold a header of sixty-four bytes.....");
}

void TestVerbTable::refusesWhatIsNoTable()
{
    QFETCH(QByteArray, bytes);

    VerbTable table;
    QVERIFY(!table.open(saved(bytes, u"bad.table"_qs)));
    QVERIFY(!table.errorString().isEmpty());
    QCOMPARE(table.find(u"andare"_qs), std::nullopt);
    QVERIFY(table.recognise(u"andò"_qs).isEmpty());
}

void TestVerbTable::damagedBytesNeverCrash()
{
    // Every byte after the header changed in turn: the checksum refuses it; and sealed again as if the damage had
    // come before the checksum, a read may find less, never reach outside the file.
    const QByteArray good = writeTable();
    int stillFound = 0;
    // 72 is the 64 bytes of the header and the 8 of the checksum.
    for (qsizetype at = 72; at < good.size(); ++at) {
        QByteArray bytes = good;
        // XOR with 0xFF flips all eight bits, so the byte differs whatever it was.
        bytes[at] = char(bytes[at] ^ 0xFF);
        VerbTable table;
        QVERIFY(!table.open(saved(bytes, u"damaged.table"_qs)));
        // Works on bytes in place, so the second open meets a matching checksum and has to cope
        // with the damaged content itself. A refusal on other grounds is accepted.
        VerbTable::seal(bytes);
        if (!table.open(saved(bytes, u"damaged.table"_qs)))
            continue;
        for (const VerbTable::Verb& v : std::as_const(m_verbs))
            stillFound += table.find(v.fields[0]).has_value();
        table.recognise(u"andò"_qs);
        table.recognise(u"vado"_qs);
    }
    // If each sealed copy had been refused, the loop would have passed without reading a single
    // damaged table.
    QVERIFY(stillFound > 0);
}

QTEST_GUILESS_MAIN(TestVerbTable)
#include "tst_verbtable.moc"
