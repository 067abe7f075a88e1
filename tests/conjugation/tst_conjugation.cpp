// SPDX-License-Identifier: GPL-2.0-or-later
#include "conjugation.h"
#include "verbtables.h"

#include <QTest>

// Compares the forms Conjugation gives for an infinitive, its verdicts on typed forms and the
// verbs it recognises with expected values. Fields are addressed by their number on the card,
// written out or taken from FieldLayout and firstFieldOf. Slots that need the Apertium lexicon
// share m_apertium and skip without it; withoutLexicon and some rows of refused build a
// Conjugation on paths that don't exist, to see the rules at work alone. The tables of
// verbtables.h reach the test through addTable, which makes one test row of each.
class TestConjugation : public QObject {
    Q_OBJECT

private slots:
    void tables_data();
    void tables();
    void withoutLexicon_data();
    void withoutLexicon();
    void refused_data();
    void refused();
    void differences_data();
    void differences();
    void reflexivePronounsFitTheField_data();
    void reflexivePronounsFitTheField();
    void checkForm_data();
    void checkForm();
    void compoundsFromTheirBase_data();
    void compoundsFromTheirBase();
    void recognisedOutsideTheTable_data();
    void recognisedOutsideTheTable();

private:
    // One reading of the lexicon for every row.
    const Conjugation m_apertium;
};

namespace {

using Differences = QList<Conjugation::Difference>;
using Verdict = Conjugation::Verdict;
using Edits = QList<std::pair<int, QString>>;

// Forms of the regular tables that the grammars give beside another one, which the lexicon prefers.
const std::pair<QStringView, QStringView> alsoRight[] = {{u"crederono", u"credettero"}};

// Turns one table into a test row: the infinitive, the first card field of its group and, for each
// field from there on, the list of forms that may stand in it. The columns must exist before it is
// called.
void addTable(const TableRow& row)
{
    const int firstField = firstFieldOf(row.group);
    // A failure leaves only this helper: the group is reported by name and the caller's loop goes
    // on with the next table.
    QVERIFY2(firstField >= 0, row.group);
    QList<QStringList> expected;
    for (const QString& cell : QString::fromUtf8(row.forms).split(u' ')) {
        // A cell is one field, so an empty one is written "-" to keep its place. An underscore
        // stands for a space within a form and a bar separates alternatives: "x_y|z" allows "x y"
        // or "z".
        QStringList choices = cell == u"-" ? QStringList{QString()} : QString(cell).replace(u'_', u' ').split(u'|');
        // Where a table has "crederono", "credettero" is allowed as well, so the tables can stay
        // as the grammars print them.
        for (const auto& [form, other] : alsoRight) {
            if (choices.contains(form))
                choices << other.toString();
        }
        expected << choices;
    }
    QTest::addRow("%s %s", row.infinitive, row.group) << QString::fromUtf8(row.infinitive) << firstField << expected;
}

// Neither path exists, so what comes out of a Conjugation with this lexicon is the work of the
// rules, whatever is installed on the machine.
std::unique_ptr<Lexicon> missingLexicon()
{
    return std::make_unique<Lexicon>(u"/nonexistent/ita.autogen.bin"_qs, u"/nonexistent/cache"_qs);
}

} // namespace

void TestConjugation::tables_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<int>("firstField");
    QTest::addColumn<QList<QStringList>>("expected");

    for (const TableRow& row : irregularTables)
        addTable(row);
    for (const TableRow& row : regularTables)
        addTable(row);
    for (const TableRow& row : compoundTables)
        addTable(row);
}

void TestConjugation::tables()
{
    QFETCH(QString, infinitive);
    QFETCH(int, firstField);
    QFETCH(QList<QStringList>, expected);

    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const auto forms = m_apertium.formsFor(infinitive);
    QVERIFY(forms.has_value());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // A group's fields follow one another, so cell i belongs to field firstField + i. at()
        // throws if a table runs past the last field, where [] would read beyond the array.
        const QString& actual = forms->fields.at(size_t(firstField + i));
        QVERIFY2(expected[i].contains(actual),
                 qPrintable(u"field %1: %2, expected %3"_qs.arg(firstField + i).arg(actual, expected[i].join(u'|'))));
    }
}

