// SPDX-License-Identifier: GPL-2.0-or-later
#include "verbcorrections.h"

#include <QTest>

// Each kind of slip of Apertium's generator, given as the generator gives it, and what the table holds instead.
class TestVerbCorrections : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so renaming one of the two breaks the pair.
    void slips_data();
    void slips();
    void rightFormsStay_data();
    void rightFormsStay();
    void compoundsFromTheirBase_data();
    void compoundsFromTheirBase();
};

namespace {

using Tense = FieldLayout::Tense;
using Generated = VerbCorrections::Generated;
using Edits = QList<std::pair<int, QString>>;

// The participles have no persons, so index() finds their field directly, where a tense needs
// form() with a slot.
constexpr int pastParticiple = FieldLayout::index(FieldLayout::Field::PastParticiple);
constexpr int presentParticiple = FieldLayout::index(FieldLayout::Field::PresentParticiple);

// Slots count the persons from 0: io, tu, third singular, noi, voi, third plural. So andare's vado
// is slot 0 and its imperative vai slot 1, as the imperative keeps the same numbering and has no
// io.
constexpr int form(Tense tense, int slot)
{
    return FieldLayout::formField(tense, slot);
}

// Builds the generator's answer for one verb from the few fields a row cares about. Fields not
// named stay empty lists, meaning the generator gives nothing there. A bar separates alternatives,
// so "dai|da'" becomes two entries with dai first, and a field named twice keeps the later text.
Generated generated(const QString& infinitive, const Edits& edits)
{
    Generated forms;
    // Field 0 carries the infinitive even when the edits are empty, and slips() checks that it
    // comes back unchanged.
    forms[0] = QStringList{infinitive};
    for (const auto& [field, text] : edits)
        forms[size_t(field)] = text.split(u'|');
    return forms;
}

// The bases the compounds are made from, as the generator gives them (dare's io is dò there).
std::optional<Generated> base(const QString& infinitive)
{
    // This function is passed to correct() as its lookup, so the tests need no installed
    // generator. Each base holds just the fields that some row reads through a compound: darò is
    // here for ridarò. A new row reading another field needs that field added to its base.
    if (infinitive == u"dare")
        return generated(infinitive, {{form(Tense::IndicativePresent, 0), u"dò"_qs},
                                      {form(Tense::IndicativePresent, 2), u"dà"_qs},
                                      {form(Tense::IndicativeFuture, 0), u"darò"_qs},
                                      {form(Tense::Imperative, 1), u"dai|da'"_qs}});
    // Serves the -fare compounds: fatto gives liquefatto, faccio gives assuefaccio. Its third
    // person is a bare fa, so the accent of rifà and strafà has to be added when the prefix is
    // joined.
    if (infinitive == u"fare")
        return generated(infinitive, {{pastParticiple, u"fatto"_qs},
                                      {form(Tense::IndicativePresent, 0), u"faccio"_qs},
                                      {form(Tense::IndicativePresent, 2), u"fa"_qs},
                                      {form(Tense::IndicativeImperfect, 0), u"facevo"_qs},
                                      {form(Tense::Imperative, 1), u"fa'|fai|fa"_qs}});
    // Irregular stems pass through the prefix unchanged: as- with tengo is astengo, as- with terrò
    // is asterrò.
    if (infinitive == u"tenere")
        return generated(infinitive, {{form(Tense::IndicativePresent, 0), u"tengo"_qs},
                                      {form(Tense::IndicativeFuture, 0), u"terrò"_qs}});
    if (infinitive == u"venire")
        return generated(infinitive,
                         {{form(Tense::IndicativePresent, 0), u"vengo"_qs}, {pastParticiple, u"venuto"_qs}});
    // Serves verbs that do not contain condurre as well: sedurre takes conduco with con- exchanged
    // for se-, giving seduco, while ricondurre puts ri- before the whole condotto.
    if (infinitive == u"condurre")
        return generated(infinitive,
                         {{form(Tense::IndicativePresent, 0), u"conduco"_qs}, {pastParticiple, u"condotto"_qs}});
    if (infinitive == u"porre")
        return generated(infinitive, {{form(Tense::IndicativePresent, 0), u"pongo"_qs}, {pastParticiple, u"posto"_qs}});
    // Another base whose own prefix is exchanged: risolto without ri- is solto, and dis- before it
    // makes dissolto.
    if (infinitive == u"risolvere")
        return generated(infinitive, {{pastParticiple, u"risolto"_qs}, {form(Tense::RemotePast, 2), u"risolse"_qs}});
    if (infinitive == u"stare")
        return generated(infinitive, {{form(Tense::IndicativePresent, 2), u"sta"_qs}});
    // Rows whose verb has no base here must get their answer from the forms they give and from
    // what correct() knows by itself.
    return std::nullopt;
}

// Puts the first form and its variants in one string, so a row checks their order too: vado with
// the variant vo reads "vado|vo". An empty field without variants gives an empty string, which is
// what QString() in a row stands for.
QString formsOf(const VerbTable::Verb& verb, int field)
{
    return (QStringList{verb.fields[size_t(field)]} + verb.variants[size_t(field)]).join(u'|');
}

} // namespace

