// SPDX-License-Identifier: GPL-2.0-or-later
#include "compoundtenses.h"
#include "conjugation.h"

#include <QTest>

// Checks that compound tenses are put together from an infinitive, an auxiliary and a past
// participle as a grammar prints them, and that typed compound forms are read back into tense and
// person. Tables are made by CompoundTenses::assemble with the standard auxiliaries and by a
// Conjugation whose lexicon can't be found, and then compared with rows written out below. Where
// the Apertium lexicon is installed, it is held against the same rows and against the standard
// auxiliaries. Qt Test runs each _data slot first and then calls the slot of the same name once
// per row.
class TestCompoundTenses : public QObject {
    Q_OBJECT

private slots:
    void grammarTables_data();
    void grammarTables();
    void accepted_data();
    void accepted();
    void none_data();
    void none();
    void editedParticipleIsTheCardsOwn();
    void readings_data();
    void readings();
    void standardAuxiliariesAreTheLexicons();
    void everyVerbOfTheLexicon();
    void compoundFormsAreRecognised_data();
    void compoundFormsAreRecognised();
};

namespace {

using Tense = CompoundTenses::Tense;

// Where a row's six forms stand: a compound tense, or the two non-finite forms (one form each).
constexpr int Infinitive = CompoundTenses::TenseCount;
// Infinitive and Gerund take the two numbers after the last tense, so one int can name any row of
// the table. They are no tenses: shownRow has to sort them out before it calls form(), and
// rowName's list must hold their names at the last two places.
constexpr int Gerund = Infinitive + 1;

// One printed row of a grammar, as UTF-8 bytes that are decoded with fromUtf8 when the test rows
// are made. A finite tense lists six forms, the infinitive and the gerund one each.
struct GrammarRow {
    const char* infinitive;
    // Written as a learner might fill the field, so the table also covers a capital ("Avere"),
    // spaces around the word (" essere "), two choices with or without spaces about the slash, and
    // an empty field for a reflexive verb.
    const char* auxiliary;
    // In the masculine singular, as on the card; the forms with essere are expected to swap its
    // last letter, so "andato" shows as "andato/a" in the singular and "andati/e" in the plural.
    const char* participle;
    // A compound tense as an int, or one of Infinitive and Gerund above.
    int tense;
    // The forms io to loro as a grammar prints them, separated by commas.
    const char* forms;
};

// Plain ints rather than Tense values, because they share a column with Infinitive and Gerund. The
// expected readings and places further down use the same numbers.
constexpr int PP = int(Tense::PresentPerfect);
constexpr int TP = int(Tense::Pluperfect);
constexpr int TR = int(Tense::PastAnterior);
constexpr int FA = int(Tense::FuturePerfect);
constexpr int CP = int(Tense::PerfectSubjunctive);
constexpr int CT = int(Tense::PluperfectSubjunctive);
constexpr int CD = int(Tense::ConditionalPerfect);

// Written out by hand from the tables of a grammar, not made from the forms of the code under test.
const GrammarRow grammar[] = {
    // avere
    {"parlare", "avere", "parlato", PP,
     "ho parlato, hai parlato, ha parlato, abbiamo parlato, avete parlato, hanno parlato"},
    {"parlare", "avere", "parlato", TP,
     "avevo parlato, avevi parlato, aveva parlato, avevamo parlato, avevate parlato, avevano parlato"},
    {"parlare", "avere", "parlato", TR,
     "ebbi parlato, avesti parlato, ebbe parlato, avemmo parlato, aveste parlato, ebbero parlato"},
    {"parlare", "avere", "parlato", FA,
     "avrò parlato, avrai parlato, avrà parlato, avremo parlato, avrete parlato, avranno parlato"},
    {"parlare", "avere", "parlato", CP,
     "abbia parlato, abbia parlato, abbia parlato, abbiamo parlato, abbiate parlato, abbiano parlato"},
    {"parlare", "avere", "parlato", CT,
     "avessi parlato, avessi parlato, avesse parlato, avessimo parlato, aveste parlato, avessero parlato"},
    {"parlare", "avere", "parlato", CD,
     "avrei parlato, avresti parlato, avrebbe parlato, avremmo parlato, avreste parlato, avrebbero parlato"},
    {"parlare", "avere", "parlato", Infinitive, "avere parlato"},
    {"parlare", "avere", "parlato", Gerund, "avendo parlato"},
    {"credere", "avere", "creduto", PP,
     "ho creduto, hai creduto, ha creduto, abbiamo creduto, avete creduto, hanno creduto"},
    {"finire", "avere", "finito", FA,
     "avrò finito, avrai finito, avrà finito, avremo finito, avrete finito, avranno finito"},
    {"fare", "avere", "fatto", PP, "ho fatto, hai fatto, ha fatto, abbiamo fatto, avete fatto, hanno fatto"},
    {"fare", "avere", "fatto", CD,
     "avrei fatto, avresti fatto, avrebbe fatto, avremmo fatto, avreste fatto, avrebbero fatto"},
    {"dire", "avere", "detto", TP,
     "avevo detto, avevi detto, aveva detto, avevamo detto, avevate detto, avevano detto"},
    {"dire", "avere", "detto", CP,
     "abbia detto, abbia detto, abbia detto, abbiamo detto, abbiate detto, abbiano detto"},
    {"mettere", "avere", "messo", TR, "ebbi messo, avesti messo, ebbe messo, avemmo messo, aveste messo, ebbero messo"},
    {"mettere", "avere", "messo", CT,
     "avessi messo, avessi messo, avesse messo, avessimo messo, aveste messo, avessero messo"},
    {"avere", "avere", "avuto", PP, "ho avuto, hai avuto, ha avuto, abbiamo avuto, avete avuto, hanno avuto"},
    {"avere", "avere", "avuto", Gerund, "avendo avuto"},
    {"leggere", "avere", "letto", FA, "avrò letto, avrai letto, avrà letto, avremo letto, avrete letto, avranno letto"},
    {"scrivere", "avere", "scritto", CD,
     "avrei scritto, avresti scritto, avrebbe scritto, avremmo scritto, avreste scritto, avrebbero scritto"},
    {"prendere", "avere", "preso", PP, "ho preso, hai preso, ha preso, abbiamo preso, avete preso, hanno preso"},
    {"vedere", "avere", "visto", TP,
     "avevo visto, avevi visto, aveva visto, avevamo visto, avevate visto, avevano visto"},
    {"aprire", "avere", "aperto", CP,
     "abbia aperto, abbia aperto, abbia aperto, abbiamo aperto, abbiate aperto, abbiano aperto"},
    {"chiudere", "avere", "chiuso", TR,
     "ebbi chiuso, avesti chiuso, ebbe chiuso, avemmo chiuso, aveste chiuso, ebbero chiuso"},
    {"bere", "avere", "bevuto", CT,
     "avessi bevuto, avessi bevuto, avesse bevuto, avessimo bevuto, aveste bevuto, avessero bevuto"},
    {"rispondere", "Avere", "risposto", PP,
     "ho risposto, hai risposto, ha risposto, abbiamo risposto, avete risposto, hanno risposto"},
    // essere: the participle agrees
    {"andare", "essere", "andato", PP,
     "sono andato/a, sei andato/a, è andato/a, siamo andati/e, siete andati/e, sono andati/e"},
    {"andare", "essere", "andato", TP,
     "ero andato/a, eri andato/a, era andato/a, eravamo andati/e, eravate andati/e, erano andati/e"},
    {"andare", "essere", "andato", TR,
     "fui andato/a, fosti andato/a, fu andato/a, fummo andati/e, foste andati/e, furono andati/e"},
    {"andare", "essere", "andato", FA,
     "sarò andato/a, sarai andato/a, sarà andato/a, saremo andati/e, sarete andati/e, saranno andati/e"},
    {"andare", "essere", "andato", CP,
     "sia andato/a, sia andato/a, sia andato/a, siamo andati/e, siate andati/e, siano andati/e"},
    {"andare", "essere", "andato", CT,
     "fossi andato/a, fossi andato/a, fosse andato/a, fossimo andati/e, foste andati/e, fossero andati/e"},
    {"andare", "essere", "andato", CD,
     "sarei andato/a, saresti andato/a, sarebbe andato/a, saremmo andati/e, sareste andati/e, sarebbero andati/e"},
    {"andare", "essere", "andato", Infinitive, "essere andato/a/i/e"},
    {"andare", "essere", "andato", Gerund, "essendo andato/a/i/e"},
    {"venire", "essere", "venuto", TP,
     "ero venuto/a, eri venuto/a, era venuto/a, eravamo venuti/e, eravate venuti/e, erano venuti/e"},
    {"essere", "essere", "stato", PP,
     "sono stato/a, sei stato/a, è stato/a, siamo stati/e, siete stati/e, sono stati/e"},
    {"essere", "essere", "stato", Infinitive, "essere stato/a/i/e"},
    {"nascere", "essere", "nato", PP, "sono nato/a, sei nato/a, è nato/a, siamo nati/e, siete nati/e, sono nati/e"},
    {"nascere", "essere", "nato", TR, "fui nato/a, fosti nato/a, fu nato/a, fummo nati/e, foste nati/e, furono nati/e"},
    {"morire", "essere", "morto", CP,
     "sia morto/a, sia morto/a, sia morto/a, siamo morti/e, siate morti/e, siano morti/e"},
    {"morire", "essere", "morto", Gerund, "essendo morto/a/i/e"},
    {"rimanere", "essere", "rimasto", FA,
     "sarò rimasto/a, sarai rimasto/a, sarà rimasto/a, saremo rimasti/e, sarete rimasti/e, saranno rimasti/e"},
    {"rimanere", "essere", "rimasto", CD,
     "sarei rimasto/a, saresti rimasto/a, sarebbe rimasto/a, saremmo rimasti/e, sareste rimasti/e, sarebbero "
     "rimasti/e"},
    {"arrivare", "essere", "arrivato", CT,
     "fossi arrivato/a, fossi arrivato/a, fosse arrivato/a, fossimo arrivati/e, foste arrivati/e, fossero arrivati/e"},
    {"partire", " essere ", "partito", PP,
     "sono partito/a, sei partito/a, è partito/a, siamo partiti/e, siete partiti/e, sono partiti/e"},
    {"uscire", "essere", "uscito", TP,
     "ero uscito/a, eri uscito/a, era uscito/a, eravamo usciti/e, eravate usciti/e, erano usciti/e"},
    {"stare", "essere", "stato", CD,
     "sarei stato/a, saresti stato/a, sarebbe stato/a, saremmo stati/e, sareste stati/e, sarebbero stati/e"},
    {"diventare", "essere", "diventato", CP,
     "sia diventato/a, sia diventato/a, sia diventato/a, siamo diventati/e, siate diventati/e, siano diventati/e"},
    // reflexive: essere and the pronoun, whatever the auxiliary field says
    {"pentirsi", "essere", "pentito", PP,
     "mi sono pentito/a, ti sei pentito/a, si è pentito/a, ci siamo pentiti/e, vi siete pentiti/e, si sono pentiti/e"},
    {"pentirsi", "", "pentito", TP,
     "mi ero pentito/a, ti eri pentito/a, si era pentito/a, ci eravamo pentiti/e, vi eravate pentiti/e, si erano "
     "pentiti/e"},
    {"pentirsi", "essere", "pentito", Infinitive, "essersi pentito/a/i/e"},
    {"pentirsi", "essere", "pentito", Gerund, "essendosi pentito/a/i/e"},
    {"alzarsi", "essere", "alzato", CD,
     "mi sarei alzato/a, ti saresti alzato/a, si sarebbe alzato/a, ci saremmo alzati/e, vi sareste alzati/e, si "
     "sarebbero alzati/e"},
    {"accorgersi", "essere", "accorto", TR,
     "mi fui accorto/a, ti fosti accorto/a, si fu accorto/a, ci fummo accorti/e, vi foste accorti/e, si furono "
     "accorti/e"},
    {"porsi", "essere", "posto", CT,
     "mi fossi posto/a, ti fossi posto/a, si fosse posto/a, ci fossimo posti/e, vi foste posti/e, si fossero posti/e"},
    {"divertirsi", "avere", "divertito", FA,
     "mi sarò divertito/a, ti sarai divertito/a, si sarà divertito/a, ci saremo divertiti/e, vi sarete divertiti/e, si "
     "saranno divertiti/e"},
    {"lavarsi", "essere", "lavato", CP,
     "mi sia lavato/a, ti sia lavato/a, si sia lavato/a, ci siamo lavati/e, vi siate lavati/e, si siano lavati/e"},
    // either auxiliary, in the card's order
    {"correre", "avere/essere", "corso", PP,
     "ho corso / sono corso/a, hai corso / sei corso/a, ha corso / è corso/a, abbiamo corso / siamo corsi/e, avete "
     "corso / siete corsi/e, hanno corso / sono corsi/e"},
    {"vivere", "essere/avere", "vissuto", TP,
     "ero vissuto/a / avevo vissuto, eri vissuto/a / avevi vissuto, era vissuto/a / aveva vissuto, eravamo vissuti/e / "
     "avevamo vissuto, eravate vissuti/e / avevate vissuto, erano vissuti/e / avevano vissuto"},
    {"vivere", "essere/avere", "vissuto", Infinitive, "essere vissuto/a/i/e / avere vissuto"},
    {"salire", "avere / essere", "salito", FA,
     "avrò salito / sarò salito/a, avrai salito / sarai salito/a, avrà salito / sarà salito/a, avremo salito / saremo "
     "saliti/e, avrete salito / sarete saliti/e, avranno salito / saranno saliti/e"},
    {"passare", "avere/essere", "passato", CD,
     "avrei passato / sarei passato/a, avresti passato / saresti passato/a, avrebbe passato / sarebbe passato/a, "
     "avremmo passato / saremmo passati/e, avreste passato / sareste passati/e, avrebbero passato / sarebbero "
     "passati/e"},
    {"passare", "avere/essere", "passato", Gerund, "avendo passato / essendo passato/a/i/e"},
};

// Makes the label Qt Test prints for a row, such as "parlare (avere) passato prossimo". The
// auxiliary is part of it, just as the row spells it, so a failure shows which way of filling the
// field was tried.
QString rowName(const GrammarRow& row)
{
    // Indexed by the row's tense number, so the order must follow the Tense values, with the
    // infinitive and the gerund last. A tense added to the enum needs its name at the same
    // position here, or the labels after it shift by one.
    static const QStringList tenses{u"passato prossimo"_qs,     u"trapassato prossimo"_qs, u"trapassato remoto"_qs,
                                    u"futuro anteriore"_qs,     u"congiuntivo passato"_qs, u"congiuntivo trapassato"_qs,
                                    u"condizionale passato"_qs, u"infinito passato"_qs,    u"gerundio passato"_qs};
    const QString& tense = tenses.at(row.tense);
    return QStringLiteral("%1 (%2) %3").arg(QString::fromUtf8(row.infinitive), QString::fromUtf8(row.auxiliary), tense);
}

// Both paths lead nowhere, so a Conjugation given this lexicon has to manage without one, even on
// a machine where the Apertium data is installed. The unique_ptr hands the lexicon over to the
// Conjugation.
std::unique_ptr<Lexicon> missingLexicon()
{
    return std::make_unique<Lexicon>(u"/nonexistent/ita.autogen.bin"_qs, u"/nonexistent/cache"_qs);
}

// A card with just the three fields that these tests vary. Each text goes to the place FieldLayout
// gives for its field, so the helper doesn't depend on the numbers themselves.
CardTexts card(const QString& infinitive, const QString& auxiliary, const QString& participle)
{
    // The other fields stay empty strings, which also shows that the compound tenses need none of
    // the card's simple forms.
    CardTexts texts;
    texts[size_t(FieldLayout::index(FieldLayout::Field::Infinitive))] = infinitive;
    texts[size_t(FieldLayout::index(FieldLayout::Field::Auxiliary))] = auxiliary;
    texts[size_t(FieldLayout::index(FieldLayout::Field::PastParticiple))] = participle;
    return texts;
}

// Picks out of a table what a GrammarRow lists, in the same order, so the two can be compared as
// whole lists: one entry for the infinitive or the gerund, one per slot for a tense.
QStringList shownRow(const CompoundTenses::Table& table, int tense)
{
    // These two come before the loop because their numbers lie past the last tense, where form()
    // has no row to give.
    if (tense == Infinitive)
        return {table.infinitive.shown};
    if (tense == Gerund)
        return {table.gerund.shown};
    QStringList shown;
    for (int slot = 0; slot < CompoundTenses::SlotCount; ++slot)
        shown << table.form(tense, slot).shown;
    return shown;
}

} // namespace

