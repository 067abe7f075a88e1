// SPDX-License-Identifier: GPL-2.0-or-later
#include "apertiumlexicon.h"
#include "conjugation.h"
#include "lexicon.h"
#include "verbcorrections.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// The table the program reads, against lttoolbox's own answers for every verb the generator holds.
class TestTableAgreement : public QObject {
    Q_OBJECT

private slots:
    void everyVerbAsLttoolboxGivesIt();
    void everyFilledFormIsRecognised();
};

// Reads each lemma by two routes, through the cached table and straight from the generator with
// the corrections applied, and demands equal results, so an error in storing or reading the table
// shows as a difference.
void TestTableAgreement::everyVerbAsLttoolboxGivesIt()
{
    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    // Declared before the lexicon so that it is destroyed after it: the directory is deleted once
    // the lexicon that was given its path is gone.
    QTemporaryDir cache;
    const Lexicon lexicon(Lexicon::defaultGeneratorPath(), cache.path());
    QVERIFY(lexicon.isAvailable());
    const ApertiumLexicon apertium(Lexicon::defaultGeneratorPath());
    // Captures apertium by reference, so the lookup must not outlive it. It hands over the
    // generator's uncorrected alternatives.
    const VerbCorrections::Lookup lookup = [&](const QString& infinitive) { return apertium.alternatives(infinitive); };

    const QStringList lemmas = ApertiumLexicon::verbLemmas(Lexicon::defaultGeneratorPath());
    // Without a floor an empty lemma list would skip the loop and pass with nothing compared.
    QVERIFY(lemmas.size() > 3000);
    int known = 0;
    int corrected = 0;
    int participles = 0;
    int forms = 0;
    for (const QString& lemma : lemmas) {
        const auto generated = apertium.alternatives(lemma);
        const auto stored = lexicon.forms(lemma);
        // Both sides must agree on whether the verb exists. Past this line and the continue,
        // stored holds a value whenever generated does.
        QCOMPARE(stored.has_value(), generated.has_value());
        if (!generated)
            continue;
        ++known;
        const VerbTable::Verb expected = VerbCorrections::correct(lemma, *generated, lookup);
        QVERIFY2(*stored == expected, qPrintable(lemma));
        // Starts at 1 because field 0 holds the infinitive.
        for (int field = 1; field < FieldLayout::FieldCount; ++field) {
            const QString& form = stored->fields[size_t(field)];
            // Adds one for a filled field and one per variant: vado with the variant vo adds 2, an
            // empty field without variants 0.
            forms += !form.isEmpty() + int(stored->variants[size_t(field)].size());
            // value(0) gives an empty string for an empty list, so a field blank on both sides is
            // not counted, while one filled where the generator has nothing is.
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
    QVERIFY(lexicon.table().verbCount() >= known);
}

// Every form the fill gives is found again as that verb's, in that field: every verb of the table, and 200 verbs
// of the spelling dictionary that the table lacks (compounds and verbs the rules fill).
void TestTableAgreement::everyFilledFormIsRecognised()
{
    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const Conjugation conjugation;
    // Returns 0 for a verb without forms, the number of forms when each is found, and a negative
    // number after a miss: 50 hits and one miss make 50 - 1000 = -950.
    const auto check = [&](const QString& infinitive) {
        const auto forms = conjugation.formsFor(infinitive);
        if (!forms)
            return 0;
        int found = 0;
        for (int field = 1; field < FieldLayout::FieldCount; ++field) {
            const QString& form = forms->fields[size_t(field)];
            if (form.isEmpty() || field == FieldLayout::index(FieldLayout::Field::PresentParticiple))
                continue;
            // A form may belong to several verbs or fields, so one place matching both infinitive
            // and field is enough.
            const QList<Conjugation::Place> places = conjugation.recognise(form);
            const bool there = std::any_of(places.cbegin(), places.cend(), [&](const Conjugation::Place& place) {
                return place.infinitive == infinitive && place.field == field;
            });
            if (!there)
                qWarning("%s: %s not found in field %d", qPrintable(infinitive), qPrintable(form), field);
            found += there ? 1 : -1000;
        }
        return found;
    };
    Lexicon lexicon;
    QVERIFY(lexicon.isAvailable());
    // The sanitizers make each lookup several times slower: their build walks every stride-th verb.
    const int stride = std::max(1, qEnvironmentVariableIntValue("QUINDARA_RECOGNITION_STRIDE"));
    // The stride is at least 1 because an unset variable reads as 0, which would keep i from
    // advancing.
    for (int i = 0; i < lexicon.table().verbCount(); i += stride)
        QVERIFY(check(lexicon.table().infinitive(i)) > 0);

    QFile dictionary(u"/usr/share/hunspell/it_IT.dic"_qs);
    if (!dictionary.open(QIODevice::ReadOnly | QIODevice::Text))
        QSKIP("hunspell-it is not installed");
    // The word must fill the line or stop at a slash, so "amare/X" captures amare. Capitals,
    // accents and infinitives in -rre do not match.
    static const QRegularExpression verb(u"^([a-z]+(are|ere|ire))(/|$)"_qs);
    QStringList lacked;
    while (!dictionary.atEnd()) {
        const auto match = verb.match(QString::fromUtf8(dictionary.readLine()).trimmed());
        if (match.hasMatch() && !lexicon.forms(match.captured(1)))
            lacked << match.captured(1);
    }
    // Sorting makes the sample independent of the dictionary's own order.
    lacked.sort();
    // Also keeps the step below from being zero: 1001 / 300 is 3.
    QVERIFY(lacked.size() > 1000);
    int filled = 0;
    // Spreads the tries over the alphabet: 3000 words give a step of 10 and up to 300 tries for
    // the 200 wanted.
    for (qsizetype i = 0; i < lacked.size() && filled < 200; i += lacked.size() / 300) {
        const int found = check(lacked[i]);
        // Zero is let through, since a word may get no forms; a negative count means a form was
        // not recognised.
        QVERIFY2(found >= 0, qPrintable(lacked[i]));
        filled += found > 0;
    }
    QCOMPARE(filled, 200);
}

QTEST_GUILESS_MAIN(TestTableAgreement)
#include "tst_tableagreement.moc"