void TestVerbCorrections::slips_data()
{
    // The values streamed into a row must follow these columns in order and type, and slips()
    // fetches them by the same names.
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<Edits>("fromGenerator");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("expected"); // the form to fill, then its variants

    // The stem addolc- takes -isco in place of -o, giving addolcisco. The plain form is dropped
    // altogether: a leftover variant would show after a bar and fail the row.
    QTest::newRow("-isc- missing: addolco")
        << u"addolcire"_qs << Edits{{form(Tense::IndicativePresent, 0), u"addolco"_qs}}
        << form(Tense::IndicativePresent, 0) << u"addolcisco"_qs;
    QTest::newRow("-isc- missing: addolce")
        << u"addolcire"_qs << Edits{{form(Tense::IndicativePresent, 2), u"addolce"_qs}}
        << form(Tense::IndicativePresent, 2) << u"addolcisce"_qs;
    // Just the imperative is given, so it must be repaired without help from the indicative: grad-
    // with -isci.
    QTest::newRow("-isc- missing: the imperative") << u"gradire"_qs << Edits{{form(Tense::Imperative, 1), u"gradi"_qs}}
                                                   << form(Tense::Imperative, 1) << u"gradisci"_qs;
    // Unlike addolcire, this verb has both forms. The plain one stays first and the -isc- one
    // follows as a variant.
    QTest::newRow("-isc- beside the plain form: applaudo")
        << u"applaudire"_qs << Edits{{form(Tense::IndicativePresent, 0), u"applaudo"_qs}}
        << form(Tense::IndicativePresent, 0) << u"applaudo|applaudisco"_qs;
    // The repair also runs the other way: -isco goes back to -o, and bollisco is not kept as a
    // variant.
    QTest::newRow("-isc- where none belongs: bollisco")
        << u"bollire"_qs << Edits{{form(Tense::IndicativePresent, 0), u"bollisco"_qs}}
        << form(Tense::IndicativePresent, 0) << u"bollo"_qs;
    QTest::newRow("made as apparire: spaio") << u"sparire"_qs << Edits{{form(Tense::IndicativePresent, 0), u"spaio"_qs}}
                                             << form(Tense::IndicativePresent, 0) << u"sparisco"_qs;
    // Two letters are restored: an h to keep the g hard before i, and the i of -iamo, so irrig-
    // becomes irrighiamo.
    QTest::newRow("h lost: irrigamo") << u"irrigare"_qs << Edits{{form(Tense::IndicativePresent, 3), u"irrigamo"_qs}}
                                      << form(Tense::IndicativePresent, 3) << u"irrighiamo"_qs;
    // A strong remote past is stressed on its stem, so the final accent goes altogether. In
    // annettè, further down, the ending is stressed and the accent merely changes from grave to
    // acute.
    QTest::newRow("strong remote past without accent: arsè")
        << u"ardere"_qs << Edits{{form(Tense::RemotePast, 2), u"arsè"_qs}} << form(Tense::RemotePast, 2) << u"arse"_qs;
    QTest::newRow("past participle: evolto")
        << u"evolvere"_qs << Edits{{pastParticiple, u"evolto"_qs}} << pastParticiple << u"evoluto"_qs;
    QTest::newRow("past participle: spaso")
        << u"spandere"_qs << Edits{{pastParticiple, u"spaso"_qs}} << pastParticiple << u"spanto"_qs;
    // The lost -ell- comes back: espell- with -ete.
    QTest::newRow("single forms: espete") << u"espellere"_qs << Edits{{form(Tense::Imperative, 4), u"espete"_qs}}
                                          << form(Tense::Imperative, 4) << u"espellete"_qs;
    // The field is emptied rather than refilled, since this verb is to have no past participle.
    // The expected null string also rules out a variant.
    QTest::newRow("no past participle: spleso")
        << u"splendere"_qs << Edits{{pastParticiple, u"spleso"_qs}} << pastParticiple << QString();
    QTest::newRow("ie doubled: presiiedo")
        << u"presiedere"_qs << Edits{{form(Tense::IndicativePresent, 0), u"presiiedo"_qs}}
        << form(Tense::IndicativePresent, 0) << u"presiedo"_qs;
    // The ending -icevo follows dire's dicevo. The verb's own stem insegu- takes -ivo.
    QTest::newRow("conjugated as dire: inseguicevo")
        << u"inseguire"_qs << Edits{{form(Tense::IndicativeImperfect, 0), u"inseguicevo"_qs}}
        << form(Tense::IndicativeImperfect, 0) << u"inseguivo"_qs;
    // The infinitive ends in the letters of morire, which does get the variant morrò below. A
    // match on the ending alone would add a wrong second form here.
    QTest::newRow("no morr- for intimorire")
        << u"intimorire"_qs << Edits{{form(Tense::IndicativeFuture, 0), u"intimorirò"_qs}}
        << form(Tense::IndicativeFuture, 0) << u"intimorirò"_qs;
    // The doublet has to reach the subjunctive's third plural too, nutr- with -iscano, and not
    // just the indicative.
    QTest::newRow("-isc- beside the plain form: nutro")
        << u"nutrire"_qs << Edits{{form(Tense::SubjunctivePresent, 5), u"nutrano"_qs}}
        << form(Tense::SubjunctivePresent, 5) << u"nutrano|nutriscano"_qs;
    QTest::newRow("a slip of its own: inseguico")
        << u"inseguire"_qs << Edits{{form(Tense::IndicativePresent, 0), u"inseguico"_qs}}
        << form(Tense::IndicativePresent, 0) << u"inseguo"_qs;
    // The i of agganciare only softens the c, so it merges with an ending that begins with i:
    // agganc- with -i, not aggancii.
    QTest::newRow("unstressed i doubled after c: aggancii")
        << u"agganciare"_qs << Edits{{form(Tense::SubjunctivePresent, 1), u"aggancii"_qs}}
        << form(Tense::SubjunctivePresent, 1) << u"agganci"_qs;
    QTest::newRow("unstressed i doubled after c: agganciiamo")
        << u"agganciare"_qs << Edits{{form(Tense::IndicativePresent, 3), u"agganciiamo"_qs}}
        << form(Tense::IndicativePresent, 3) << u"agganciamo"_qs;
    // Before e the c is soft already, so the i goes here too. Studierò and abbaglierò, among the
    // right forms, must keep theirs, as no c or plain g comes before it.
    QTest::newRow("unstressed i kept after c before e: aggancierò")
        << u"agganciare"_qs << Edits{{form(Tense::IndicativeFuture, 0), u"aggancierò"_qs}}
        << form(Tense::IndicativeFuture, 0) << u"aggancerò"_qs;
    QTest::newRow("unstressed i after g: mangiiamo")
        << u"mangiare"_qs << Edits{{form(Tense::IndicativePresent, 3), u"mangiiamo"_qs}}
        << form(Tense::IndicativePresent, 3) << u"mangiamo"_qs;
    // The third person is given beside the wrong imperative because the two are the same word in a
    // regular -are verb: abbaglia.
    QTest::newRow("imperative of -gliare: abbaglii")
        << u"abbagliare"_qs
        << Edits{{form(Tense::IndicativePresent, 2), u"abbaglia"_qs}, {form(Tense::Imperative, 1), u"abbaglii"_qs}}
        << form(Tense::Imperative, 1) << u"abbaglia"_qs;
    // The weak ending is stressed, so the accent stays and becomes acute. The expected value has
    // no second form annettette.
    QTest::newRow("grave accent on -é: annettè")
        << u"annettere"_qs << Edits{{form(Tense::RemotePast, 2), u"annettè"_qs}} << form(Tense::RemotePast, 2)
        << u"annetté"_qs;
    // An h is needed after c or g alone. After d, as here, or after t, as in the next row, it is
    // taken out.
    QTest::newRow("h after d: domandherò")
        << u"domandare"_qs << Edits{{form(Tense::IndicativeFuture, 0), u"domandherò"_qs}}
        << form(Tense::IndicativeFuture, 0) << u"domanderò"_qs;
    QTest::newRow("h after t: pianthi") << u"piantare"_qs << Edits{{form(Tense::SubjunctivePresent, 0), u"pianthi"_qs}}
                                        << form(Tense::SubjunctivePresent, 0) << u"pianti"_qs;
    // The opposite slip: azzeccare has a hard c, which needs the h before i and, in the next row,
    // before e.
    QTest::newRow("h missing after c: azzecci")
        << u"azzeccare"_qs << Edits{{form(Tense::IndicativePresent, 1), u"azzecci"_qs}}
        << form(Tense::IndicativePresent, 1) << u"azzecchi"_qs;
    QTest::newRow("h missing after c: azzeccerò")
        << u"azzeccare"_qs << Edits{{form(Tense::IndicativeFuture, 0), u"azzeccerò"_qs}}
        << form(Tense::IndicativeFuture, 0) << u"azzeccherò"_qs;
    // This row and the next give the same two slips and read one field each. Fare's fatto with the
    // prefix assue- makes assuefatto.
    QTest::newRow("-fare compound as -are: assuefato")
        << u"assuefare"_qs
        << Edits{{pastParticiple, u"assuefato"_qs}, {form(Tense::IndicativePresent, 0), u"assuefo"_qs}}
        << pastParticiple << u"assuefatto"_qs;
    // The form made from fare's faccio comes first. The generator's assuefo survives as a variant,
    // but with the accent its stressed ending needs.
    QTest::newRow("-fare compound as -are: assuefo")
        << u"assuefare"_qs
        << Edits{{pastParticiple, u"assuefato"_qs}, {form(Tense::IndicativePresent, 0), u"assuefo"_qs}}
        << form(Tense::IndicativePresent, 0) << u"assuefaccio|assuefò"_qs;
    // The generator gives nothing for the field read here, so it has to come from fare: fa behind
    // putre- becomes putrefà, accented because it is no longer a word of one syllable.
    QTest::newRow("-fare compound: its third person takes the accent")
        << u"putrefare"_qs << Edits{{pastParticiple, u"putrefato"_qs}} << form(Tense::IndicativePresent, 2)
        << u"putrefà"_qs;
    QTest::newRow("past participle: resso")
        << u"reggere"_qs << Edits{{pastParticiple, u"resso"_qs}} << pastParticiple << u"retto"_qs;
    QTest::newRow("past participle: pianso")
        << u"piangere"_qs << Edits{{pastParticiple, u"pianso"_qs}} << pastParticiple << u"pianto"_qs;
    QTest::newRow("past participle: franso")
        << u"frangere"_qs << Edits{{pastParticiple, u"franso"_qs}} << pastParticiple << u"franto"_qs;
    // The participle esatto cannot be reached from the infinitive by adding a regular ending, so
    // the expected form belongs to this verb in particular.
    QTest::newRow("past participle: esito")
        << u"esigere"_qs << Edits{{pastParticiple, u"esito"_qs}} << pastParticiple << u"esatto"_qs;
    // Here the regular form is the right one, sprem- with -uto. In the next row it is the wrong
    // one: secernuto gives way to secreto.
    QTest::newRow("past participle: sprento")
        << u"spremere"_qs << Edits{{pastParticiple, u"sprento"_qs}} << pastParticiple << u"spremuto"_qs;
    QTest::newRow("past participle: secernuto")
        << u"secernere"_qs << Edits{{pastParticiple, u"secernuto"_qs}} << pastParticiple << u"secreto"_qs;
    // The strong form is replaced by the weak pair, pend- with -é and then -ette. Both must come
    // back although the row gives neither.
    QTest::newRow("remote past: pese") << u"pendere"_qs << Edits{{form(Tense::RemotePast, 2), u"pese"_qs}}
                                       << form(Tense::RemotePast, 2) << u"pendé|pendette"_qs;
    QTest::newRow("remote past made as the participle: sprense")
        << u"spremere"_qs << Edits{{form(Tense::RemotePast, 2), u"sprense"_qs}} << form(Tense::RemotePast, 2)
        << u"spremé|spremette"_qs;
    // Dire's own imperative di' does not carry over to this compound, which takes the full
    // predici, just as benedire keeps benedici among the right forms.
    QTest::newRow("dire compounds' imperative: predi'")
        << u"predire"_qs << Edits{{form(Tense::Imperative, 1), u"predi'"_qs}} << form(Tense::Imperative, 1)
        << u"predici"_qs;
    QTest::newRow("single form: pariamo") << u"parere"_qs << Edits{{form(Tense::IndicativePresent, 3), u"pariamo"_qs}}
                                          << form(Tense::IndicativePresent, 3) << u"paiamo"_qs;
    QTest::newRow("single form: piovè") << u"piovere"_qs << Edits{{form(Tense::RemotePast, 2), u"piovè"_qs}}
                                        << form(Tense::RemotePast, 2) << u"piovve"_qs;
    // Siete is a real form of the verb, but the indicative's. The imperative has its own word, so
    // the tense matters and not just the spelling.
    QTest::newRow("single form: siete as essere's imperative")
        << u"essere"_qs << Edits{{form(Tense::Imperative, 4), u"siete"_qs}} << form(Tense::Imperative, 4)
        << u"siate"_qs;
    // A form the generator does give is removed without a replacement, because the verb has no
    // such tense.
    QTest::newRow("modal verbs have no imperative")
        << u"potere"_qs << Edits{{form(Tense::Imperative, 1), u"puoi"_qs}} << form(Tense::Imperative, 1) << QString();
    // The stem invi- keeps its i, but that i and the one of -iamo are written once: inviamo.
    QTest::newRow("stressed i spelled by the rules: inviiamo")
        << u"inviare"_qs << Edits{{form(Tense::IndicativePresent, 3), u"inviiamo"_qs}}
        << form(Tense::IndicativePresent, 3) << u"inviamo"_qs;
    // Nothing is wrong with vado. The row checks that a right form stays first when a variant is
    // added behind it.
    QTest::newRow("variants: vo beside vado") << u"andare"_qs << Edits{{form(Tense::IndicativePresent, 0), u"vado"_qs}}
                                              << form(Tense::IndicativePresent, 0) << u"vado|vo"_qs;
    // The order changes as well as the number: the generator's dai comes before da', the table
    // puts da' first and adds dà at the end. In the andare row below, vai keeps the first place.
    QTest::newRow("variants: dà as dare's imperative")
        << u"dare"_qs << Edits{{form(Tense::Imperative, 1), u"dai|da'"_qs}} << form(Tense::Imperative, 1)
        << u"da'|dai|dà"_qs;
    QTest::newRow("variants: va' and va beside vai") << u"andare"_qs << Edits{{form(Tense::Imperative, 1), u"vai"_qs}}
                                                     << form(Tense::Imperative, 1) << u"vai|va'|va"_qs;
    // The field given and the field read differ. Without its ending -iva, contravveniva leaves
    // contravven-, to which venire's compounds add -iente and not the plain -ente.
    QTest::newRow("present participle of venire: veniente")
        << u"contravvenire"_qs << Edits{{form(Tense::IndicativeImperfect, 2), u"contravveniva"_qs}} << presentParticiple
        << u"contravveniente"_qs;
    QTest::newRow("variants: debbono") << u"dovere"_qs << Edits{{form(Tense::IndicativePresent, 5), u"devono"_qs}}
                                       << form(Tense::IndicativePresent, 5) << u"devono|debbono"_qs;
    QTest::newRow("variants: bevetti") << u"bere"_qs << Edits{{form(Tense::RemotePast, 0), u"bevvi"_qs}}
                                       << form(Tense::RemotePast, 0) << u"bevvi|bevetti"_qs;
    QTest::newRow("variants: morrò") << u"morire"_qs << Edits{{form(Tense::IndicativeFuture, 0), u"morirò"_qs}}
                                     << form(Tense::IndicativeFuture, 0) << u"morirò|morrò"_qs;
    // A weak remote past has two sets of endings, and the generator's own form stays first
    // whichever it is: here -ei before -etti, in the next row -ettero before -erono.
    QTest::newRow("variants: -ei and -etti") << u"vendere"_qs << Edits{{form(Tense::RemotePast, 0), u"vendei"_qs}}
                                             << form(Tense::RemotePast, 0) << u"vendei|vendetti"_qs;
    QTest::newRow("variants: -ettero and -erono")
        << u"vendere"_qs << Edits{{form(Tense::RemotePast, 5), u"vendettero"_qs}} << form(Tense::RemotePast, 5)
        << u"vendettero|venderono"_qs;
    const int gerund = FieldLayout::index(FieldLayout::Field::Gerund);
    // The ending of the subjunctive stands in the indicative's io, so just the last vowel changes.
    QTest::newRow("-pellere: the present as a subjunctive, repella")
        << u"repellere"_qs << Edits{{form(Tense::IndicativePresent, 0), u"repella"_qs}}
        << form(Tense::IndicativePresent, 0) << u"repello"_qs;
    // The stem has lost its -ell-, as in espete above: espell- with -endo.
    QTest::newRow("-pellere: the gerund cut, espendo")
        << u"espellere"_qs << Edits{{gerund, u"espendo"_qs}} << gerund << u"espellendo"_qs;
    QTest::newRow("-pellere: the gerund cut, rependo")
        << u"repellere"_qs << Edits{{gerund, u"rependo"_qs}} << gerund << u"repellendo"_qs;
    // The repairs of -pellere verbs must not make this strong form regular, as repellei would.
    QTest::newRow("-pellere: the strong remote past stays, repulsi")
        << u"repellere"_qs << Edits{{form(Tense::RemotePast, 0), u"repulsi"_qs}} << form(Tense::RemotePast, 0)
        << u"repulsi"_qs;
    // Both forms of the subjunctive imperfect repeat the present subjunctive, which is what gives
    // the slip away. The right redigevo is there as well, and its stem redig- with -este makes
    // redigeste.
    QTest::newRow("subjunctive imperfect as the present subjunctive: redigiate")
        << u"redigere"_qs
        << Edits{{form(Tense::IndicativeImperfect, 0), u"redigevo"_qs},
                 {form(Tense::SubjunctivePresent, 4), u"redigiate"_qs},
                 {form(Tense::SubjunctiveImperfect, 4), u"redigiate"_qs},
                 {form(Tense::SubjunctivePresent, 5), u"redigano"_qs},
                 {form(Tense::SubjunctiveImperfect, 5), u"redigano"_qs}}
        << form(Tense::SubjunctiveImperfect, 4) << u"redigeste"_qs;
    // The same slip with another source: eccelsi is right as the remote past and wrong as the
    // subjunctive, which is built like eccellevo on eccell-, with -essi.
    QTest::newRow("subjunctive imperfect as the remote past: eccelsi")
        << u"eccellere"_qs
        << Edits{{form(Tense::IndicativeImperfect, 0), u"eccellevo"_qs},
                 {form(Tense::RemotePast, 0), u"eccelsi"_qs},
                 {form(Tense::SubjunctiveImperfect, 0), u"eccelsi"_qs}}
        << form(Tense::SubjunctiveImperfect, 0) << u"eccellessi"_qs;
    // Vigesse belongs to the imperfect subjunctive. The present is vig- with -a.
    QTest::newRow("third persons only: vigesse as the present subjunctive")
        << u"vigere"_qs << Edits{{form(Tense::SubjunctivePresent, 2), u"vigesse"_qs}}
        << form(Tense::SubjunctivePresent, 2) << u"viga"_qs;
    // With empty edits the generator gives nothing but the infinitive, and the third person must
    // still be filled: vig- with -eva.
    QTest::newRow("third persons only: the imperfect missing, vigeva")
        << u"vigere"_qs << Edits{} << form(Tense::IndicativeImperfect, 2) << u"vigeva"_qs;
    QTest::newRow("third persons only: the gerund missing, vigendo")
        << u"vigere"_qs << Edits{} << gerund << u"vigendo"_qs;
    // The counterpart of the rows above: filling vigere's gaps must stop at the third persons, so
    // io stays empty.
    QTest::newRow("third persons only: no io")
        << u"vigere"_qs << Edits{} << form(Tense::IndicativePresent, 0) << QString();
    // The gerund is the same word as the imperfect's io, which betrays it, since the two can't
    // coincide. The right one is sed- with -endo.
    QTest::newRow("gerund as the imperfect's io: sedevo")
        << u"sedere"_qs << Edits{{gerund, u"sedevo"_qs}, {form(Tense::IndicativeImperfect, 0), u"sedevo"_qs}} << gerund
        << u"sedendo"_qs;
    QTest::newRow("gerund as the imperfect's io: presiedevo")
        << u"presiedere"_qs
        << Edits{{gerund, u"presiedevo"_qs}, {form(Tense::IndicativeImperfect, 0), u"presiedevo"_qs}} << gerund
        << u"presiedendo"_qs;
    // Here the wrong gerund differs from the imperfect, so comparing the two fields would not be
    // enough to notice it.
    QTest::newRow("gerund made wrong: spengengo")
        << u"spengere"_qs << Edits{{gerund, u"spengengo"_qs}, {form(Tense::IndicativeImperfect, 0), u"spengevo"_qs}}
        << gerund << u"spengendo"_qs;
    // The three singular persons of the present subjunctive are one word, so the odd one follows
    // the other two: nasci becomes nasca.
    QTest::newRow("subjunctive singular as one form: nasci") << u"nascere"_qs
                                                             << Edits{{form(Tense::SubjunctivePresent, 0), u"nasca"_qs},
                                                                      {form(Tense::SubjunctivePresent, 1), u"nasca"_qs},
                                                                      {form(Tense::SubjunctivePresent, 2), u"nasci"_qs}}
                                                             << form(Tense::SubjunctivePresent, 2) << u"nasca"_qs;
    // Both moods are given the same wrong pariamo, so copying the indicative as given would keep
    // the slip. The subjunctive must follow the corrected paiamo.
    QTest::newRow("subjunctive noi as the indicative's: pariamo")
        << u"parere"_qs
        << Edits{{form(Tense::IndicativePresent, 3), u"pariamo"_qs},
                 {form(Tense::SubjunctivePresent, 3), u"pariamo"_qs}}
        << form(Tense::SubjunctivePresent, 3) << u"paiamo"_qs;
    // One slip leads to another: pariamo with -te for -mo is pariate. From the right paiamo the
    // same exchange gives paiate.
    QTest::newRow("subjunctive voi from the indicative's noi: pariate")
        << u"parere"_qs
        << Edits{{form(Tense::IndicativePresent, 3), u"pariamo"_qs},
                 {form(Tense::SubjunctivePresent, 4), u"pariate"_qs}}
        << form(Tense::SubjunctivePresent, 4) << u"paiate"_qs;
    // Dolere's regular forms are replaced tense by tense, in the present here, then in the future
    // and the remote past. Each row gives one tense alone, so no repair can lean on another tense.
    QTest::newRow("conjugated as regular: dolo")
        << u"dolere"_qs << Edits{{form(Tense::IndicativePresent, 0), u"dolo"_qs}} << form(Tense::IndicativePresent, 0)
        << u"dolgo"_qs;
    QTest::newRow("conjugated as regular: dolerò")
        << u"dolere"_qs << Edits{{form(Tense::IndicativeFuture, 0), u"dolerò"_qs}} << form(Tense::IndicativeFuture, 0)
        << u"dorrò"_qs;
    QTest::newRow("conjugated as regular: dolé")
        << u"dolere"_qs << Edits{{form(Tense::RemotePast, 2), u"dolé"_qs}} << form(Tense::RemotePast, 2) << u"dolse"_qs;
    // The third person given is right and shows the strong stem: crebbe with -i for -e is crebbi.
    QTest::newRow("strong remote past made weak: crescei")
        << u"crescere"_qs
        << Edits{{form(Tense::RemotePast, 0), u"crescei"_qs}, {form(Tense::RemotePast, 2), u"crebbe"_qs}}
        << form(Tense::RemotePast, 0) << u"crebbi"_qs;
    // No third person is given this time and base() has no crescere, so the strong stem must be
    // known for the compound too.
    QTest::newRow("strong remote past made weak: ricrescei")
        << u"ricrescere"_qs << Edits{{form(Tense::RemotePast, 0), u"ricrescei"_qs}} << form(Tense::RemotePast, 0)
        << u"ricrebbi"_qs;
    QTest::newRow("strong remote past made weak: pioverono")
        << u"piovere"_qs << Edits{{form(Tense::RemotePast, 5), u"pioverono"_qs}} << form(Tense::RemotePast, 5)
        << u"piovvero"_qs;
    // The third person is repaired to piovve, but this must not produce piovvi: the verb has no
    // io, and the field stays empty.
    QTest::newRow("strong remote past, no io where the verb has none: piovere")
        << u"piovere"_qs << Edits{{form(Tense::RemotePast, 2), u"piovè"_qs}} << form(Tense::RemotePast, 0) << QString();
    QTest::newRow("strong remote past made weak: ridiscutei")
        << u"ridiscutere"_qs << Edits{{form(Tense::RemotePast, 0), u"ridiscutei"_qs}} << form(Tense::RemotePast, 0)
        << u"ridiscussi"_qs;
    // The stem has lost its n: espans- gives espanse, just as spens- gives spensi in the next row.
    QTest::newRow("strong remote past on a wrong stem: espase")
        << u"espandere"_qs << Edits{{form(Tense::RemotePast, 2), u"espase"_qs}} << form(Tense::RemotePast, 2)
        << u"espanse"_qs;
    QTest::newRow("strong remote past on a wrong stem: spesi")
        << u"spengere"_qs << Edits{{form(Tense::RemotePast, 0), u"spesi"_qs}} << form(Tense::RemotePast, 0)
        << u"spensi"_qs;
    // The infinitive ends in spandere, whose participle is spanto, so the two must be told apart
    // by the whole verb and not by the ending.
    QTest::newRow("past participle: espanto, not spanto")
        << u"espandere"_qs << Edits{{pastParticiple, u"espaso"_qs}} << pastParticiple << u"espanso"_qs;
    // Sparso is spargere's participle. Sparire is regular, spar- with -ito.
    QTest::newRow("past participle: sparso")
        << u"sparire"_qs << Edits{{pastParticiple, u"sparso"_qs}} << pastParticiple << u"sparito"_qs;
    // The generator's form is good enough to keep but not to lead: the -ire form takes the first
    // place and riempiuto moves behind it. The next row does the same for voi.
    QTest::newRow("past participle: riempiuto for an -ire verb")
        << u"riempire"_qs << Edits{{pastParticiple, u"riempiuto"_qs}} << pastParticiple << u"riempito|riempiuto"_qs;
    QTest::newRow("-ire verb's voi with -ere's ending: riempiete")
        << u"riempire"_qs << Edits{{form(Tense::IndicativePresent, 4), u"riempiete"_qs}}
        << form(Tense::IndicativePresent, 4) << u"riempite|riempiete"_qs;
    QTest::newRow("past participle: edito")
        << u"editare"_qs << Edits{{pastParticiple, u"edito"_qs}} << pastParticiple << u"editato"_qs;
    QTest::newRow("past participle: soluto")
        << u"solere"_qs << Edits{{pastParticiple, u"soluto"_qs}} << pastParticiple << u"solito"_qs;
    // Two vowels stand in each other's place: sol- takes -evate, not -avete.
    QTest::newRow("single form: solavete")
        << u"solere"_qs << Edits{{form(Tense::IndicativeImperfect, 4), u"solavete"_qs}}
        << form(Tense::IndicativeImperfect, 4) << u"solevate"_qs;
    QTest::newRow("past participle: speto")
        << u"spengere"_qs << Edits{{pastParticiple, u"speto"_qs}} << pastParticiple << u"spento"_qs;
    // Concedere rightly keeps concesso, as a row of right forms checks, so this repair must not
    // reach the other verbs in -cedere.
    QTest::newRow("past participle: decesso")
        << u"decedere"_qs << Edits{{pastParticiple, u"decesso"_qs}} << pastParticiple << u"deceduto"_qs;
    QTest::newRow("past participle: eccesso")
        << u"eccedere"_qs << Edits{{pastParticiple, u"eccesso"_qs}} << pastParticiple << u"ecceduto"_qs;
    // Impartire ends like partire yet takes -isc-, so the choice depends on the verb. Dormire,
    // among the right forms, must stay without it.
    QTest::newRow("-isc- missing: imparto")
        << u"impartire"_qs << Edits{{form(Tense::IndicativePresent, 0), u"imparto"_qs}}
        << form(Tense::IndicativePresent, 0) << u"impartisco"_qs;
    QTest::newRow("-isc- missing: sorbo") << u"sorbire"_qs << Edits{{form(Tense::IndicativePresent, 0), u"sorbo"_qs}}
                                          << form(Tense::IndicativePresent, 0) << u"sorbisco"_qs;
    QTest::newRow("-isc- missing: assorta")
        << u"assortire"_qs << Edits{{form(Tense::SubjunctivePresent, 0), u"assorta"_qs}}
        << form(Tense::SubjunctivePresent, 0) << u"assortisca"_qs;
    // These participles do not all follow from the infinitive: sentire changes its t to z in
    // senziente, while obbedire keeps its consonant in obbediente. Hence each verb is paired with
    // its answer.
    const std::pair<const char*, const char*> inIente[] = {
        {"sentire", "senziente"},   {"consentire", "consenziente"}, {"obbedire", "obbediente"},
        {"esordire", "esordiente"}, {"empiere", "empiente"},        {"compiere", "compiente"},
    };
    for (const auto& [infinitive, participle] : inIente) {
        const QString verb = QString::fromUtf8(infinitive);
        // For sentire, chopped(3) leaves sent- and the row gives sentiva as the imperfect. The
        // participle goes into the row's name, so that a failure tells which verb it was.
        QTest::addRow("present participle in -iente: %s", participle)
            << verb << Edits{{form(Tense::IndicativeImperfect, 2), verb.chopped(3) + u"iva"_qs}} << presentParticiple
            << QString::fromUtf8(participle);
    }
    // The generator has just the third person, gela, and io is filled from the same stem. This is
    // the opposite of vigere and piovere, where io must stay empty.
    QTest::newRow("persons missing: io gelo") << u"gelare"_qs << Edits{{form(Tense::IndicativePresent, 2), u"gela"_qs}}
                                              << form(Tense::IndicativePresent, 0) << u"gelo"_qs;
    QTest::newRow("persons missing: tu gelasti") << u"gelare"_qs << Edits{{form(Tense::RemotePast, 2), u"gelò"_qs}}
                                                 << form(Tense::RemotePast, 1) << u"gelasti"_qs;
    QTest::newRow("persons missing: io succedo")
        << u"succedere"_qs << Edits{{form(Tense::IndicativePresent, 2), u"succede"_qs}}
        << form(Tense::IndicativePresent, 0) << u"succedo"_qs;
    // The missing person follows the strong third person, successe with -i for -e, and not the
    // regular pattern, which would give succedei.
    QTest::newRow("persons missing: io successi, strong")
        << u"succedere"_qs << Edits{{form(Tense::RemotePast, 2), u"successe"_qs}} << form(Tense::RemotePast, 0)
        << u"successi"_qs;
    // Unstressed, the stem may have o or uo. The generator's spelling stays first and the other
    // becomes the variant. The next row starts from uo and gets o, with the prefix ri- kept.
    QTest::newRow("doublet: cocevo beside cuocevo")
        << u"cuocere"_qs << Edits{{form(Tense::IndicativeImperfect, 0), u"cocevo"_qs}}
        << form(Tense::IndicativeImperfect, 0) << u"cocevo|cuocevo"_qs;
    QTest::newRow("doublet: cuociamo beside cociamo")
        << u"ricuocere"_qs << Edits{{form(Tense::IndicativePresent, 3), u"ricuociamo"_qs}}
        << form(Tense::IndicativePresent, 3) << u"ricuociamo|ricociamo"_qs;
    // In cuocio the stress falls on the stem, where uo is the one right spelling, so no cocio may
    // be added.
    QTest::newRow("doublet: the stressed cuocio alone")
        << u"cuocere"_qs << Edits{{form(Tense::IndicativePresent, 0), u"cuocio"_qs}}
        << form(Tense::IndicativePresent, 0) << u"cuocio"_qs;
    QTest::newRow("doublet: nocevo beside nuocevo")
        << u"nuocere"_qs << Edits{{form(Tense::IndicativeImperfect, 0), u"nuocevo"_qs}}
        << form(Tense::IndicativeImperfect, 0) << u"nuocevo|nocevo"_qs;
    // The strong remote past has o alone, so the rule that pairs nocevo with nuocevo must leave it
    // out.
    QTest::newRow("doublet: never nuocqui") << u"nuocere"_qs << Edits{{form(Tense::RemotePast, 0), u"nocqui"_qs}}
                                            << form(Tense::RemotePast, 0) << u"nocqui"_qs;
    // Two conjugations meet in this verb: comp- with -ivo and compi- with -evo. The one the
    // generator gives stays in front.
    QTest::newRow("doublet: compievo beside compivo")
        << u"compiere"_qs << Edits{{form(Tense::IndicativeImperfect, 0), u"compivo"_qs}}
        << form(Tense::IndicativeImperfect, 0) << u"compivo|compievo"_qs;
    QTest::newRow("doublet: empierò beside empirò")
        << u"empiere"_qs << Edits{{form(Tense::IndicativeFuture, 0), u"empirò"_qs}} << form(Tense::IndicativeFuture, 0)
        << u"empirò|empierò"_qs;
    // The same pair of endings under an infinitive in -ire, so the rule can't rest on the ending
    // -iere. Capire, among the right forms, shows that it must not spread to other verbs in -pire.
    QTest::newRow("doublet: riempievo beside riempivo")
        << u"riempire"_qs << Edits{{form(Tense::IndicativeImperfect, 0), u"riempivo"_qs}}
        << form(Tense::IndicativeImperfect, 0) << u"riempivo|riempievo"_qs;
    // The stem esist- ends in t, where battere below gets no second form. Verbs in -sistere are
    // the exception and have both -é and -ette.
    QTest::newRow("doublet: esistette beside esisté")
        << u"esistere"_qs << Edits{{form(Tense::RemotePast, 2), u"esisté"_qs}} << form(Tense::RemotePast, 2)
        << u"esisté|esistette"_qs;
    QTest::newRow("doublet: insistettero beside insisterono")
        << u"insistere"_qs << Edits{{form(Tense::RemotePast, 5), u"insisterono"_qs}} << form(Tense::RemotePast, 5)
        << u"insisterono|insistettero"_qs;
    // No battette is added, since the stem already ends in t. A variant here would mean that the
    // exception for -sistere had spread.
    QTest::newRow("no doublet after t: batté alone")
        << u"battere"_qs << Edits{{form(Tense::RemotePast, 2), u"batté"_qs}} << form(Tense::RemotePast, 2)
        << u"batté"_qs;
    QTest::newRow("doublet: taciamo beside tacciamo")
        << u"tacere"_qs << Edits{{form(Tense::IndicativePresent, 3), u"tacciamo"_qs}}
        << form(Tense::IndicativePresent, 3) << u"tacciamo|taciamo"_qs;
    // The generator's soddisfa stays first and three more spellings follow it. The right
    // participle is given too, so the verb is seen to be conjugated as a compound of fare.
    QTest::newRow("doublet: the -fai imperative, soddisfai")
        << u"soddisfare"_qs << Edits{{pastParticiple, u"soddisfatto"_qs}, {form(Tense::Imperative, 1), u"soddisfa"_qs}}
        << form(Tense::Imperative, 1) << u"soddisfa|soddisfai|soddisfà|soddisfa'"_qs;
    // With nothing given, the forms come from fare's fa', fai and fa. Each takes the prefix, the
    // bare fa gains its accent, and the accented form leads although fare lists it last.
    QTest::newRow("doublet: the -fai imperative, rifai")
        << u"rifare"_qs << Edits{} << form(Tense::Imperative, 1) << u"rifà|rifai|rifa'"_qs;
    // The stem is the imperfect's and not the infinitive's: faceva with -ente for -eva is facente.
    // In the next row -ava becomes -ante in the same way.
    QTest::newRow("present participle from the imperfect: facente")
        << u"fare"_qs << Edits{{form(Tense::IndicativeImperfect, 2), u"faceva"_qs}} << presentParticiple
        << u"facente"_qs;
    QTest::newRow("present participle from the imperfect: andante")
        << u"andare"_qs << Edits{{form(Tense::IndicativeImperfect, 2), u"andava"_qs}} << presentParticiple
        << u"andante"_qs;
    QTest::newRow("present participle from the imperfect: conducente")
        << u"condurre"_qs << Edits{{form(Tense::IndicativeImperfect, 2), u"conduceva"_qs}} << presentParticiple
        << u"conducente"_qs;
    // Era has no -va to exchange for a participle's ending, so the field must stay empty instead
    // of getting an invented word.
    QTest::newRow("no present participle without an imperfect in -va")
        << u"essere"_qs << Edits{{form(Tense::IndicativeImperfect, 2), u"era"_qs}} << presentParticiple << QString();
}