void TestCompoundTenses::grammarTables_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<QString>("auxiliary");
    QTest::addColumn<QString>("participle");
    QTest::addColumn<int>("tense");
    QTest::addColumn<QStringList>("expected");
    // The split is at a comma with a space, so a slash stays inside its cell. "ho corso / sono
    // corso/a, hai corso / sei corso/a" gives two cells, each with both auxiliaries.
    for (const GrammarRow& row : grammar)
        QTest::newRow(qPrintable(rowName(row))) << QString::fromUtf8(row.infinitive) << QString::fromUtf8(row.auxiliary)
                                                << QString::fromUtf8(row.participle) << row.tense
                                                << QString::fromUtf8(row.forms).split(QStringLiteral(", "));
}

void TestCompoundTenses::grammarTables()
{
    QFETCH(QString, infinitive);
    QFETCH(QString, auxiliary);
    QFETCH(QString, participle);
    QFETCH(int, tense);
    QFETCH(QStringList, expected);
    // The grammar's auxiliaries, then the lexicon's where it can be read: both make the same table.
    const auto standard =
        CompoundTenses::assemble(infinitive, auxiliary, participle, CompoundTenses::standardAuxiliaries());
    // QVERIFY leaves the slot when it fails, so the dereference on the next line runs only when
    // there is a table.
    QVERIFY(standard);
    QCOMPARE(shownRow(*standard, tense), expected);
    // The same row by the longer way, from a card's fields and without a lexicon. The result has
    // to match the table made directly from the standard auxiliaries.
    const Conjugation conjugation(missingLexicon());
    const auto fromRules = conjugation.compoundTenses(card(infinitive, auxiliary, participle));
    QVERIFY(fromRules);
    QCOMPARE(shownRow(*fromRules, tense), expected);
    // A plain condition and not QSKIP: the two comparisons above are worth their result on a
    // machine without the lexicon, and the row shouldn't be reported as skipped.
    if (Lexicon::isInstalled()) {
        const Conjugation apertium;
        const auto fromLexicon = apertium.compoundTenses(card(infinitive, auxiliary, participle));
        QVERIFY(fromLexicon);
        QCOMPARE(shownRow(*fromLexicon, tense), expected);
    }
}