void TestConjugation::withoutLexicon_data()
{
    QTest::addColumn<QString>("infinitive");
    // Numbers on the card, as the rows use them: 1 is the past participle, 5 the present for io,
    // 17 the future for io, and 41 and 43 the remote past for io and lui.
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("expected");

    // The rules' forms, right or wrong: what the card gets when the lexicon is not installed.
    QTest::newRow("parlare remote past lui") << u"parlare"_qs << 43 << u"parlò"_qs;
    QTest::newRow("finire present io") << u"finire"_qs << 5 << u"finisco"_qs;
    // The rules don't know that the verb is irregular. differences_data types this same
    // "accenduto" and expects the lexicon to answer "acceso".
    QTest::newRow("accendere past participle, regular guess") << u"accendere"_qs << 1 << u"accenduto"_qs;
    QTest::newRow("accadere future io, regular guess") << u"accadere"_qs << 17 << u"accaderò"_qs;
    // Taken for a compound of stare it would follow "stetti"; as a regular verb in -are it gives
    // "restai".
    QTest::newRow("a regular verb that ends like a compound: restare") << u"restare"_qs << 41 << u"restai"_qs;
}

void TestConjugation::withoutLexicon()
{
    QFETCH(QString, infinitive);
    QFETCH(int, field);
    QFETCH(QString, expected);

    const Conjugation conjugation(missingLexicon());
    // Makes sure first that the lexicon really is out of reach, or the expected forms would prove
    // nothing about the rules.
    QVERIFY(!conjugation.isLexiconAvailable());
    const auto forms = conjugation.formsFor(infinitive);
    QVERIFY(forms.has_value());
    QCOMPARE(forms->fields.at(size_t(field)), expected);
    // No field may claim to come from the lexicon when there was none to read.
    QVERIFY(forms->fromLexicon.none());
}

void TestConjugation::refused_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<bool>("withLexicon");

    // For a verb known to be irregular, no answer is better than a regular guess, so without the
    // lexicon there are no forms at all.
    QTest::newRow("essere without the lexicon") << u"essere"_qs << false;
    QTest::newRow("porre without the lexicon") << u"porre"_qs << false;
    QTest::newRow("unknown, no regular ending") << u"xqzv"_qs << true;
    // The ending -rsi alone isn't enough: the verb under the pronoun has to be one that can be
    // conjugated.
    QTest::newRow("reflexive of an unknown verb") << u"xqzrsi"_qs << true;
    QTest::newRow("two words") << u"andare via"_qs << true;
    QTest::newRow("tags") << u"essere<vbser>"_qs << true;
    QTest::newRow("empty") << QString() << true;
    // It ends in "tenere", but "bla" is no prefix, so it isn't conjugated as a compound. It isn't
    // handed to the regular rules either.
    QTest::newRow("ends like an irregular verb, no prefix: blatenere") << u"blatenere"_qs << true;
    QTest::newRow("ends like an irregular verb, no prefix: zocucire") << u"zocucire"_qs << true;
    // The lexicon makes the difference here: compoundsFromTheirBase expects full forms for both of
    // these verbs when their base can be read.
    QTest::newRow("a compound of an irregular verb without the lexicon: riavere") << u"riavere"_qs << false;
    QTest::newRow("a compound of an irregular verb without the lexicon: attenere") << u"attenere"_qs << false;
}

