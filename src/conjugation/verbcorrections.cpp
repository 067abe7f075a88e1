// SPDX-License-Identifier: GPL-2.0-or-later
#include "verbcorrections.h"

#include "conjugator.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using Field = FieldLayout::Field;
using Tense = FieldLayout::Tense;
using Generated = VerbCorrections::Generated;

constexpr int pastParticiple = FieldLayout::index(Field::PastParticiple);
constexpr int presentParticiple = FieldLayout::index(Field::PresentParticiple);

constexpr int form(Tense tense, int slot)
{
    return FieldLayout::formField(tense, slot);
}

// Single places where the generator disagrees with the grammars: the form to fill, then any others that are right
// too, separated by "|"; empty for a place that has no form (the modal verbs have no imperative; volere's rare one
// is vogli, vogliate).
struct Single {
    QStringView infinitive;
    int field;
    QStringView forms;
};
const Single singles[] = {
    {u"credere", form(Tense::RemotePast, 2), u"credé|credette"},
    {u"essere", form(Tense::Imperative, 4), u"siate"},
    {u"dire", form(Tense::Imperative, 1), u"di'|dì"},
    {u"stare", form(Tense::RemotePast, 3), u"stemmo"},
    {u"stare", form(Tense::RemotePast, 4), u"steste"},
    {u"stare", form(Tense::RemotePast, 5), u"stettero"},
    {u"dare", form(Tense::IndicativePresent, 0), u"do|dò"},
    {u"dare", form(Tense::Imperative, 1), u"da'|dai"},
    {u"parere", form(Tense::IndicativePresent, 3), u"paiamo"},
    {u"solere", form(Tense::IndicativeImperfect, 4), u"solevate"},
    {u"volere", form(Tense::Imperative, 1), u"vogli"},
    {u"volere", form(Tense::Imperative, 4), u"vogliate"},
    {u"sapere", FieldLayout::index(Field::PresentParticiple), u"sapiente"},
    {u"splendere", FieldLayout::index(Field::PastParticiple), u""},
};
// Forms a grammar gives beside the generator's for the same place.
const Single standardVariants[] = {
    {u"andare", form(Tense::IndicativePresent, 0), u"vo"},
    {u"andare", form(Tense::Imperative, 1), u"va'|va"},
    {u"fare", form(Tense::IndicativePresent, 0), u"fo"},
    {u"fare", form(Tense::Imperative, 1), u"fa'|fai|fa"},
    {u"stare", form(Tense::Imperative, 1), u"sta'|sta"},
    {u"dare", form(Tense::Imperative, 1), u"dà"},
    {u"dovere", form(Tense::IndicativePresent, 0), u"debbo"},
    {u"dovere", form(Tense::IndicativePresent, 5), u"debbono"},
    {u"dovere", form(Tense::SubjunctivePresent, 0), u"deva"},
    {u"dovere", form(Tense::SubjunctivePresent, 1), u"deva"},
    {u"dovere", form(Tense::SubjunctivePresent, 2), u"deva"},
    {u"dovere", form(Tense::SubjunctivePresent, 5), u"devano"},
    {u"bere", form(Tense::RemotePast, 0), u"bevetti"},
    {u"bere", form(Tense::RemotePast, 2), u"bevette"},
    {u"bere", form(Tense::RemotePast, 5), u"bevettero"},
    {u"tacere", form(Tense::IndicativePresent, 3), u"taciamo"},
    {u"tacere", form(Tense::SubjunctivePresent, 3), u"taciamo"},
    {u"tacere", form(Tense::SubjunctivePresent, 4), u"taciate"},
    {u"tacere", form(Tense::Imperative, 3), u"taciamo"},
};
// cuocere and nuocere, with their compounds, keep or drop the uo where it is unstressed (cuocevo, cocevo): the end
// of the infinitive, the letters with uo and without.
struct Doublet {
    QStringView infinitive;
    QStringView with;
    QStringView without;
};
const Doublet uoDoublets[] = {{u"cuocere", u"cuoc", u"coc"}, {u"nuocere", u"nuoc", u"noc"}};
// The endings after them that take the stress, where only uo is right (cuocio, cuoce).
constexpr std::array<QStringView, 6> stressedEndings{u"io", u"i", u"e", u"iono", u"ia", u"iano"};
constexpr std::array<QStringView, 2> modalVerbs{u"potere", u"dovere"};

