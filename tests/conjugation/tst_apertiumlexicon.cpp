// SPDX-License-Identifier: GPL-2.0-or-later
#include "apertiumlexicon.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestApertiumLexicon : public QObject {
    Q_OBJECT

private slots:
    void missingFiles();
    void notALexicon();
    void prepared_data();
    void prepared();
    void imperativeThirdPersons_data();
    void imperativeThirdPersons();
    void analyse_data();
    void analyse();
    void lookupTextIsNeverMarkup_data();
    void lookupTextIsNeverMarkup();

private:
    // One reading of each transducer for every row.
    const ApertiumLexicon m_apertium;
};

namespace {

using Analyses = QList<ApertiumLexicon::Analysis>;

Analyses sorted(Analyses analyses)
{
    std::sort(analyses.begin(), analyses.end(), [](const auto& a, const auto& b) {
        return std::pair(a.infinitive, a.field) < std::pair(b.infinitive, b.field);
    });
    return analyses;
}

} // namespace

void TestApertiumLexicon::missingFiles()
{
    const ApertiumLexicon lexicon(u"/nonexistent/ita.autogen.bin"_qs, u"/nonexistent/ita.automorf.bin"_qs);
    QVERIFY(!lexicon.isAvailable());
    QCOMPARE(lexicon.forms(u"essere"_qs), std::nullopt);
    QVERIFY(lexicon.analyse(u"vado"_qs).isEmpty());
}

void TestApertiumLexicon::notALexicon()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"text.bin"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a transducer\n");
    file.close();

    const ApertiumLexicon lexicon(file.fileName(), file.fileName());
    QVERIFY(!lexicon.isAvailable());
    QCOMPARE(lexicon.forms(u"zappare"_qs), std::nullopt);
}

void TestApertiumLexicon::prepared_data()
{
    QTest::addColumn<bool>("used");

    QTest::newRow("read in the background, then used") << true;
    QTest::newRow("dropped while it reads") << false;
}

void TestApertiumLexicon::prepared()
{
    QFETCH(bool, used);

    const ApertiumLexicon lexicon(QStringLiteral(TINY_GENERATOR), QStringLiteral(TINY_ANALYSER));
    lexicon.prepare();
    lexicon.prepare();
    if (!used)
        return;
    const auto fields = lexicon.forms(u"zappare"_qs);
    QVERIFY(fields.has_value());
    QCOMPARE(fields->at(25), u"zappi"_qs);
    QCOMPARE(lexicon.analyse(u"zoppetti"_qs), (Analyses{{u"zoppare"_qs, 49}}));

    const ApertiumLexicon missing(u"/nonexistent/ita.autogen.bin"_qs, u"/nonexistent/ita.automorf.bin"_qs);
    missing.prepare();
    QVERIFY(!missing.isAvailable());
}

void TestApertiumLexicon::imperativeThirdPersons_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<QStringList>("imperative");

    // Fields 47 to 52: io (always empty), tu, lui/lei, noi, voi, loro.
    QTest::newRow("none of its own: the present subjunctive's")
        << u"zappare"_qs << QStringList{{}, u"zappa"_qs, u"zappi"_qs, {}, {}, u"zappino"_qs};
    QTest::newRow("its own imperative first")
        << u"zoppare"_qs << QStringList{{}, {}, u"zoppetti"_qs, {}, {}, u"zoppettino"_qs};
}

void TestApertiumLexicon::imperativeThirdPersons()
{
    QFETCH(QString, infinitive);
    QFETCH(QStringList, imperative);

    const ApertiumLexicon lexicon(QStringLiteral(TINY_GENERATOR), QStringLiteral(TINY_ANALYSER));
    QVERIFY(lexicon.isAvailable());
    const auto fields = lexicon.forms(infinitive);
    QVERIFY(fields.has_value());
    QCOMPARE(QStringList(fields->begin() + 47, fields->end()), imperative);
    QCOMPARE(fields->at(0), infinitive);
    QCOMPARE(fields->at(1), QString()); // no past participle in this lexicon: nothing made up
}

void TestApertiumLexicon::analyse_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<Analyses>("expected");

    QTest::newRow("vado, present io") << u"vado"_qs << Analyses{{u"andare"_qs, 5}};
    QTest::newRow("tenne, remote past lui") << u"tenne"_qs << Analyses{{u"tenere"_qs, 43}};
    QTest::newRow("sia, subjunctive io tu lui and imperative lui")
        << u"sia"_qs << Analyses{{u"essere"_qs, 23}, {u"essere"_qs, 24}, {u"essere"_qs, 25}, {u"essere"_qs, 49}};
    QTest::newRow("andò with its accent") << u"andò"_qs << Analyses{{u"andare"_qs, 43}};
    QTest::newRow("va' with its apostrophe") << u"va'"_qs << Analyses{{u"andare"_qs, 48}};
    QTest::newRow("parlato, past participle") << u"parlato"_qs << Analyses{{u"parlare"_qs, 1}};
    QTest::newRow("facendo, gerund") << u"facendo"_qs << Analyses{{u"fare"_qs, 4}};
    QTest::newRow("devo, modal and full verb once") << u"devo"_qs << Analyses{{u"dovere"_qs, 5}};
    QTest::newRow("Vado with capital and spaces") << u" Vado "_qs << Analyses{{u"andare"_qs, 5}};
    QTest::newRow("dimmi, with a pronoun") << u"dimmi"_qs << Analyses{};
    QTest::newRow("andate, feminine plural participle is no field")
        << u"andate"_qs << Analyses{{u"andare"_qs, 9}, {u"andare"_qs, 51}};
    QTest::newRow("casa, a noun") << u"casa"_qs << Analyses{};
    QTest::newRow("unknown") << u"xqzv"_qs << Analyses{};
    QTest::newRow("empty") << QString() << Analyses{};
}

void TestApertiumLexicon::analyse()
{
    QFETCH(QString, form);
    QFETCH(Analyses, expected);

    if (!ApertiumLexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    QCOMPARE(sorted(m_apertium.analyse(form)), sorted(expected));
}

void TestApertiumLexicon::lookupTextIsNeverMarkup_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("tags in the infinitive") << u"essere<vbser><pri><p3><sg>"_qs;
    QTest::newRow("unit delimiters") << u"^essere$"_qs;
    QTest::newRow("alternatives") << u"essere/avere"_qs;
    QTest::newRow("escape") << u"ess\\ere"_qs;
    QTest::newRow("space inside") << u"es sere"_qs;
}

void TestApertiumLexicon::lookupTextIsNeverMarkup()
{
    QFETCH(QString, text);

    if (!ApertiumLexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    QCOMPARE(m_apertium.forms(text), std::nullopt);
    QVERIFY(m_apertium.analyse(text).isEmpty());
}

QTEST_GUILESS_MAIN(TestApertiumLexicon)
#include "tst_apertiumlexicon.moc"