void TestCompoundTenses::accepted_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<QString>("auxiliary");
    QTest::addColumn<int>("tense");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("participle");
    QTest::addColumn<QStringList>("accepted");
    // Takes the accepted forms as one string and works out the participle from them, so a row
    // can't contradict itself.
    const auto row = [](const char* name, const char* infinitive, const char* auxiliary, int tense, int slot,
                        const char* accepted) {
        // For "foste vissuti, foste vissute, aveste vissuto" the first form's last word is
        // "vissuti"; without its last letter and with an o it becomes "vissuto". This works for
        // whichever form comes first, since each ends in the participle and the ending is one
        // letter.
        const QStringList forms = QString::fromUtf8(accepted).split(QStringLiteral(", "));
        // The card's participle is the first form's in the masculine singular.
        const QString participle = forms.first().split(u' ').last().chopped(1) + u'o';
        QTest::newRow(name) << QString::fromUtf8(infinitive) << QString::fromUtf8(auxiliary) << tense << slot
                            << participle << forms;
    };
    // The masculine stands before the feminine in these lists, and the order matters because the
    // lists are compared as they are. Slots run from 0 for io to 5 for loro.
    row("essere io: either gender", "andare", "essere", PP, 0, "sono andato, sono andata");
    row("essere lui/lei", "andare", "essere", CT, 2, "fosse andato, fosse andata");
    row("essere noi: plural, either gender", "andare", "essere", PP, 3, "siamo andati, siamo andate");
    row("essere loro: not the singular", "andare", "essere", FA, 5, "saranno andati, saranno andate");
    // With avere the participle keeps its -o in the plural too, so there is a single form and no
    // feminine beside it.
    row("avere: no agreement", "fare", "avere", PP, 3, "abbiamo fatto");
    row("reflexive tu", "pentirsi", "essere", PP, 1, "ti sei pentito, ti sei pentita");
    row("reflexive loro", "pentirsi", "essere", CD, 5, "si sarebbero pentiti, si sarebbero pentite");
    // The card's order of auxiliaries decides the order here: avere first gives its one form and
    // then the two with essere. The next row has essere first, so its two forms lead and the one
    // with avere ends the list.
    row("either auxiliary", "correre", "avere/essere", PP, 0, "ho corso, sono corso, sono corsa");
    row("either auxiliary, plural", "vivere", "essere/avere", TR, 4, "foste vissuti, foste vissute, aveste vissuto");
    row("nato agrees", "nascere", "essere", PP, 2, "è nato, è nata");
    row("morti agrees", "morire", "essere", TP, 5, "erano morti, erano morte");
}