// Past participles made as if the verb were another (resso for retto), by the end of the infinitive, so that the
// compounds (correggere) follow; the wrong ending, then the right one.
struct Ending {
    QStringView infinitive;
    QStringView wrong;
    QStringView right;
};
const Ending participleEndings[] = {
    {u"reggere", u"resso", u"retto"},       {u"piangere", u"pianso", u"pianto"},
    {u"frangere", u"franso", u"franto"},    {u"esigere", u"esito", u"esatto"},
    {u"spremere", u"sprento", u"spremuto"}, {u"secernere", u"secernuto", u"secreto"},
    {u"evolvere", u"evolto", u"evoluto"},   {u"devolvere", u"devolto", u"devoluto"},
    {u"espandere", u"espaso", u"espanso"},  {u"spandere", u"spaso", u"spanto"},
    {u"spengere", u"speto", u"spento"},     {u"sparire", u"sparso", u"sparito"},
    {u"editare", u"edito", u"editato"},     {u"solere", u"soluto", u"solito"},
    {u"decedere", u"decesso", u"deceduto"}, {u"eccedere", u"eccesso", u"ecceduto"},
    {u"empire", u"empiuto", u"empito"},
};
// Strong remote pasts the generator makes weak or on a wrong stem (crescei, discutei, espasi, pioverono): by the
// end of the infinitive, the stem of their io, lui and loro (crebb-i, crebb-e, crebb-ero).
struct Stem {
    QStringView infinitive;
    QStringView stem;
};
const Stem strongRemotePasts[] = {
    {u"crescere", u"crebb"},   {u"piovere", u"piovv"},  {u"discutere", u"discuss"},
    {u"espandere", u"espans"}, {u"spengere", u"spens"}, {u"succedere", u"success"},
};
// The present participles in -iente, which the imperfect's stem would give as -ente (sentente for senziente), by
// the end of the infinitive.
const Stem presentParticiplesInIente[] = {
    {u"venire", u"veniente"},     {u"sentire", u"senziente"},   {u"obbedire", u"obbediente"},
    {u"ubbidire", u"ubbidiente"}, {u"esordire", u"esordiente"}, {u"empiere", u"empiente"},
    {u"empire", u"empiente"},     {u"compiere", u"compiente"},  {u"compire", u"compiente"},
};
// Their remote pasts are made the same wrong way (esise, sprense, pese, spase): the regular ones are right.
constexpr std::array<QStringView, 6> regularRemotePast{u"esigere",  u"spremere", u"pendere",
                                                       u"spandere", u"fendere",  u"splendere"};

// -ire verbs that take -isc- but the generator conjugates without it (addolco for addolcisco), and those with both
// (applaudo and applaudisco): the rules give their -isc- forms (and sparire's, which the generator makes as apparire's:
// spaio); bollire takes none (bollisco). inseguire is conjugated as dire (inseguico, inseguicevo), irrigare loses its h
// (irrigamo): the rules give every form of these.
constexpr std::array<QStringView, 57> iscVerbs{
    u"abbonire",  u"abbrutire",   u"addolcire",    u"aggrinzire",  u"alleggerire", u"ambire",        u"ammannire",
    u"ammollire", u"ammorbidire", u"ammuffire",    u"appassire",   u"appesantire", u"appetire",      u"arguire",
    u"bramire",   u"brandire",    u"brunire",      u"carpire",     u"censire",     u"concepire",     u"deferire",
    u"deglutire", u"farcire",     u"fluire",       u"garrire",     u"gradire",     u"graffire",      u"grugnire",
    u"gualcire",  u"impadronire", u"impazientire", u"impelosire",  u"incretinire", u"indurire",      u"inferocire",
    u"influire",  u"insanire",    u"istruire",     u"muffire",     u"munire",      u"ostruire",      u"percepire",
    u"poltrire",  u"rammollire",  u"rammorbidire", u"rattrappire", u"ricostruire", u"ridistribuire", u"spazientire",
    u"spoltrire", u"starnutire",  u"sternutire",   u"stupire",     u"impartire",   u"sparire",       u"sorbire",
    u"assortire",
};
constexpr std::array<QStringView, 1> plainIreVerbs{u"bollire"};
constexpr std::array<QStringView, 6> iscAlsoVerbs{u"applaudire", u"aborrire", u"inghiottire",
                                                  u"languire",   u"nutrire",  u"tossire"};
