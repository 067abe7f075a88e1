// SPDX-License-Identifier: GPL-2.0-or-later
#include "apertiumlexicon.h"
#include "lexicon.h"
#include "verbcorrections.h"

#include <QTemporaryDir>
#include <QTest>

// The table the program reads, against lttoolbox's own answers for every verb the generator holds.
class TestTableAgreement : public QObject {
    Q_OBJECT

private slots:
    void everyVerbAsLttoolboxGivesIt();
};

// Puts each verb through both paths, the stored table and lttoolbox followed by the corrections,
// and wants equal results. Since both use the same corrections, this tests storage and lookup;
// whether the corrections are right is the matter of tst_verbcorrections.cpp.
void TestTableAgreement::everyVerbAsLttoolboxGivesIt()
{
    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    QTemporaryDir cache;
    // A fresh folder forces the table to be made in this run.
    const Lexicon lexicon(Lexicon::defaultGeneratorPath(), cache.path());
    QVERIFY(lexicon.isAvailable());
    const ApertiumLexicon apertium(Lexicon::defaultGeneratorPath());
    // Captures apertium by reference, so it must not outlive it. The corrections use it to fetch
    // base verbs.
    const VerbCorrections::Lookup lookup = [&](const QString& infinitive) { return apertium.alternatives(infinitive); };

    const QStringList lemmas = ApertiumLexicon::verbLemmas(Lexicon::defaultGeneratorPath());
    // Without this an empty list would let the loop pass with nothing compared.
    QVERIFY(lemmas.size() > 3000);
    int known = 0;
    int corrected = 0;
    int participles = 0;
    int forms = 0;
    for (const QString& lemma : lemmas) {
        const auto generated = apertium.alternatives(lemma);
        const auto stored = lexicon.forms(lemma);
        QCOMPARE(stored.has_value(), generated.has_value());
        if (!generated)
            continue;
        ++known;
        const VerbTable::Verb expected = VerbCorrections::correct(lemma, *generated, lookup);
        QVERIFY2(*stored == expected, qPrintable(lemma));
        for (int field = 1; field < FieldLayout::FieldCount; ++field) {
            const QString& form = stored->fields[size_t(field)];
            // Counts the form and its variants: a form with two variants adds 3, an empty field
            // without any adds 0.
            forms += !form.isEmpty() + int(stored->variants[size_t(field)].size());
            // value(0) is an empty string when the generator has no form, so a field filled from
            // nothing counts too.
            if (form != (*generated)[size_t(field)].value(0))
                ++(field == FieldLayout::index(FieldLayout::Field::PresentParticiple) ? participles : corrected);
            // Each form the table gives is recognised as this verb's, in this field.
            if (!form.isEmpty() && field != FieldLayout::index(FieldLayout::Field::PresentParticiple))
                QVERIFY2(lexicon.analyse(form).contains(Lexicon::Analysis{lemma, field}),
                         qPrintable(lemma + u' ' + form));
        }
    }
    qInfo("verbs from the generator %d, in the table %d; fields other than lttoolbox's first form: %d corrected, %d"
          " present participles it has none of; forms %d, table entries %d",
          known, lexicon.table().verbCount(), corrected, participles, forms, lexicon.table().formCount());
    // The table may hold more verbs than the generator's lemmas, but not fewer.
    QVERIFY(lexicon.table().verbCount() >= known);
}

QTEST_GUILESS_MAIN(TestTableAgreement)
#include "tst_tableagreement.moc"