void TestCompoundTenses::accepted()
{
    QFETCH(QString, infinitive);
    QFETCH(QString, auxiliary);
    QFETCH(int, tense);
    QFETCH(int, slot);
    QFETCH(QString, participle);
    QFETCH(QStringList, accepted);
    const auto table =
        CompoundTenses::assemble(infinitive, auxiliary, participle, CompoundTenses::standardAuxiliaries());
    QVERIFY(table);
    // Whole lists are compared, so a form too many fails as surely as one that is missing or out
    // of order.
    QCOMPARE(table->form(tense, slot).accepted, accepted);
}

void TestCompoundTenses::none_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<QString>("auxiliary");
    QTest::addColumn<QString>("participle");
    // Only a verb that isn't reflexive is refused for this: the grammar rows expect a full table
    // for "pentirsi" with an empty auxiliary, as its ending already calls for essere.
    QTest::newRow("empty auxiliary") << "andare"
                                     << ""
                                     << "andato";
    QTest::newRow("auxiliary of spaces") << "andare"
                                         << "    "
                                         << "andato";
    QTest::newRow("misspelt auxiliary") << "andare"
                                        << "esere"
                                        << "andato";
    // A real verb, and one with compound tenses of its own, yet not one that can serve as an
    // auxiliary here.
    QTest::newRow("another verb") << "andare"
                                  << "stare"
                                  << "andato";
    // One unknown word spoils the whole field. A table with the avere half alone would hide the
    // slip from the learner.
    QTest::newRow("one of two unknown") << "correre"
                                        << "avere/esere"
                                        << "corso";
    QTest::newRow("empty participle") << "andare"
                                      << "essere"
                                      << "";
    // A reflexive verb can do without the auxiliary but not without the participle, and a
    // participle of spaces counts as empty.
    QTest::newRow("reflexive without participle") << "pentirsi"
                                                  << "essere"
                                                  << "  ";
}