constexpr std::array<QStringView, 2> rulesVerbs{u"inseguire", u"irrigare"};
// The tenses the -isc- is in.
constexpr std::array<Tense, 3> iscTenses{Tense::IndicativePresent, Tense::SubjunctivePresent, Tense::Imperative};

// The -pellere verbs get their present as a subjunctive (repella), their gerund and some persons cut (rependo,
// repemmo, repete): the rules give every form but the participle and the strong remote past (repulsi).
constexpr QStringView pellere = u"pellere";
// Used in the third persons only, which the generator gives in the wrong tenses (vigesse as the present subjunctive)
// or not at all (vigeva, vigendo); no participle, no remote past.
constexpr std::array<QStringView, 1> thirdPersonsOnly{u"vigere"};
// Given in the third persons only, though they have all of them (io gelo, io succedo): the rules give the others.
constexpr std::array<QStringView, 2> thirdPersonsGiven{u"gelare", u"succedere"};
// Verbs the generator conjugates as regular though they are not: their tenses written out, by the end of the
// infinitive, "-" for a place with no form.
struct Written {
    QStringView infinitive;
    Tense tense;
    QStringView forms;
};
const Written writtenTenses[] = {
    {u"dolere", Tense::IndicativePresent, u"dolgo duoli duole doliamo dolete dolgono"},
    {u"dolere", Tense::IndicativeFuture, u"dorrò dorrai dorrà dorremo dorrete dorranno"},
    {u"dolere", Tense::SubjunctivePresent, u"dolga dolga dolga doliamo doliate dolgano"},
    {u"dolere", Tense::ConditionalPresent, u"dorrei dorresti dorrebbe dorremmo dorreste dorrebbero"},
    {u"dolere", Tense::RemotePast, u"dolsi dolesti dolse dolemmo doleste dolsero"},
    {u"dolere", Tense::Imperative, u"- duoli dolga doliamo dolete dolgano"},
};

// Compounds the generator lacks, or conjugates as regular verbs (rido, riderò, asteno, assuefo, putrefato), made
// from their base instead (VerbCorrections::baseOf); apostrofare and stufare are plain -are verbs.
constexpr std::array<QStringView, 26> remadeFromBase{
    u"ridare",     u"rifare",     u"sottostare", u"astenere",   u"contravvenire", u"ricondurre", u"sedurre",
    u"coprodurre", u"ricomporre", u"riproporre", u"preporre",   u"frapporre",     u"indisporre", u"dissolvere",
    u"liquefare",  u"tumefare",   u"torrefare",  u"strafare",   u"rivivere",      u"assuefare",  u"contraffare",
    u"disfare",    u"putrefare",  u"rarefare",   u"sopraffare", u"stupefare",
};

// Families whose compounds share an end that is no verb of its own (se-durre, assue-fare, dis-solvere): the end,
// the verb they are conjugated as, and the part of it they share.
struct Family {
    QStringView end;
    QStringView base;
    QStringView root;
};
const Family families[] = {
    {u"durre", u"condurre", u"durre"}, {u"porre", u"porre", u"porre"},         {u"trarre", u"trarre", u"trarre"},
    {u"efare", u"fare", u"fare"},      {u"solvere", u"risolvere", u"solvere"},
};
// A base shorter than this is a word's end more often than a verb (ire, gire).
constexpr qsizetype shortestBase = 4;

void setForms(VerbTable::Verb& verb, int field, QStringView forms)
{
    QStringList list = forms.isEmpty() ? QStringList() : forms.toString().split(u'|');
    verb.fields[size_t(field)] = list.isEmpty() ? QString() : list.takeFirst();
    verb.variants[size_t(field)] = list;
}

void addVariant(VerbTable::Verb& verb, int field, const QString& variant)
{
    if (!variant.isEmpty() && verb.fields[size_t(field)] != variant && !verb.variants[size_t(field)].contains(variant))
        verb.variants[size_t(field)] << variant;
}

// A compound's form of its base's: the h of avere goes (riò, rianno), a monosyllable that ends in a vowel takes its
// accent (ridà, rifò, sottostà, and rifà for fa').
QString compoundForm(const QString& prefix, QString ending)
{
    static const QRegularExpression monosyllable(QStringLiteral("^[^aeiou]*[aeiou]'?$"));
    if (prefix.isEmpty())
        return ending;
    if (ending.startsWith(u'h'))
        ending.remove(0, 1);
    if (monosyllable.match(ending).hasMatch()) {
        if (ending.endsWith(u'\''))
            ending.chop(1);
        if (ending.endsWith(u'a'))
            ending.back() = u'à';
        else if (ending.endsWith(u'o'))
            ending.back() = u'ò';
        else if (ending.endsWith(u'e') && ending.size() == 1)
            ending.back() = u'è';
    }
    return prefix + ending;
}