void TestConjugation::refused()
{
    QFETCH(QString, infinitive);
    QFETCH(bool, withLexicon);

    // Only the rows that ask for the lexicon are skipped; the others are run on any machine.
    if (withLexicon && !Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const Conjugation conjugation(withLexicon ? std::make_unique<Lexicon>() : missingLexicon());
    QCOMPARE(conjugation.formsFor(infinitive).has_value(), false);
}

void TestConjugation::differences_data()
{
    QTest::addColumn<QString>("infinitive");
    // Changes laid over the lexicon's own forms, each a field number and the text typed there. The
    // fields a row doesn't name stay right, so any difference found must come from the edits.
    QTest::addColumn<Edits>("typed");
    // Each difference gives the field and the form that belongs there, not the text that was
    // typed.
    QTest::addColumn<Differences>("expected");

    QTest::newRow("the lexicon's own table") << u"andare"_qs << Edits{} << Differences{};
    QTest::newRow("a missing accent") << u"andare"_qs << Edits{{43, u"ando"_qs}} << Differences{{43, u"andò"_qs}};
    QTest::newRow("an accent too many") << u"parlare"_qs << Edits{{41, u"parlài"_qs}}
                                        << Differences{{41, u"parlai"_qs}};
    QTest::newRow("parlo is not parlò") << u"parlare"_qs << Edits{{43, u"parlo"_qs}} << Differences{{43, u"parlò"_qs}};
    QTest::newRow("case and spaces do not count")
        << u"andare"_qs << Edits{{5, u" VADO "_qs}, {43, u"Andò                "_qs}} << Differences{};
    // Field 48 is the imperative for tu. A second form the language allows is no difference,
    // although the card would be filled with "vai".
    QTest::newRow("va' beside vai") << u"andare"_qs << Edits{{48, u"va'"_qs}} << Differences{};
    QTest::newRow("dovetti beside dovei") << u"dovere"_qs << Edits{{41, u"dovetti"_qs}} << Differences{};
    QTest::newRow("a form of another field") << u"andare"_qs << Edits{{5, u"vai"_qs}} << Differences{{5, u"vado"_qs}};
    // Field 51 is the imperative for voi: the group starts at 47 with io, and voi is slot 4.
    QTest::newRow("the lexicon's slip siete is not taken")
        << u"essere"_qs << Edits{{51, u"siete"_qs}} << Differences{{51, u"siate"_qs}};
    QTest::newRow("regular guesses of the rules")
        << u"accendere"_qs << Edits{{1, u"accenduto"_qs}, {41, u"accendei"_qs}}
        << Differences{{1, u"acceso"_qs}, {41, u"accesi"_qs}};
    // Spaces alone count as empty. A card filled in halfway is thus reported only for what has
    // been typed.
    QTest::newRow("empty fields are not checked")
        << u"fare"_qs << Edits{{6, QString()}, {7, u"    "_qs}, {52, QString()}} << Differences{};
    // Whatever stands in field 3 or field 47 passes, even text that is no Italian at all.
    QTest::newRow("auxiliary and the imperative's io are not checked")
        << u"fare"_qs << Edits{{3, u"avere"_qs}, {47, u"する"_qs}} << Differences{};
    // With nothing to compare against, the typed text is let through and not called wrong.
    QTest::newRow("a field the lexicon has no form for")
        << u"accadere"_qs << Edits{{5, u"accado"_qs}, {17, u"accaderò"_qs}} << Differences{};
    // The edits come as 22, 1, 44 and the differences as 1, 22, 44, so the order is that of the
    // card and not of the typing.
    QTest::newRow("several, in field order")
        << u"venire"_qs << Edits{{22, u"veniranno"_qs}, {1, u"venito"_qs}, {44, u"venemmo"_qs}}
        << Differences{{1, u"venuto"_qs}, {22, u"verranno"_qs}, {44, u"venimmo"_qs}};
}

void TestConjugation::differences()
{
    QFETCH(QString, infinitive);
    QFETCH(Edits, typed);
    QFETCH(Differences, expected);

    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const auto forms = m_apertium.formsFor(infinitive);
    QVERIFY(forms.has_value());
    // A copy, so that the edits leave the forms used for the comparison untouched.
    std::array<QString, 53> card = forms->fields;
    for (const auto& [field, text] : typed)
        card[size_t(field)] = text;
    QCOMPARE(m_apertium.differences(card, *forms), expected);
}

void TestConjugation::reflexivePronounsFitTheField_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("expected");

    const int future6 = FieldLayout::formField(FieldLayout::Tense::IndicativeFuture, 5);
    const int future3 = FieldLayout::formField(FieldLayout::Tense::IndicativeFuture, 2);
    // 20 bytes in the file: "si " and 17 letters fit; an accented letter takes two bytes.
    QTest::newRow("20 bytes: si intratterranno") << u"intrattenersi"_qs << future6 << u"si intratterranno"_qs;
    // "responsabilizzerà" has 17 characters and 18 bytes, as à takes two; "si " would make it 21,
    // one more than fits. The pronoun is given up and the verb stays whole.
    QTest::newRow("20 characters but 21 bytes: without the pronoun")
        << u"responsabilizzarsi"_qs << future3 << u"responsabilizzerà"_qs;
    // 16 letters and the three characters of "si " come to 19, so the pronoun stays.
    QTest::newRow("19 characters, 19 bytes")
        << u"intrattenersi"_qs << FieldLayout::formField(FieldLayout::Tense::ConditionalPresent, 5)
        << u"si intratterrebbero"_qs;
    // 11 characters in 12 bytes, 15 with the pronoun, so an accent by itself doesn't cost the form
    // its "si".
    QTest::newRow("an accent within 20 bytes") << u"intrattenersi"_qs << future3 << u"si intratterrà"_qs;
}