void TestCompoundTenses::none()
{
    QFETCH(QString, infinitive);
    QFETCH(QString, auxiliary);
    QFETCH(QString, participle);
    QVERIFY(!CompoundTenses::assemble(infinitive, auxiliary, participle, CompoundTenses::standardAuxiliaries()));
    // The refusal has to come through the card as well as from assemble, so Conjugation may not
    // fill in an auxiliary or a participle of its own.
    QVERIFY(!Conjugation(missingLexicon()).compoundTenses(card(infinitive, auxiliary, participle)));
}

void TestCompoundTenses::editedParticipleIsTheCardsOwn()
{
    // The card is the learner's own: a participle typed wrong is used as typed, as the check would mark it.
    const Conjugation conjugation(missingLexicon());
    // The space after the participle is dropped, while the wrong stem stays: "rompito " gives "ho
    // rompito".
    const auto edited = conjugation.compoundTenses(card(u"rompere"_qs, u"avere"_qs, u"rompito "_qs));
    QVERIFY(edited);
    QCOMPARE(edited->form(Tense::PresentPerfect, 0).shown, u"ho rompito"_qs);
    // The same Conjugation is asked again with another participle, so the answer must follow the
    // card passed in and not the one before.
    const auto mended = conjugation.compoundTenses(card(u"rompere"_qs, u"avere"_qs, u"rotto"_qs));
    QCOMPARE(mended->form(Tense::PresentPerfect, 0).shown, u"ho rotto"_qs);
    // A participle that does not end in -o cannot agree, and is kept as it is.
    const auto odd = conjugation.compoundTenses(card(u"andare"_qs, u"essere"_qs, u"andat"_qs));
    // Slot 3 is noi, where a participle in -o would show as "andati/e".
    QCOMPARE(odd->form(Tense::PresentPerfect, 3).shown, u"siamo andat"_qs);
    // Without agreement there is no masculine and feminine to tell apart, so one form is accepted
    // where essere otherwise gives two.
    QCOMPARE(odd->form(Tense::PresentPerfect, 3).accepted, QStringList{u"siamo andat"_qs});
}

