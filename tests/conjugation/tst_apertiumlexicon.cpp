// SPDX-License-Identifier: GPL-2.0-or-later
#include "apertiumlexicon.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Apertium's generator read through lttoolbox, as the table maker reads it.
class TestApertiumLexicon : public QObject {
    Q_OBJECT

private slots:
    void missingFile();
    void notALexicon();
    void verbLemmas_data();
    void verbLemmas();
    void imperativeThirdPersons_data();
    void imperativeThirdPersons();
    void everyFormOfAField();
    void lookupTextIsNeverMarkup_data();
    void lookupTextIsNeverMarkup();

private:
    // One reading of the generator for every row.
    const ApertiumLexicon m_apertium;
};

void TestApertiumLexicon::missingFile()
{
    // A path that cannot be read still gives a usable object: it reports itself unavailable and
    // forms returns nullopt, while the static verbLemmas returns an empty list.
    const ApertiumLexicon lexicon(u"/nonexistent/ita.autogen.bin"_qs);
    QVERIFY(!lexicon.isAvailable());
    QCOMPARE(lexicon.forms(u"essere"_qs), std::nullopt);
    QVERIFY(ApertiumLexicon::verbLemmas(u"/nonexistent/ita.autogen.bin"_qs).isEmpty());
}

void TestApertiumLexicon::notALexicon()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"text.bin"_qs));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // This file exists and opens, so it is the content that has to be rejected, with the same
    // results as for a missing file.
    file.write("not a transducer\n");
    // Closed first, so that the buffered text is on disk when the lexicon opens the file by name.
    file.close();

    const ApertiumLexicon lexicon(file.fileName());
    QVERIFY(!lexicon.isAvailable());
    QCOMPARE(lexicon.forms(u"zappare"_qs), std::nullopt);
    QVERIFY(ApertiumLexicon::verbLemmas(file.fileName()).isEmpty());
}

void TestApertiumLexicon::verbLemmas_data()
{
    QTest::addColumn<QString>("generator");
    QTest::addColumn<QStringList>("some");
    // A lower bound, not an exact count: a generator with more verbs still passes, and the lemmas
    // in some must be among them.
    QTest::addColumn<int>("atLeast");

    QTest::newRow("the tests' three verbs")
        << QStringLiteral(TINY_GENERATOR) << QStringList{u"essere"_qs, u"zappare"_qs, u"zoppare"_qs} << 3;
    QTest::newRow("Apertium's") << ApertiumLexicon::defaultGeneratorPath()
                                << QStringList{u"andare"_qs, u"avere"_qs, u"essere"_qs, u"potere"_qs, u"zappare"_qs}
                                << 3900;
}

void TestApertiumLexicon::verbLemmas()
{
    QFETCH(QString, generator);
    QFETCH(QStringList, some);
    QFETCH(int, atLeast);

    // The skip covers only the current data row, so the small lexicon is still tested where the
    // package is absent.
    if (!QFile::exists(generator))
        QSKIP("apertium-srd-ita is not installed");
    const QStringList lemmas = ApertiumLexicon::verbLemmas(generator);
    QVERIFY(lemmas.size() >= atLeast);
    for (const QString& lemma : some)
        QVERIFY2(lemmas.contains(lemma), qPrintable(lemma));
    // Sorted by QString's operator<, which compares code units and not by locale; equal neighbours
    // would pass too.
    QVERIFY(std::is_sorted(lemmas.begin(), lemmas.end()));
    // Nouns and adjectives are no verbs.
    QVERIFY(!lemmas.contains(u"casa"_qs));
}

void TestApertiumLexicon::imperativeThirdPersons_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<QStringList>("imperative");

    // Fields 47 to 52: io (always empty), tu, lui/lei, noi, voi, loro.
    QTest::newRow("none of its own: the present subjunctive's")
        << u"zappare"_qs << QStringList{{}, u"zappa"_qs, u"zappi"_qs, {}, {}, u"zappino"_qs};
    // An empty entry is an expectation as well: tu must stay empty here, not be filled from
    // another form.
    QTest::newRow("its own imperative first")
        << u"zoppare"_qs << QStringList{{}, {}, u"zoppetti"_qs, {}, {}, u"zoppettino"_qs};
}

void TestApertiumLexicon::imperativeThirdPersons()
{
    QFETCH(QString, infinitive);
    QFETCH(QStringList, imperative);

    const ApertiumLexicon lexicon(QStringLiteral(TINY_GENERATOR));
    QVERIFY(lexicon.isAvailable());
    const auto fields = lexicon.forms(infinitive);
    // A failed QVERIFY leaves the function, so the optional is not dereferenced below when it is
    // empty.
    QVERIFY(fields.has_value());
    // Everything from field 47 to the end is compared with six entries, so this also fails if
    // there are not exactly 53 fields.
    QCOMPARE(QStringList(fields->begin() + 47, fields->end()), imperative);
    QCOMPARE(fields->at(0), infinitive);
    QCOMPARE(fields->at(1), QString()); // no past participle in this lexicon: nothing made up
}

void TestApertiumLexicon::everyFormOfAField()
{
    if (!ApertiumLexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    // One of the few places where the generator gives two forms.
    const int presentIo = FieldLayout::formField(FieldLayout::Tense::IndicativePresent, 0);
    const auto svellere = m_apertium.alternatives(u"svellere"_qs);
    QVERIFY(svellere.has_value());
    // The order counts: forms gives a single text per field, and the next check expects it to be
    // the first of these alternatives.
    QCOMPARE(svellere->at(presentIo), (QStringList{u"svello"_qs, u"svelgo"_qs}));
    QCOMPARE(m_apertium.forms(u"svellere"_qs)->at(presentIo), u"svello"_qs);
    // A field with one form is still a list, here with a single entry. Person 1 is tu, as 0 is io.
    QCOMPARE(m_apertium.alternatives(u"andare"_qs)->at(FieldLayout::formField(FieldLayout::Tense::Imperative, 1)),
             QStringList{u"vai"_qs});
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

    // The skip is needed because an unavailable lexicon returns nullopt for everything, and the
    // comparison below would then pass without testing anything.
    if (!ApertiumLexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    // The whole text has to count as an unknown infinitive. If ^essere$ were taken as a delimited
    // unit, the forms of essere could come back instead of nullopt.
    QCOMPARE(m_apertium.forms(text), std::nullopt);
}

// Runs with a QCoreApplication, so the test needs no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestApertiumLexicon)
#include "tst_apertiumlexicon.moc"