bool isListed(QStringView verb, const auto& list)
{
    return std::find(list.begin(), list.end(), verb) != list.end();
}

// The letters the spelling keeps hard or soft before e and i.
void mendSpelling(const QString& infinitive, VerbTable::Verb& verb)
{
    if (!infinitive.endsWith(u"are"))
        return;
    const QString stem = infinitive.chopped(3);
    const bool unstressedI = stem.endsWith(u'i') && !Conjugator::hasStressedI(infinitive);
    const bool soft = unstressedI && (stem.endsWith(u"ci") || stem.endsWith(u"gi"));
    const bool hard = stem.endsWith(u'c') || stem.endsWith(u'g');
    // abbaglii as the imperative: the tu of an -are verb is the present's third person.
    const int imperativeTu = form(Tense::Imperative, 1);
    if (verb.fields[size_t(imperativeTu)].endsWith(u"ii"))
        verb.fields[size_t(imperativeTu)] = verb.fields[size_t(form(Tense::IndicativePresent, 2))];
    const auto mend = [&](QString& text) {
        if (!text.startsWith(stem))
            return;
        const QString rest = text.sliced(stem.size());
        const bool front = rest.startsWith(u'e') || rest.startsWith(u'i');
        if (unstressedI && (rest.startsWith(u'i') || (soft && rest.startsWith(u'e'))))
            text = stem.chopped(1) + rest; // aggancii, agganciiamo, aggancierò, studii
        else if (hard && front)
            text = stem + u'h' + rest; // azzecci, azzeccerò
        else if (!hard && rest.size() > 1 && rest[0] == u'h' && (rest[1] == u'e' || rest[1] == u'i'))
            text = stem + rest.sliced(1); // domandhi, pianthi, ammalherò
    };
    for (int field = 1; field < FieldLayout::FieldCount; ++field) {
        mend(verb.fields[size_t(field)]);
        for (QString& variant : verb.variants[size_t(field)])
            mend(variant);
    }
}

// The remote past's -ei and -etti, -é and -ette, -erono and -ettero are each other's variants; a stem ending in t
// has only the first (batté, never battette), but one in st both (esisté, esistette).
void addRemotePastVariants(const QString& infinitive, VerbTable::Verb& verb)
{
    const QString stem = infinitive.chopped(3);
    if (!infinitive.endsWith(u"ere") || (stem.endsWith(u't') && !stem.endsWith(u"st")))
        return;
    struct Pair {
        int slot;
        QString first;
        QString second;
    };
    const Pair pairs[] = {{0, QStringLiteral("ei"), QStringLiteral("etti")},
                          {2, QStringLiteral("é"), QStringLiteral("ette")},
                          {5, QStringLiteral("erono"), QStringLiteral("ettero")}};
    for (const Pair& pair : pairs) {
        const int field = form(Tense::RemotePast, pair.slot);
        const QString text = verb.fields[size_t(field)];
        if (text == stem + pair.first)
            addVariant(verb, field, stem + pair.second);
        else if (text == stem + pair.second)
            addVariant(verb, field, stem + pair.first);
    }
}

// From the imperfect's stem where the generator has none: andava → andante, faceva → facente.
QString presentParticipleOf(const VerbTable::Verb& verb)
{
    const QString& imperfect = verb.fields[size_t(form(Tense::IndicativeImperfect, 2))];
    if (imperfect.endsWith(u"ava"))
        return imperfect.chopped(3) + QStringLiteral("ante");
    if (imperfect.endsWith(u"eva") || imperfect.endsWith(u"iva"))
        return imperfect.chopped(3) + QStringLiteral("ente");
    return {};
}

// The rules' forms in the fields keep() names, for the verbs the generator conjugates as another kind.
void takeRules(const QString& infinitive, VerbTable::Verb& verb, const std::function<bool(int field)>& keep)
{
    const auto rules = Conjugator::regularForms(infinitive);
    if (!rules)
        return;
    for (int field = 1; field < FieldLayout::FieldCount; ++field) {
        if (keep(field))
            setForms(verb, field, (*rules)[size_t(field)]);
    }
}