void TestConjugation::reflexivePronounsFitTheField()
{
    QFETCH(QString, infinitive);
    QFETCH(int, field);
    QFETCH(QString, expected);

    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const auto forms = m_apertium.formsFor(infinitive);
    QVERIFY(forms.has_value());
    QCOMPARE(forms->fields[size_t(field)], expected);
}

void TestConjugation::checkForm_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    // The verdict travels through the test table as an int, and the result is cast the same way
    // before the comparison.
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("expected");

    const int andareRemotePast3 = FieldLayout::formField(FieldLayout::Tense::RemotePast, 2);
    const int imperativeTu = FieldLayout::formField(FieldLayout::Tense::Imperative, 1);
    const int imperativeVoi = FieldLayout::formField(FieldLayout::Tense::Imperative, 4);
    QTest::newRow("right") << u"andare"_qs << andareRemotePast3 << u"andò"_qs << int(Verdict::Right) << u"andò"_qs;
    QTest::newRow("right, in capitals with spaces")
        << u"andare"_qs << andareRemotePast3 << u" ANDÒ  "_qs << int(Verdict::Right) << u"andò"_qs;
    QTest::newRow("wrong: accent missing")
        << u"andare"_qs << andareRemotePast3 << u"ando"_qs << int(Verdict::Wrong) << u"andò"_qs;
    // Unlike differences(), which passes over an empty field, a check of one form counts an empty
    // answer as wrong.
    QTest::newRow("wrong: nothing typed")
        << u"andare"_qs << andareRemotePast3 << u"  "_qs << int(Verdict::Wrong) << u"andò"_qs;
    QTest::newRow("wrong: a form of another field")
        << u"andare"_qs << FieldLayout::formField(FieldLayout::Tense::IndicativePresent, 0) << u"vai"_qs
        << int(Verdict::Wrong) << u"vado"_qs;
    // A variant is accepted, but the expected text still names the form the card would hold.
    QTest::newRow("variant the lexicon knows: va'")
        << u"andare"_qs << imperativeTu << u"va'"_qs << int(Verdict::Variant) << u"vai"_qs;
    QTest::newRow("variant from the corrections: dì")
        << u"dire"_qs << imperativeTu << u"dì"_qs << int(Verdict::Variant) << u"di'"_qs;
    // Verb, tense, slot, the form typed and the one the check is expected to name beside it. Both
    // are in use, so the typed one has to come out as a variant and not as wrong.
    const std::tuple<const char*, FieldLayout::Tense, int, const char*, const char*> doublets[] = {
        {"cuocere", FieldLayout::Tense::IndicativeImperfect, 0, "cuocevo", "cocevo"},
        {"cuocere", FieldLayout::Tense::IndicativeFuture, 0, "cuocerò", "cocerò"},
        {"ricuocere", FieldLayout::Tense::IndicativeImperfect, 0, "ricuocevo", "ricocevo"},
        {"compiere", FieldLayout::Tense::IndicativeFuture, 0, "compierò", "compirò"},
        {"empiere", FieldLayout::Tense::IndicativeImperfect, 0, "empievo", "empivo"},
        {"esistere", FieldLayout::Tense::RemotePast, 2, "esistette", "esisté"},
        {"insistere", FieldLayout::Tense::RemotePast, 5, "insistettero", "insisterono"},
        {"tacere", FieldLayout::Tense::IndicativePresent, 3, "taciamo", "tacciamo"},
        {"rifare", FieldLayout::Tense::Imperative, 1, "rifai", "rifà"},
        {"soddisfare", FieldLayout::Tense::Imperative, 1, "soddisfai", "soddisfa"},
        {"disfare", FieldLayout::Tense::Imperative, 1, "disfai", "disfà"},
    };
    for (const auto& [verb, tense, slot, typed, expected] : doublets) {
        QTest::addRow("a doublet is no false alarm: %s", typed)
            << QString::fromUtf8(verb) << FieldLayout::formField(tense, slot) << QString::fromUtf8(typed)
            << int(Verdict::Variant) << QString::fromUtf8(expected);
    }
    const int conditional6 = FieldLayout::formField(FieldLayout::Tense::ConditionalPresent, 5);
    // The whole form has 23 letters, and what a field keeps of it here is the first 20,
    // "autodiagnosticherebb". A learner can't store more than that, so the cut form is right,
    // while the expected text gives the form in full.
    QTest::newRow("longer than a field: right as the field keeps it")
        << u"autodiagnosticare"_qs << conditional6 << u"autodiagnosticherebb"_qs << int(Verdict::Right)
        << u"autodiagnosticherebbero"_qs;
    QTest::newRow("longer than a field: right whole")
        << u"autodiagnosticare"_qs << conditional6 << u"autodiagnosticherebbero"_qs << int(Verdict::Right)
        << u"autodiagnosticherebbero"_qs;
    QTest::newRow("longer than a field: cut shorter is wrong")
        << u"autodiagnosticare"_qs << conditional6 << u"autodiagnosticheret"_qs << int(Verdict::Wrong)
        << u"autodiagnosticherebbero"_qs;
    QTest::newRow("the lexicon's slip is wrong: siete")
        << u"essere"_qs << imperativeVoi << u"siete"_qs << int(Verdict::Wrong) << u"siate"_qs;
    // A verb the lexicon doesn't list can still be checked, and the verdict is as firm as for one
    // that it does.
    QTest::newRow("the rules' form for a verb the lexicon lacks")
        << u"zappettare"_qs << FieldLayout::index(FieldLayout::Field::PastParticiple) << u"zappettato"_qs
        << int(Verdict::Right) << u"zappettato"_qs;
    QTest::newRow("the rules for a verb the lexicon lacks that ends as regular verbs do: rattristare")
        << u"rattristare"_qs << FieldLayout::formField(FieldLayout::Tense::RemotePast, 0) << u"rattristai"_qs
        << int(Verdict::Right) << u"rattristai"_qs;
    // By its ending it could pass for a compound of fare, which would lead to a form like
    // "tuffaccio".
    QTest::newRow("the rules for a verb the lexicon lacks that ends as regular verbs do: tuffare, not a fare's")
        << u"tuffare"_qs << FieldLayout::formField(FieldLayout::Tense::IndicativePresent, 0) << u"tuffo"_qs
        << int(Verdict::Right) << u"tuffo"_qs;
    QTest::newRow("the rules for a verb the lexicon lacks that ends as regular verbs do: erudire, not an udire's")
        << u"erudire"_qs << FieldLayout::formField(FieldLayout::Tense::IndicativePresent, 0) << u"erudisco"_qs
        << int(Verdict::Right) << u"erudisco"_qs;
    // Following dare, the form would be "predò"; the regular rules give "predo".
    QTest::newRow("no compound of a base whose compounds in the table are not conjugated as it is: predare")
        << u"predare"_qs << FieldLayout::formField(FieldLayout::Tense::IndicativePresent, 0) << u"predo"_qs
        << int(Verdict::Right) << u"predo"_qs;
    // The prefix sotto loses its last vowel before "intendere", so the split has to be found at
    // "sott". The remote past then comes from "intesi".
    QTest::newRow("a compound after a prefix the language elides: sottintendere")
        << u"sottintendere"_qs << FieldLayout::formField(FieldLayout::Tense::RemotePast, 0) << u"sottintesi"_qs
        << int(Verdict::Right) << u"sottintesi"_qs;
}