void TestCompoundTenses::readings_data()
{
    using Reading = CompoundTenses::Reading;
    using Auxiliary = CompoundTenses::Auxiliary;
    QTest::addColumn<QString>("typed");
    // A reading names the auxiliary, the tense, the slot, the participle and whether a reflexive
    // pronoun stood in front. The participle is put back into the masculine singular, so that
    // "andate" is reported as "andato".
    QTest::addColumn<QList<Reading>>("expected");
    // "sono" is the form for both io and loro. The singular ending leaves only slot 0, and in the
    // next row the plural one leaves only slot 5.
    QTest::newRow("sono andato: io, not loro")
        << "sono andato" << QList<Reading>{{Auxiliary::Essere, PP, 0, u"andato"_qs, false}};
    QTest::newRow("sono andate: loro, not io")
        << "Sono  Andate " << QList<Reading>{{Auxiliary::Essere, PP, 5, u"andato"_qs, false}};
    // "abbia" serves three persons and avere shows no agreement, so nothing can decide between
    // them. All three readings are expected, in slot order.
    QTest::newRow("abbia fatto: three persons") << "abbia fatto"
                                                << QList<Reading>{{Auxiliary::Avere, CP, 0, u"fatto"_qs, false},
                                                                  {Auxiliary::Avere, CP, 1, u"fatto"_qs, false},
                                                                  {Auxiliary::Avere, CP, 2, u"fatto"_qs, false}};
    // The pronoun and the verb have to name the same person: "mi" goes with slot 0. The feminine
    // "pentita" still comes back as "pentito".
    QTest::newRow("mi sono pentita") << "mi sono pentita"
                                     << QList<Reading>{{Auxiliary::Essere, PP, 0, u"pentito"_qs, true}};
    QTest::newRow("ci siamo pentito: wrong number") << "ci siamo pentito" << QList<Reading>{};
    // "ti" belongs to slot 1, while "sono" is slot 0 or 5, so no person fits both.
    QTest::newRow("ti sono pentito: wrong pronoun") << "ti sono pentito" << QList<Reading>{};
    QTest::newRow("one word") << "andato" << QList<Reading>{};
    QTest::newRow("not an auxiliary") << "vado via" << QList<Reading>{};
}