bool isStrongRemotePast(int field)
{
    if (!FieldLayout::isForm(field) || FieldLayout::tenseOf(field) != Tense::RemotePast)
        return false;
    const int slot = FieldLayout::slotOf(field);
    return slot == 0 || slot == 2 || slot == 5;
}

// The forms the grammars derive from others of the same verb, where the generator gives something else: the
// subjunctive imperfect from the imperfect's stem (redigiate and eccelsi are other tenses' forms), the gerund from
// it too (sedevo, spengengo), the present subjunctive's singular as one form (nasci for nasca), its noi and the
// imperative's as the indicative's, its voi in -iate (pariamo for paiamo).
void deriveFromOtherTenses(VerbTable::Verb& verb)
{
    auto& fields = verb.fields;
    const QString imperfect = fields[size_t(form(Tense::IndicativeImperfect, 0))];
    bool borrowed = false;
    for (int slot = 0; slot < FieldLayout::SlotCount; ++slot) {
        const QString& text = fields[size_t(form(Tense::SubjunctiveImperfect, slot))];
        // The voi of the remote past is the subjunctive imperfect's (credeste).
        if (slot != 4 && !text.isEmpty() &&
            (text == fields[size_t(form(Tense::SubjunctivePresent, slot))] ||
             text == fields[size_t(form(Tense::RemotePast, slot))]))
            borrowed = true;
    }
    if (borrowed && imperfect.endsWith(u"vo")) {
        constexpr std::array<QStringView, FieldLayout::SlotCount> endings{u"ssi",   u"ssi", u"sse",
                                                                          u"ssimo", u"ste", u"ssero"};
        for (int slot = 0; slot < FieldLayout::SlotCount; ++slot)
            setForms(verb, form(Tense::SubjunctiveImperfect, slot),
                     imperfect.chopped(2) + endings[size_t(slot)].toString());
    }
    QString& gerund = fields[FieldLayout::index(Field::Gerund)];
    if (!gerund.isEmpty() && !gerund.endsWith(u"ndo") && imperfect.size() > 3 && imperfect.endsWith(u"vo"))
        gerund = imperfect.chopped(3) + (imperfect.endsWith(u"avo") ? u"ando"_qs : u"endo"_qs);
    const int io = form(Tense::SubjunctivePresent, 0);
    const int lui = form(Tense::SubjunctivePresent, 2);
    if (!fields[size_t(io)].isEmpty() && fields[size_t(io)] == fields[size_t(form(Tense::SubjunctivePresent, 1))] &&
        fields[size_t(lui)] != fields[size_t(io)]) {
        fields[size_t(lui)] = fields[size_t(io)];
        verb.variants[size_t(lui)] = verb.variants[size_t(io)];
    }
    const QString noi = fields[size_t(form(Tense::IndicativePresent, 3))];
    if (noi.endsWith(u"iamo")) {
        for (const int field : {form(Tense::SubjunctivePresent, 3), form(Tense::Imperative, 3)}) {
            if (!fields[size_t(field)].isEmpty() && fields[size_t(field)] != noi)
                setForms(verb, field, noi);
        }
        const QString voi = noi.chopped(2) + u"te"_qs;
        if (!fields[size_t(form(Tense::SubjunctivePresent, 4))].isEmpty())
            setForms(verb, form(Tense::SubjunctivePresent, 4), voi);
    }
}

void addUoDoublets(const QString& infinitive, VerbTable::Verb& verb)
{
    for (const Doublet& doublet : uoDoublets) {
        if (!infinitive.endsWith(doublet.infinitive))
            continue;
        const QString prefix = infinitive.chopped(doublet.infinitive.size());
        const QString with = prefix + doublet.with.toString();
        const QString without = prefix + doublet.without.toString();
        for (int field = 1; field < FieldLayout::FieldCount; ++field) {
            const QString text = verb.fields[size_t(field)];
            // nocqui and nocque never take it.
            if (text.startsWith(without) && !text.startsWith(with) && !text.sliced(without.size()).startsWith(u'q'))
                addVariant(verb, field, with + text.sliced(without.size()));
            else if (text.startsWith(with) && !isListed(QStringView(text).sliced(with.size()), stressedEndings))
                addVariant(verb, field, without + text.sliced(with.size()));
        }
    }
}