void TestConjugation::checkForm()
{
    QFETCH(QString, infinitive);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(int, verdict);
    QFETCH(QString, expected);

    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const auto check = m_apertium.checkForm(infinitive, field, typed);
    QVERIFY(check.has_value());
    QCOMPARE(int(check->verdict), verdict);
    QCOMPARE(check->expected, expected);
    // Asked on each row: an unknown verb gives no verdict at all, whatever the field or the typed
    // text, so the caller can tell it from a wrong answer.
    QCOMPARE(m_apertium.checkForm(u"xqzv"_qs, field, typed), std::nullopt);
}

void TestConjugation::compoundsFromTheirBase_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("expected"); // forms separated by spaces, "-" for an empty field

    // "ho" loses its h after the prefix and, no longer a monosyllable, needs a written accent:
    // "riò". "ha" becomes "rià" in the same way, while "hai" and "hanno" give "riai" and "rianno"
    // without one.
    QTest::newRow("riavere: the h goes, the monosyllables take the accent")
        << u"riavere"_qs << u"indicative present"_qs << u"riò riai rià riabbiamo riavete rianno"_qs;
    QTest::newRow("riavere: riebbi") << u"riavere"_qs << u"indicative remote past"_qs
                                     << u"riebbi riavesti riebbe riavemmo riaveste riebbero"_qs;
    QTest::newRow("riavere: riavrò") << u"riavere"_qs << u"indicative future"_qs
                                     << u"riavrò riavrai riavrà riavremo riavrete riavranno"_qs;
    // The prefix doubles the first consonant of the base, so "tengo" becomes "attengo".
    QTest::newRow("attenere: a- with the doubled consonant")
        << u"attenere"_qs << u"indicative present"_qs << u"attengo attieni attiene atteniamo attenete attengono"_qs;
    QTest::newRow("ritogliere") << u"ritogliere"_qs << u"indicative remote past"_qs
                                << u"ritolsi ritogliesti ritolse ritogliemmo ritoglieste ritolsero"_qs;
    // Two cells only, so just the first two fields of the group are compared.
    QTest::newRow("ritogliere: ritolto") << u"ritogliere"_qs << nonFinite << u"ritogliere ritolto"_qs;
    // The stem changes behind the prefix just as in uscire: "fuor" with "esco" gives "fuoresco",
    // with "usciamo" it gives "fuorusciamo".
    QTest::newRow("fuoruscire") << u"fuoruscire"_qs << u"indicative present"_qs
                                << u"fuoresco fuoresci fuoresce fuorusciamo fuoruscite fuorescono"_qs;
    QTest::newRow("riessere") << u"riessere"_qs << u"indicative present"_qs
                              << u"risono risei riè risiamo risiete risono"_qs;
    // Only the one-syllable forms that end in their stressed vowel gain an accent: "so" and "sa"
    // become "risò" and "risà", but "sai" stays "risai".
    QTest::newRow("risapere") << u"risapere"_qs << u"indicative present"_qs
                              << u"risò risai risà risappiamo risapete risanno"_qs;
    QTest::newRow("confare") << u"confare"_qs << u"indicative present"_qs
                             << u"confaccio confai confà confacciamo confate confanno"_qs;
    QTest::newRow("premorire") << u"premorire"_qs << u"indicative present"_qs
                               << u"premuoio premuori premuore premoriamo premorite premuoiono"_qs;
    QTest::newRow("scucire") << u"scucire"_qs << u"indicative present"_qs
                             << u"scucio scuci scuce scuciamo scucite scuciono"_qs;
    QTest::newRow("sopraffare: sopraffà")
        << u"sopraffare"_qs << u"indicative present"_qs
        << u"sopraffaccio sopraffai sopraffà sopraffacciamo sopraffate sopraffanno"_qs;
    QTest::newRow("disfà") << u"disfare"_qs << u"indicative present"_qs
                           << u"disfaccio disfai disfà disfacciamo disfate disfanno"_qs;
    QTest::newRow("ridà") << u"ridare"_qs << u"indicative present"_qs << u"ridò ridai ridà ridiamo ridate ridanno"_qs;
    QTest::newRow("rifà") << u"rifare"_qs << u"indicative present"_qs
                          << u"rifaccio rifai rifà rifacciamo rifate rifanno"_qs;
}