void TestVerbCorrections::slips()
{
    QFETCH(QString, infinitive);
    QFETCH(Edits, fromGenerator);
    QFETCH(int, field);
    QFETCH(QString, expected);

    // Each row runs on its own: the verb is built from the row's edits, corrected with base() as
    // the lookup, and read back in one field, which need not be one the row gave.
    const VerbTable::Verb verb = VerbCorrections::correct(infinitive, generated(infinitive, fromGenerator), base);
    // Variants are compared with the first form, so an unwanted extra one fails the row as surely
    // as a wrong form does.
    QCOMPARE(formsOf(verb, field), expected);
    QCOMPARE(verb.fields[0], infinitive);
}

void TestVerbCorrections::rightFormsStay_data()
{
    // The columns lack an expected value because the form that goes in must also come out.
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("form");

    // The h is already there, so the rule that adds it after a hard c must not add a second.
    QTest::newRow("cerchi") << u"cercare"_qs << form(Tense::IndicativePresent, 1) << u"cerchi"_qs;
    // The i belongs to the stem studi- and does not soften a consonant, so the rule that makes
    // aggancerò must pass it by.
    QTest::newRow("studierò keeps its i") << u"studiare"_qs << form(Tense::IndicativeFuture, 0) << u"studierò"_qs;
    QTest::newRow("abbaglierò keeps its i") << u"abbagliare"_qs << form(Tense::IndicativeFuture, 0) << u"abbaglierò"_qs;
    QTest::newRow("mangiamo") << u"mangiare"_qs << form(Tense::IndicativePresent, 3) << u"mangiamo"_qs;
    // The rule that turns a final -è into -é must not touch this word, which has the grave accent
    // by right.
    QTest::newRow("è is essere's") << u"essere"_qs << form(Tense::IndicativePresent, 2) << u"è"_qs;
    QTest::newRow("corretto") << u"correggere"_qs << pastParticiple << u"corretto"_qs;
    QTest::newRow("soddisfatto: a -fare compound the generator knows")
        << u"soddisfare"_qs << pastParticiple << u"soddisfatto"_qs;
    // Tuffare and apostrofare end in the letters of fare without being compounds of it. Taking
    // them for such would give tuffatto and apostrofatto.
    QTest::newRow("tuffato: -ffare is no compound") << u"tuffare"_qs << pastParticiple << u"tuffato"_qs;
    QTest::newRow("apostrofato: -fare is no compound") << u"apostrofare"_qs << pastParticiple << u"apostrofato"_qs;
    QTest::newRow("dormo: no -isc-") << u"dormire"_qs << form(Tense::IndicativePresent, 0) << u"dormo"_qs;
    QTest::newRow("benedici") << u"benedire"_qs << form(Tense::Imperative, 1) << u"benedici"_qs;
    QTest::newRow("concesso: -cedere is no decedere") << u"concedere"_qs << pastParticiple << u"concesso"_qs;
    QTest::newRow("spanto: spandere is no espandere") << u"spandere"_qs << pastParticiple << u"spanto"_qs;
    // The same word is right in both tenses, so finding the remote past's voi in the subjunctive
    // imperfect is no sign of a slip, unlike eccelsi above.
    QTest::newRow("credeste: the remote past's voi is the subjunctive imperfect's")
        << u"credere"_qs << form(Tense::SubjunctiveImperfect, 4) << u"credeste"_qs;
    QTest::newRow("capisco: -pire is no empire") << u"capire"_qs << form(Tense::IndicativePresent, 4) << u"capite"_qs;
}