// The imperative's tu of a fare compound is -fà, -fa' or -fai, as fare's (soddisfa, rifai).
void addFareImperatives(const QString& infinitive, VerbTable::Verb& verb)
{
    if (!infinitive.endsWith(u"fare") || !verb.fields[pastParticiple].endsWith(u"fatto") || infinitive == u"fare")
        return;
    const QString prefix = infinitive.chopped(4);
    const int tu = form(Tense::Imperative, 1);
    if (verb.fields[size_t(tu)].isEmpty())
        return;
    for (const QStringView ending : {u"fai", u"fà", u"fa'"})
        addVariant(verb, tu, prefix + ending.toString());
}

// empire and compire, with their compounds, are conjugated both as -ire and as -ere verbs (empivo, empievo): the
// one's forms are the other's variants; an -ire verb takes -ite as its voi (riempite), an -ere verb either.
void addPireDoublets(const QString& infinitive, VerbTable::Verb& verb)
{
    const bool asEre = infinitive.endsWith(u"empiere") || infinitive.endsWith(u"compiere");
    const bool asIre = infinitive.endsWith(u"empire") || infinitive.endsWith(u"compire");
    if (!asEre && !asIre)
        return;
    const QString stem = infinitive.chopped(asEre ? 4 : 3);
    const auto ere = Conjugator::regularForms(stem + u"iere"_qs);
    const auto ire = Conjugator::regularForms(stem + u"ire"_qs);
    if (!ere || !ire)
        return;
    for (const Tense tense : {Tense::IndicativeImperfect, Tense::IndicativeFuture, Tense::SubjunctiveImperfect,
                              Tense::ConditionalPresent, Tense::RemotePast}) {
        for (int slot = 0; slot < FieldLayout::SlotCount; ++slot) {
            const int field = form(tense, slot);
            addVariant(verb, field, (*ire)[size_t(field)]);
            addVariant(verb, field, (*ere)[size_t(field)]);
        }
    }
    addVariant(verb, pastParticiple, stem + u"iuto"_qs);
    addVariant(verb, pastParticiple, stem + u"ito"_qs);
    for (const int field : {form(Tense::IndicativePresent, 4), form(Tense::Imperative, 4)}) {
        if (asIre)
            setForms(verb, field, QString(stem + u"ite|"_qs + stem + u"iete"_qs));
        addVariant(verb, field, stem + u"ite"_qs);
        addVariant(verb, field, stem + u"iete"_qs);
    }
}

} // namespace

QStringList VerbCorrections::compounds()
{
    QStringList list;
    for (const QStringView compound : remadeFromBase)
        list << compound.toString();
    return list;
}

std::optional<VerbCorrections::Base> VerbCorrections::baseOf(const QString& infinitive, const IsVerb& isVerb)
{
    if (Conjugator::isRegularLookAlike(infinitive))
        return std::nullopt;
    // The longest base first (ri-condurre rather than a family's end), the prefixes as they stand before the doubled
    // ones: sotto-stare, never sot-tostare.
    for (const auto doubling : {Conjugator::Doubling::Plain, Conjugator::Doubling::Doubled}) {
        for (qsizetype cut = 1; infinitive.size() - cut >= shortestBase; ++cut) {
            const QString base = infinitive.sliced(cut);
            if (Conjugator::isPrefix(QStringView(infinitive).first(cut), base, doubling) && isVerb(base))
                return Base{base, 0};
        }
    }
    for (const Family& family : families) {
        if (infinitive.size() > family.end.size() && infinitive.endsWith(family.end) && infinitive != family.base &&
            isVerb(family.base.toString()))
            return Base{family.base.toString(), family.base.size() - family.root.size()};
    }
    return std::nullopt;
}

QList<VerbCorrections::Reading> VerbCorrections::familyReadings(const QString& form)
{
    QList<Reading> readings;
    for (const Family& family : families) {
        const QString cut = family.base.chopped(family.root.size()).toString();
        for (qsizetype at = 1; at < form.size(); ++at) {
            const QString infinitive = form.first(at) + family.root.toString();
            // The base's forms all start as its root does: duco, dotto; facevo, feci.
            if (infinitive.endsWith(family.end) && infinitive != family.base && form[at] == family.root.front())
                readings.append({cut + form.sliced(at), family.base.toString(), infinitive});
        }
    }
    return readings;
}