void TestCompoundTenses::readings()
{
    QFETCH(QString, typed);
    QFETCH(QList<CompoundTenses::Reading>, expected);
    QCOMPARE(CompoundTenses::readings(typed, CompoundTenses::standardAuxiliaries()), expected);
}

// Ties the standard auxiliaries to the lexicon's forms of avere and essere. If they drifted apart,
// a card would get different compound tenses depending on whether the lexicon is installed.
void TestCompoundTenses::standardAuxiliariesAreTheLexicons()
{
    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    const Conjugation apertium;
    const CompoundTenses::AuxiliaryForms fromLexicon = apertium.auxiliaryForms();
    const CompoundTenses::AuxiliaryForms& standard = CompoundTenses::standardAuxiliaries();
    for (size_t a = 0; a < standard.size(); ++a) {
        for (int t = 0; t < CompoundTenses::TenseCount; ++t) {
            // Each compound tense leans on one simple tense of the auxiliary, as the passato
            // prossimo does on the present ("ho", "sono"). Only the fields reached this way are
            // compared, so a difference in, say, the imperative would not show here.
            const FieldLayout::Tense simple = CompoundTenses::auxiliaryTense(Tense(t));
            for (int slot = 0; slot < CompoundTenses::SlotCount; ++slot) {
                const size_t field = size_t(FieldLayout::formField(simple, slot));
                QCOMPARE(fromLexicon[a][field], standard[a][field]);
            }
        }
        // The infinitive and the gerund have one form each, so they stand outside the loop over
        // the slots.
        for (const FieldLayout::Field f : {FieldLayout::Field::Infinitive, FieldLayout::Field::Gerund})
            QCOMPARE(fromLexicon[a][size_t(FieldLayout::index(f))], standard[a][size_t(FieldLayout::index(f))]);
    }
}