void TestVerbCorrections::rightFormsStay()
{
    QFETCH(QString, infinitive);
    QFETCH(int, field);
    QFETCH(QString, form);

    // The generator gives this one field and nothing else, so a right form must stand without
    // other tenses to support it.
    const VerbTable::Verb verb = VerbCorrections::correct(infinitive, generated(infinitive, {{field, form}}), base);
    // Compares the first form alone: a rule may add variants behind it without failing the row.
    QCOMPARE(verb.fields[size_t(field)], form);
}

void TestVerbCorrections::compoundsFromTheirBase_data()
{
    QTest::addColumn<QString>("infinitive");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("expected");

    // The prefix goes before the base's form, accent included: ri- with dò is ridò. The rows for
    // ridà and ridarò read the third person and the future in the same way.
    QTest::newRow("ridò") << u"ridare"_qs << form(Tense::IndicativePresent, 0) << u"ridò"_qs;
    QTest::newRow("ridà") << u"ridare"_qs << form(Tense::IndicativePresent, 2) << u"ridà"_qs;
    QTest::newRow("ridarò") << u"ridare"_qs << form(Tense::IndicativeFuture, 0) << u"ridarò"_qs;
    QTest::newRow("rifà") << u"rifare"_qs << form(Tense::IndicativePresent, 2) << u"rifà"_qs;
    // Stare's sta has no accent of its own, but as the last syllable of a longer word it needs
    // one.
    QTest::newRow("sottostà") << u"sottostare"_qs << form(Tense::IndicativePresent, 2) << u"sottostà"_qs;
    QTest::newRow("astengo") << u"astenere"_qs << form(Tense::IndicativePresent, 0) << u"astengo"_qs;
    QTest::newRow("asterrò") << u"astenere"_qs << form(Tense::IndicativeFuture, 0) << u"asterrò"_qs;
    QTest::newRow("contravvengo") << u"contravvenire"_qs << form(Tense::IndicativePresent, 0) << u"contravvengo"_qs;
    QTest::newRow("contravvenuto") << u"contravvenire"_qs << pastParticiple << u"contravvenuto"_qs;
    QTest::newRow("seduco") << u"sedurre"_qs << form(Tense::IndicativePresent, 0) << u"seduco"_qs;
    QTest::newRow("ricondotto") << u"ricondurre"_qs << pastParticiple << u"ricondotto"_qs;
    // The base condurre is not contained in this verb: condotto loses con- and takes copro-,
    // giving coprodotto.
    QTest::newRow("coprodotto") << u"coprodurre"_qs << pastParticiple << u"coprodotto"_qs;
    // The doubled p belongs to the prefix, frap- with pongo, so what comes before porre has to be
    // taken over as it is spelled.
    QTest::newRow("frappongo") << u"frapporre"_qs << form(Tense::IndicativePresent, 0) << u"frappongo"_qs;
    QTest::newRow("indisposto") << u"indisporre"_qs << pastParticiple << u"indisposto"_qs;
    // Here ri- is exchanged for dis-, whose s meets that of solto. The participle and, in the next
    // row, the remote past risolse are carried over alike.
    QTest::newRow("dissolto") << u"dissolvere"_qs << pastParticiple << u"dissolto"_qs;
    QTest::newRow("dissolse") << u"dissolvere"_qs << form(Tense::RemotePast, 2) << u"dissolse"_qs;
    QTest::newRow("liquefatto") << u"liquefare"_qs << pastParticiple << u"liquefatto"_qs;
    QTest::newRow("strafà") << u"strafare"_qs << form(Tense::IndicativePresent, 2) << u"strafà"_qs;
}

void TestVerbCorrections::compoundsFromTheirBase()
{
    QFETCH(QString, infinitive);
    QFETCH(int, field);
    QFETCH(QString, expected);

    // What the generator gives, if anything, does not count: ridare's rido, dissolvuto.
    const Generated wrong = generated(infinitive, {{field, u"wrong"_qs}});
    // The field is filled with a word that is no verb form, so any trace of the generator's answer
    // in the result would show.
    QCOMPARE(VerbCorrections::correct(infinitive, wrong, base).fields[size_t(field)], expected);
    // The same must come out of an answer that is wholly empty, even in field 0, so the infinitive
    // passed as the argument has to be enough to find the base.
    QCOMPARE(VerbCorrections::correct(infinitive, Generated{}, base).fields[size_t(field)], expected);
}

QTEST_GUILESS_MAIN(TestVerbCorrections)
#include "tst_verbcorrections.moc"