VerbTable::Verb VerbCorrections::compound(const QString& infinitive, const Base& base, const VerbTable::Verb& forms)
{
    const qsizetype root = base.verb.size() - base.cut;
    const QString prefix = infinitive.chopped(root);
    const auto made = [&](const QString& baseForm) {
        return baseForm.size() > base.cut ? compoundForm(prefix, baseForm.sliced(base.cut)) : QString();
    };
    VerbTable::Verb verb;
    verb.fields[0] = infinitive;
    for (int field = 1; field < FieldLayout::FieldCount; ++field) {
        verb.fields[size_t(field)] = made(forms.fields[size_t(field)]);
        for (const QString& variant : forms.variants[size_t(field)])
            addVariant(verb, field, made(variant));
    }
    return verb;
}

VerbTable::Verb VerbCorrections::correct(const QString& infinitive, Generated generated, const Lookup& lookup)
{
    if (isListed(infinitive, remadeFromBase)) {
        const auto base = baseOf(infinitive, [&](const QString& verb) { return lookup(verb).has_value(); });
        if (const auto raw = base ? lookup(base->verb) : std::nullopt) {
            // The base's forms as the table has them, its own slips mended (stare's stammo).
            const VerbTable::Verb made = compound(infinitive, *base, correct(base->verb, *raw, lookup));
            for (int field = 1; field < FieldLayout::FieldCount; ++field)
                generated[size_t(field)] = made.fields[size_t(field)].isEmpty()
                                               ? QStringList()
                                               : QStringList{made.fields[size_t(field)]} + made.variants[size_t(field)];
        }
    }

    VerbTable::Verb verb;
    for (int field = 0; field < FieldLayout::FieldCount; ++field) {
        QStringList forms = generated[size_t(field)];
        verb.fields[size_t(field)] = forms.isEmpty() ? QString() : forms.takeFirst();
        verb.variants[size_t(field)] = forms;
    }
    verb.fields[0] = infinitive;

    // The generator doubles or drops the stressed i of these (inviiamo, scerò); the rules spell them.
    if (Conjugator::hasStressedI(infinitive)) {
        if (const auto rules = Conjugator::regularForms(infinitive)) {
            for (int field = 0; field < FieldLayout::FieldCount; ++field) {
                verb.fields[size_t(field)] = (*rules)[size_t(field)];
                verb.variants[size_t(field)].clear();
            }
        }
    }
    mendSpelling(infinitive, verb);
    const bool isc = isListed(infinitive, iscVerbs);
    const bool iscAlso = isListed(infinitive, iscAlsoVerbs);
    if (isListed(infinitive, rulesVerbs)) {
        if (const auto rules = Conjugator::regularForms(infinitive)) {
            for (int field = 1; field < FieldLayout::FieldCount; ++field)
                setForms(verb, field, (*rules)[size_t(field)]);
        }
    } else if (isc || iscAlso || isListed(infinitive, plainIreVerbs)) {
        if (const auto rules = Conjugator::regularForms(infinitive)) {
            for (const Tense tense : iscTenses) {
                for (int slot = 0; slot < FieldLayout::SlotCount; ++slot) {
                    const int field = form(tense, slot);
                    const QString& ruleForm = (*rules)[size_t(field)];
                    if (iscAlso)
                        addVariant(verb, field, ruleForm);
                    else if (!ruleForm.isEmpty())
                        setForms(verb, field, ruleForm);
                }
            }
        }
    }

    if (infinitive.endsWith(pellere))
        takeRules(infinitive, verb, [](int field) { return field != pastParticiple && !isStrongRemotePast(field); });
    if (isListed(infinitive, thirdPersonsOnly)) {
        takeRules(infinitive, verb, [](int) { return true; });
        for (int field = 1; field < FieldLayout::FieldCount; ++field) {
            const bool used = field == presentParticiple || field == FieldLayout::index(Field::Gerund) ||
                              (FieldLayout::isForm(field) && FieldLayout::tenseOf(field) != Tense::RemotePast &&
                               FieldLayout::tenseOf(field) != Tense::Imperative &&
                               (FieldLayout::slotOf(field) == 2 || FieldLayout::slotOf(field) == 5));
            if (!used)
                setForms(verb, field, {});
        }
    }
    if (isListed(infinitive, thirdPersonsGiven))
        takeRules(infinitive, verb, [&](int field) { return verb.fields[size_t(field)].isEmpty(); });
    for (const Written& written : writtenTenses) {
        if (!infinitive.endsWith(written.infinitive))
            continue;
        const QString prefix = infinitive.chopped(written.infinitive.size());
        const QStringList forms = written.forms.toString().split(u' ');
        for (int slot = 0; slot < FieldLayout::SlotCount; ++slot)
            setForms(verb, form(written.tense, slot), forms[slot] == u"-" ? QString() : prefix + forms[slot]);
    }
    for (const Stem& strong : strongRemotePasts) {
        if (!infinitive.endsWith(strong.infinitive))
            continue;
        // Only the persons the verb has: piovere has no io.
        const QString stem = infinitive.chopped(strong.infinitive.size()) + strong.stem.toString();
        const std::pair<int, QString> persons[] = {{0, stem + u'i'}, {2, stem + u'e'}, {5, stem + u"ero"_qs}};
        for (const auto& [slot, text] : persons) {
            if (!verb.fields[size_t(form(Tense::RemotePast, slot))].isEmpty())
                setForms(verb, form(Tense::RemotePast, slot), text);
        }
    }

    // Grave on a final e where Italian writes it acute: annettè, potè (but è, the verb essere).
    // The compounds of sedere in -siedere get their ie doubled: presiiedo for presiedo.
    if (infinitive.endsWith(u"siedere")) {
        for (int field = 1; field < FieldLayout::FieldCount; ++field)
            verb.fields[size_t(field)].replace(QStringLiteral("siied"), QStringLiteral("sied"));
    }
    // A regular -é takes the acute (annetté, poté); a strong remote past none (arse, morse).
    QString& remotePast3 = verb.fields[size_t(form(Tense::RemotePast, 2))];
    if (remotePast3.size() > 1 && remotePast3.endsWith(u'è'))
        remotePast3.back() = remotePast3 == infinitive.chopped(3) + u'è' ? u'é' : u'e';
    for (const Ending& ending : participleEndings) {
        QString& participle = verb.fields[pastParticiple];
        if (infinitive.endsWith(ending.infinitive) && participle.endsWith(ending.wrong))
            participle = participle.chopped(ending.wrong.size()) + ending.right.toString();
    }
    for (const QStringView regular : regularRemotePast) {
        if (infinitive != regular)
            continue;
        if (const auto rules = Conjugator::regularForms(infinitive)) {
            for (int slot = 0; slot < FieldLayout::SlotCount; ++slot)
                setForms(verb, form(Tense::RemotePast, slot), (*rules)[size_t(form(Tense::RemotePast, slot))]);
        }
    }
    // The dire compounds' imperative: predici, interdici, never predi'.
    const int imperativeTu = form(Tense::Imperative, 1);
    if (infinitive.endsWith(u"dire") && infinitive != u"dire" && verb.fields[size_t(imperativeTu)].endsWith(u"di'"))
        setForms(verb, imperativeTu, QString(infinitive.chopped(4) + QStringLiteral("dici")));
    for (const QStringView modal : modalVerbs) {
        if (infinitive == modal) {
            for (int slot = 1; slot < FieldLayout::SlotCount; ++slot)
                setForms(verb, form(Tense::Imperative, slot), {});
        }
    }
    for (const Single& single : singles) {
        if (single.infinitive == infinitive)
            setForms(verb, single.field, single.forms);
    }
    deriveFromOtherTenses(verb);
    addPireDoublets(infinitive, verb);
    addUoDoublets(infinitive, verb);
    addFareImperatives(infinitive, verb);
    for (const Single& variant : standardVariants) {
        if (variant.infinitive == infinitive && !verb.fields[size_t(variant.field)].isEmpty()) {
            for (const QString& text : variant.forms.toString().split(u'|'))
                addVariant(verb, variant.field, text);
        }
    }
    addRemotePastVariants(infinitive, verb);
    // morire's future and conditional also have morr-: morrò, morrei (not intimorire's).
    if (infinitive == u"morire" || infinitive == u"premorire") {
        for (Tense tense : {Tense::IndicativeFuture, Tense::ConditionalPresent}) {
            for (int slot = 0; slot < FieldLayout::SlotCount; ++slot) {
                const int field = form(tense, slot);
                QString variant = verb.fields[size_t(field)];
                addVariant(verb, field, variant.replace(QStringLiteral("morir"), QStringLiteral("morr")));
            }
        }
    }
    if (verb.fields[presentParticiple].isEmpty())
        verb.fields[presentParticiple] = presentParticipleOf(verb);
    for (const Stem& participle : presentParticiplesInIente) {
        if (infinitive.endsWith(participle.infinitive))
            verb.fields[presentParticiple] =
                infinitive.chopped(participle.infinitive.size()) + participle.stem.toString();
    }
    return verb;
}