// Builds the compound tenses of each verb in the lexicon's table and compares them with forms
// joined here by hand from the lexicon's avere, essere and the verb's own participle. No pronoun
// is expected in any of them.
void TestCompoundTenses::everyVerbOfTheLexicon()
{
    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    Lexicon lexicon;
    QVERIFY(lexicon.isAvailable());
    const Conjugation conjugation;
    const auto avere = lexicon.forms(u"avere"_qs);
    const auto essere = lexicon.forms(u"essere"_qs);
    QVERIFY(avere && essere);
    const VerbTable& table = lexicon.table();
    int verbs = 0;
    int places = 0;
    int forms = 0;
    QStringList withoutParticiple;
    for (int v = 0; v < table.verbCount(); ++v) {
        const QString infinitive = table.infinitive(v);
        const auto verb = lexicon.forms(infinitive);
        QVERIFY2(verb, qPrintable(infinitive));
        const QString participle = verb->fields[size_t(FieldLayout::index(FieldLayout::Field::PastParticiple))];
        // A verb without a participle can have no compound tenses. It is noted for the closing
        // message and is no failure.
        if (participle.isEmpty()) {
            withoutParticiple << infinitive;
            continue;
        }
        // The expected agreement is made by changing the last letter, so a participle with another
        // ending would make the comparisons below meaningless.
        QVERIFY2(participle.endsWith(u'o'), qPrintable(participle));
        const QString stem = participle.chopped(1);
        CardTexts texts = verb->fields;
        // Both auxiliaries for each verb, whatever its usage, so that one pass covers the forms
        // with and without agreement.
        texts[size_t(FieldLayout::index(FieldLayout::Field::Auxiliary))] = u"avere/essere"_qs;
        const auto compound = conjugation.compoundTenses(texts);
        QVERIFY2(compound, qPrintable(infinitive));
        ++verbs;
        for (int t = 0; t < CompoundTenses::TenseCount; ++t) {
            // The field of slot 0; adding the slot reaches the other persons, which relies on the
            // six forms of a tense lying side by side in the card.
            const int field = FieldLayout::formField(CompoundTenses::auxiliaryTense(Tense(t)), 0);
            for (int slot = 0; slot < CompoundTenses::SlotCount; ++slot) {
                const QString withAvere = avere->fields[size_t(field + slot)];
                const QString withEssere = essere->fields[size_t(field + slot)];
                // Slots 0 to 2 are the singular persons, 3 to 5 the plural ones. For "andato" in
                // slot 3 of the passato prossimo the shown text is "abbiamo andato / siamo
                // andati/e", and the accepted forms are "abbiamo andato", "siamo andati" and
                // "siamo andate".
                const QString agreement = slot < 3 ? QStringLiteral("o/a") : QStringLiteral("i/e");
                const QStringList accepted =
                    slot < 3 ? QStringList{withAvere + u' ' + participle, withEssere + u' ' + stem + u'o',
                                           withEssere + u' ' + stem + u'a'}
                             : QStringList{withAvere + u' ' + participle, withEssere + u' ' + stem + u'i',
                                           withEssere + u' ' + stem + u'e'};
                const CompoundTenses::Form& form = compound->form(t, slot);
                QCOMPARE(form.shown,
                         QStringLiteral("%1 %2 / %3 %4%5").arg(withAvere, participle, withEssere, stem, agreement));
                QCOMPARE(form.accepted, accepted);
                ++places;
                forms += int(accepted.size());
            }
        }
        // Of these two lists only one end each is checked: avere leads the infinitive's, and the
        // feminine plural with essere closes the gerund's.
        QCOMPARE(compound->infinitive.accepted.first(), u"avere "_qs + participle);
        QCOMPARE(compound->gerund.accepted.last(), u"essendo "_qs + stem + u'e');
        places += 2;
        forms += int(compound->infinitive.accepted.size() + compound->gerund.accepted.size());
    }
    qInfo("%d of the table's %d verbs have a participle (not: %s); %d places, %d accepted forms", verbs,
          table.verbCount(), qPrintable(withoutParticiple.join(u", ")), places, forms);
    // The loop would also pass over an empty table without a complaint. This floor makes sure that
    // a real number of verbs was compared.
    QVERIFY(verbs > 3000);
}

void TestCompoundTenses::compoundFormsAreRecognised_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<Conjugation::CompoundPlace>>("expected");
    // A place is the infinitive, the tense and the slot. Unlike a reading it names the verb, so
    // the participle has to be traced back to its infinitive, "nate" to "nascere" in the next row.
    QTest::newRow("sono andato") << "sono andato" << QList<Conjugation::CompoundPlace>{{u"andare"_qs, PP, 0}};
    QTest::newRow("eravamo nate") << "eravamo nate" << QList<Conjugation::CompoundPlace>{{u"nascere"_qs, TP, 3}};
    QTest::newRow("avrebbe detto") << "avrebbe detto" << QList<Conjugation::CompoundPlace>{{u"dire"_qs, CD, 2}};
    // With the pronoun in front the verb found is the reflexive "pentirsi", not a plain
    // infinitive.
    QTest::newRow("si sono pentiti") << "si sono pentiti" << QList<Conjugation::CompoundPlace>{{u"pentirsi"_qs, PP, 5}};
    QTest::newRow("siamo andato: wrong number") << "siamo andato" << QList<Conjugation::CompoundPlace>{};
    // The auxiliary is right, but no verb has this participle, so there is nothing to report.
    QTest::newRow("sono zzzato") << "sono zzzato" << QList<Conjugation::CompoundPlace>{};
}

void TestCompoundTenses::compoundFormsAreRecognised()
{
    if (!Lexicon::isInstalled())
        QSKIP("apertium-srd-ita is not installed");
    QFETCH(QString, typed);
    QFETCH(QList<Conjugation::CompoundPlace>, expected);
    // Static, so the rows share one Conjugation. It is made when control first gets here, after
    // the skip above, and so not at all where the lexicon is missing.
    static const Conjugation apertium;
    QCOMPARE(apertium.recogniseCompound(typed), expected);
}

// The test needs no window, so it runs under a QCoreApplication. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCompoundTenses)
#include "tst_compoundtenses.moc"