void TestConjugation::compoundsFromTheirBase()
{
    QFETCH(QString, infinitive);
    QFETCH(QString, group);
    QFETCH(QString, expected);

    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const auto forms = m_apertium.formsFor(infinitive);
    QVERIFY(forms.has_value());
    const int first = firstFieldOf(qPrintable(group));
    QStringList actual;
    // There is one cell more than there are spaces, so the expected text decides how many fields
    // are read. An empty field is written "-", as in the expected text.
    for (qsizetype i = 0; i < expected.count(u' ') + 1; ++i)
        actual << (forms->fields[size_t(first + i)].isEmpty() ? u"-"_qs : forms->fields[size_t(first + i)]);
    QCOMPARE(actual.join(u' '), expected);
    // At least one field has to be marked as the lexicon's, which tells these forms from a guess
    // by the rules.
    QVERIFY(forms->fromLexicon.any());
}

void TestConjugation::recognisedOutsideTheTable_data()
{
    using Places = QList<Conjugation::Place>;
    using Tense = FieldLayout::Tense;
    QTest::addColumn<QString>("form");
    // The last member of a Place is true for zappettare and rattristare, which the lexicon lacks,
    // and false in the other rows.
    QTest::addColumn<Places>("expected"); // among the places found
    // The "-" used in many rows is no infinitive, so there the check for an absent verb always
    // passes and only the expected places count.
    QTest::addColumn<QString>("absent");  // a verb none of them is; empty: no place at all

    QTest::newRow("the table's own: vado")
        << u"vado"_qs << Places{{u"andare"_qs, FieldLayout::formField(Tense::IndicativePresent, 0), false}} << u"-"_qs;
    // One form can belong to two verbs: the present for io of abballinare and the present
    // subjunctive for loro of abballare. Both must be found.
    QTest::newRow("a table verb's and a verb's the rules fill: abballino")
        << u"abballino"_qs
        << Places{{u"abballinare"_qs, FieldLayout::formField(Tense::IndicativePresent, 0), false},
                  {u"abballare"_qs, FieldLayout::formField(Tense::SubjunctivePresent, 5), false}}
        << u"-"_qs;
    QTest::newRow("a compound's: riebbi")
        << u"riebbi"_qs << Places{{u"riavere"_qs, FieldLayout::formField(Tense::RemotePast, 0), false}} << u"-"_qs;
    QTest::newRow("a compound's, the h gone: rià")
        << u"rià"_qs << Places{{u"riavere"_qs, FieldLayout::formField(Tense::IndicativePresent, 2), false}} << u"-"_qs;
    // Typed with a capital, which must not keep the form from being found.
    QTest::newRow("a compound's: Fuoresco")
        << u"Fuoresco"_qs << Places{{u"fuoruscire"_qs, FieldLayout::formField(Tense::IndicativePresent, 0), false}}
        << u"-"_qs;
    QTest::newRow("the rules': zappettavo")
        << u"zappettavo"_qs << Places{{u"zappettare"_qs, FieldLayout::formField(Tense::IndicativeImperfect, 0), true}}
        << u"-"_qs;
    QTest::newRow("the rules', with the spelling: rattristerò")
        << u"rattristerò"_qs << Places{{u"rattristare"_qs, FieldLayout::formField(Tense::IndicativeFuture, 0), true}}
        << u"-"_qs;
    // "riavo" is what a regular verb in -ere would have, but riavere has "riò". The rules may not
    // offer a form that checking against the base would refuse.
    QTest::newRow("no invented form of a compound: riavo") << u"riavo"_qs << Places{} << u"riavere"_qs;
    QTest::newRow("nothing a verb has: zzz") << u"zzz"_qs << Places{} << QString();
}

void TestConjugation::recognisedOutsideTheTable()
{
    QFETCH(QString, form);
    QFETCH(QList<Conjugation::Place>, expected);
    QFETCH(QString, absent);

    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const QList<Conjugation::Place> places = m_apertium.recognise(form);
    // Other places may turn up beside the expected ones, as a form can belong to further verbs, so
    // each is looked for on its own.
    for (const Conjugation::Place& place : expected)
        QVERIFY2(places.contains(place), qPrintable(place.infinitive));
    // An empty name asks for more: the list must match exactly, which for "zzz" means that it is
    // empty.
    if (absent.isEmpty())
        QCOMPARE(places, expected);
    for (const Conjugation::Place& place : places)
        QVERIFY2(place.infinitive != absent, qPrintable(place.infinitive));
}

QTEST_GUILESS_MAIN(TestConjugation)
#include "tst_conjugation.moc"
