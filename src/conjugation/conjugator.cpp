// SPDX-License-Identifier: GPL-2.0-or-later
#include "conjugator.h"

#include <algorithm>

namespace {

using Endings = std::array<QStringView, FieldLayout::SlotCount>;
using Tenses = std::array<Endings, FieldLayout::TenseCount>;
using Field = FieldLayout::Field;

// Shared by the -are and -ere tables, as both conjugations form the future alike: amare gives
// am-erò, credere cred-erò. A change here reaches both.
constexpr Endings areFuture{u"erò", u"erai", u"erà", u"eremo", u"erete", u"eranno"};
constexpr Endings areConditional{u"erei", u"eresti", u"erebbe", u"eremmo", u"ereste", u"erebbero"};
constexpr Endings ireImperfect{u"ivo", u"ivi", u"iva", u"ivamo", u"ivate", u"ivano"};
constexpr Endings ireFuture{u"irò", u"irai", u"irà", u"iremo", u"irete", u"iranno"};
constexpr Endings ireSubjunctiveImperfect{u"issi", u"issi", u"isse", u"issimo", u"iste", u"issero"};
constexpr Endings ireConditional{u"irei", u"iresti", u"irebbe", u"iremmo", u"ireste", u"irebbero"};
constexpr Endings ireRemotePast{u"ii", u"isti", u"ì", u"immo", u"iste", u"irono"};

// An empty ending leaves its field empty: the imperative has no first person singular.
constexpr Tenses areEndings{{
    {u"o", u"i", u"a", u"iamo", u"ate", u"ano"},
    {u"avo", u"avi", u"ava", u"avamo", u"avate", u"avano"},
    areFuture,
    {u"i", u"i", u"i", u"iamo", u"iate", u"ino"},
    {u"assi", u"assi", u"asse", u"assimo", u"aste", u"assero"},
    areConditional,
    {u"ai", u"asti", u"ò", u"ammo", u"aste", u"arono"},
    {u"", u"a", u"i", u"iamo", u"ate", u"ino"},
}};

// Rows follow the tense numbers and columns the slot numbers that regularForms() also passes to
// FieldLayout::formField(), so moving a row would put its forms into another tense's fields. The
// remote past has the -ei forms (credei), not the parallel -etti ones (credetti).
constexpr Tenses ereEndings{{
    {u"o", u"i", u"e", u"iamo", u"ete", u"ono"},
    {u"evo", u"evi", u"eva", u"evamo", u"evate", u"evano"},
    areFuture,
    {u"a", u"a", u"a", u"iamo", u"iate", u"ano"},
    {u"essi", u"essi", u"esse", u"essimo", u"este", u"essero"},
    areConditional,
    {u"ei", u"esti", u"é", u"emmo", u"este", u"erono"},
    {u"", u"i", u"a", u"iamo", u"ete", u"ano"},
}};

constexpr Tenses ireEndings{{
    {u"o", u"i", u"e", u"iamo", u"ite", u"ono"},
    ireImperfect,
    ireFuture,
    {u"a", u"a", u"a", u"iamo", u"iate", u"ano"},
    ireSubjunctiveImperfect,
    ireConditional,
    ireRemotePast,
    {u"", u"i", u"a", u"iamo", u"ite", u"ano"},
}};

// Differs from ireEndings only in the present, the present subjunctive and the imperative, and
// there not in the first and second person plural: finisco, but finiamo and finite. The other rows
// are the same constants.
constexpr Tenses iscEndings{{
    {u"isco", u"isci", u"isce", u"iamo", u"ite", u"iscono"},
    ireImperfect,
    ireFuture,
    {u"isca", u"isca", u"isca", u"iamo", u"iate", u"iscano"},
    ireSubjunctiveImperfect,
    ireConditional,
    ireRemotePast,
    {u"", u"isci", u"isca", u"iamo", u"ite", u"iscano"},
}};

// The rules give these verbs no forms whatever the caller asks; their compounds are refused only
// under Compounds::Refused. cucire looks regular, but the rules would make cucisco of it where
// Italian has cucio.
constexpr std::array<QStringView, 28> irregularVerbs{
    u"cucire",  u"essere", u"avere",    u"andare",    u"fare",     u"dare",   u"stare",
    u"dire",    u"venire", u"uscire",   u"potere",    u"volere",   u"dovere", u"sapere",
    u"bere",    u"tenere", u"rimanere", u"salire",    u"morire",   u"udire",  u"apparire",
    u"piacere", u"sedere", u"cogliere", u"scegliere", u"togliere", u"valere", u"parere",
};

// The prefixes verbs are compounded with (riavere, disfare, fuoruscire), and those that double the base's first
// consonant (attenere, sopraffare, contravvenire).
constexpr std::array<QStringView, 58> prefixes{
    u"ab",   u"ad",   u"ante",   u"anti",   u"as",    u"auto",  u"ben",   u"bene",  u"circon", u"co",
    u"com",  u"con",  u"contra", u"contro", u"de",    u"di",    u"dis",   u"e",     u"es",     u"estro",
    u"fra",  u"fuor", u"fuori",  u"im",     u"in",    u"inter", u"intra", u"intro", u"mal",    u"male",
    u"manu", u"per",  u"post",   u"pre",    u"pro",   u"radio", u"re",    u"retro", u"ri",     u"rin",
    u"s",    u"se",   u"so",     u"sopr",   u"sopra", u"sott",  u"sotto", u"sovr",  u"sovra",  u"stra",
    u"su",   u"sub",  u"tele",   u"tra",    u"trans", u"tras",  u"video", u"rice",
};
// Listed without the doubled consonant, which isPrefix() cuts off before it looks here: attenere
// leaves "at", then "a".
constexpr std::array<QStringView, 10> doublingPrefixes{u"a",  u"o",     u"ra",    u"fra",    u"so",
                                                       u"su", u"sopra", u"sovra", u"contra", u"intra"};
// Regular verbs that end like a compound of an irregular one (costare, tradire): the rules conjugate them.
constexpr std::array<QStringView, 12> regularLookAlikes{
    u"costare", u"constare", u"contrastare", u"prestare", u"restare", u"sostare",
    u"destare", u"distare",  u"instare",     u"sedare",   u"tradire", u"condire",
};

// Matched as endings too, so that compounds such as ripartire follow partire.
constexpr std::array<QStringView, 19> plainIreVerbs{
    u"dormire",   u"partire",    u"sentire",   u"aprire",    u"coprire",   u"offrire", u"soffrire",
    u"seguire",   u"servire",    u"vestire",   u"fuggire",   u"bollire",   u"mentire", u"pentire",
    u"avvertire", u"convertire", u"divertire", u"investire", u"assorbire",
};

// Ending like one of those, but with -isc- (impartisco, compartisco).
constexpr std::array<QStringView, 3> iscDespiteTheirEnd{u"impartire", u"compartire", u"spartire"};

// Matched exactly: as an ending, sciare would also catch lasciare.
constexpr std::array<QStringView, 8> stressedIareVerbs{
    u"inviare", u"avviare", u"rinviare", u"sciare", u"spiare", u"deviare", u"obliare", u"odiare",
};

// How an -are stem is respelt where an ending starts with e or i, so that the written form keeps
// its sound or does not double an i. Verbs in -ere and -ire are Plain.
enum class Spelling {
    Plain,
    HardConsonant, // -care, -gare
    SoftConsonant, // -ciare, -giare, -sciare
    UnstressedI,   // other -iare
    StressedI,     // inviare, sciare, ...
};

// Compares whole words, so a caller that wants to match endings has to use endsWith() itself, as
// regularForms() does for plainIreVerbs.
bool isListed(QStringView verb, const auto& list)
{
    return std::find(list.begin(), list.end(), verb) != list.end();
}

// The order of the tests matters, as a stem can meet several of them; the first that fits decides.
Spelling spellingOf(const QString& infinitive, const QString& stem)
{
    if (!infinitive.endsWith(u"are"))
        return Spelling::Plain;
    // Before the test for ci and gi: the stem of sciare ends in "ci" too, and as a SoftConsonant
    // it would lose its i in scierò.
    if (isListed(infinitive, stressedIareVerbs))
        return Spelling::StressedI;
    // Before the general test for i, which these stems would also pass: mangiare drops its i
    // before e (mangerò), studiare keeps it (studierò).
    if (stem.endsWith(u"ci") || stem.endsWith(u"gi"))
        return Spelling::SoftConsonant;
    if (stem.endsWith(u'i'))
        return Spelling::UnstressedI;
    if (stem.endsWith(u'c') || stem.endsWith(u'g'))
        return Spelling::HardConsonant;
    return Spelling::Plain;
}

// Joins stem and ending, changing only the end of the stem; the ending is added as it stands. The
// stem must fit the spelling: the cases that chop a letter rely on the stem ending in i, as
// spellingOf() ensures.
QString attach(const QString& stem, QStringView ending, Spelling spelling)
{
    // Accented vowels do not count, and need not: the endings é and ì belong to -ere and -ire
    // verbs, whose spelling is Plain.
    const bool frontVowel = ending.startsWith(u'e') || ending.startsWith(u'i');
    QString form = stem;
    switch (spelling) {
    case Spelling::Plain:
        break;
    case Spelling::HardConsonant:
        // cerc + i gives cerchi and cerc + erò gives cercherò, while cerc + o stays cerco.
        if (frontVowel)
            form += u'h';
        break;
    case Spelling::SoftConsonant:
        // mangi + erò gives mangerò and mangi + iamo gives mangiamo; before a and o the i stays,
        // as in mangio.
        if (frontVowel)
            form.chop(1);
        break;
    case Spelling::UnstressedI:
        // studi + i gives studi, not studii; before e the i stays, as in studierò.
        if (ending.startsWith(u'i'))
            form.chop(1);
        break;
    case Spelling::StressedI:
        // invii and inviino keep both, but inviamo and inviate have one i.
        if (ending.startsWith(u"ia"))
            form.chop(1);
        break;
    }
    form += ending;
    return form;
}

// Passes Plain throughout, as no stem needs respelling here: mangi + ato is mangiato, and the i of
// conosc + iuto is already part of the ending.
QString pastParticiple(const QString& infinitive, const QString& stem)
{
    if (infinitive.endsWith(u"are"))
        return attach(stem, u"ato", Spelling::Plain);
    if (infinitive.endsWith(u"ere"))
        return attach(stem, stem.endsWith(u"sc") ? u"iuto" : u"uto", Spelling::Plain);
    // Cuts into the stem, as the participle changes it: offrire less six letters is "o", which
    // with fferto gives offerto. The next case does the same with five, aprire giving aperto.
    if (infinitive.endsWith(u"ffrire"))
        return attach(infinitive.chopped(6), u"fferto", Spelling::Plain);
    if (infinitive.endsWith(u"prire"))
        return attach(infinitive.chopped(5), u"perto", Spelling::Plain);
    return attach(stem, u"ito", Spelling::Plain);
}

} // namespace

bool Conjugator::isRegularLookAlike(const QString& infinitive)
{
    return isListed(infinitive, regularLookAlikes);
}

// Tests one way of joining at a time, so a caller that accepts both has to ask twice. Of the base
// only the first letter is looked at, and only for Doubled; whether it is a verb is not checked.
bool Conjugator::isPrefix(QStringView prefix, QStringView base, Doubling doubling)
{
    if (prefix.isEmpty() || base.isEmpty())
        return false;
    // A prefix ending in a vowel that doubles the base's consonant: at-tenere, sopraf-fare.
    const QChar first = base.front();
    // For sopraffare the prefix comes in as "sopraf": its f equals the first letter of fare, and
    // "sopra" is in the list. The size test keeps a lone consonant from being cut to nothing.
    if (doubling == Doubling::Doubled)
        return prefix.size() > 1 && prefix.back() == first && !QStringView(u"aeiou").contains(first) &&
               isListed(prefix.chopped(1), doublingPrefixes);
    if (isListed(prefix, prefixes))
        return true;
    // Two of them: ri-con-durre, ri-dis-fare.
    for (qsizetype cut = 1; cut < prefix.size(); ++cut) {
        if (isListed(prefix.first(cut), prefixes) && isListed(prefix.sliced(cut), prefixes))
            return true;
    }
    return false;
}

bool Conjugator::hasStressedI(const QString& infinitive)
{
    return isListed(infinitive, stressedIareVerbs);
}

// Works backwards from the tables: each ending that fits is cut off and an infinitive ending put
// in its place. The result is a list of guesses, without duplicates, many of them no verbs:
// zappettavo yields zappettare through -avo, but also zappettavare through -o. A caller has to
// conjugate a candidate to see whether it really has the form.
QStringList Conjugator::infinitivesEndingIn(const QString& form)
{
    struct Class {
        const Tenses& endings;
        QStringView infinitive;
        // Each class has to fill four places, so a second ato or ito only pads the row; add()
        // drops the repeated candidates.
        std::array<QStringView, 4> nonFinite; // the past and present participles, the gerund, another participle
    };
    const Class classes[] = {
        {areEndings, u"are", {u"ato", u"ante", u"ando", u"ato"}},
        {ereEndings, u"ere", {u"uto", u"ente", u"endo", u"iuto"}},
        {ireEndings, u"ire", {u"ito", u"ente", u"endo", u"erto"}},
        {iscEndings, u"ire", {u"ito", u"ente", u"endo", u"ito"}},
    };
    QStringList infinitives;
    const auto add = [&](QStringView stem, QStringView ending, QStringView infinitiveEnding) {
        // The spelling the rules change: cerch-i from cerc-are, mang-erò from mangi-are, offerto from offrire.
        QStringList stems{stem.toString(), stem.toString() + u'i'};
        if (stem.endsWith(u"ch") || stem.endsWith(u"gh"))
            stems << stem.chopped(1).toString();
        // Replaces the other stems, since the participle lost the r: offerto leaves "off", and
        // only "offr" leads back to offrire.
        if (ending == u"erto")
            stems = QStringList{stem.toString() + u"r"_qs};
        for (const QString& s : std::as_const(stems)) {
            const QString candidate = s + infinitiveEnding.toString();
            if (!infinitives.contains(candidate))
                infinitives << candidate;
        }
    };
    for (const Class& c : classes) {
        for (const Endings& tense : c.endings) {
            for (const QStringView ending : tense) {
                // An empty ending would fit every form, so it is skipped. The size test leaves at
                // least one letter for the stem.
                if (!ending.isEmpty() && form.size() > ending.size() && form.endsWith(ending))
                    add(QStringView(form).chopped(ending.size()), ending, c.infinitive);
            }
        }
        for (const QStringView ending : c.nonFinite) {
            if (form.size() > ending.size() && form.endsWith(ending))
                add(QStringView(form).chopped(ending.size()), ending, c.infinitive);
        }
    }
    return infinitives;
}

std::optional<CardTexts> Conjugator::regularForms(const QString& infinitive, Compounds compounds)
{
    // Spaces, hyphens and apostrophes are not lower-case letters either, so a phrase is refused
    // like a capital. An empty text passes here but fails the test of the ending.
    const bool lowerCase = std::all_of(infinitive.cbegin(), infinitive.cend(), [](QChar c) { return c.isLower(); });
    const bool knownEnding = infinitive.endsWith(u"are") || infinitive.endsWith(u"ere") || infinitive.endsWith(u"ire");
    if (!lowerCase || !knownEnding || infinitive.size() == 3 || isListed(infinitive, irregularVerbs))
        return std::nullopt;
    // Their compounds are as irregular (riavere, scucire, attenere): the rules would invent their forms.
    if (compounds == Compounds::Refused && !isListed(infinitive, regularLookAlikes)) {
        for (const QStringView irregular : irregularVerbs) {
            const QStringView prefix = QStringView(infinitive).chopped(irregular.size());
            // A matching end alone is not enough, the part before it must be a prefix: riavere is
            // ri + avere, but the "gui" of guidare is none, so it does not count as a compound of
            // dare.
            if (infinitive.endsWith(irregular) &&
                (isPrefix(prefix, irregular, Doubling::Plain) || isPrefix(prefix, irregular, Doubling::Doubled)))
                return std::nullopt;
        }
    }

    const QString stem = infinitive.chopped(3);
    const QChar vowel = infinitive.at(infinitive.size() - 3);
    // The exceptions are tested first because impartire ends in partire and would otherwise become
    // imparto instead of impartisco.
    const bool plainIre = !isListed(infinitive, iscDespiteTheirEnd) &&
                          std::any_of(plainIreVerbs.begin(), plainIreVerbs.end(),
                                      [&](QStringView verb) { return infinitive.endsWith(verb); });
    // The ending was checked above, so the vowel is a, e or i, and what is neither a nor e is an
    // -ire verb. Those not known as plain take -isc-: finire gives finisco, dormire dormo.
    const Tenses& endings = vowel == u'a'   ? areEndings
                            : vowel == u'e' ? ereEndings
                            : plainIre      ? ireEndings
                                            : iscEndings;
    const Spelling spelling = spellingOf(infinitive, stem);

    CardTexts fields;
    fields[FieldLayout::index(Field::Infinitive)] = infinitive;
    fields[FieldLayout::index(Field::PastParticiple)] = pastParticiple(infinitive, stem);
    fields[FieldLayout::index(Field::PresentParticiple)] = attach(stem, vowel == u'a' ? u"ante" : u"ente", spelling);
    fields[FieldLayout::index(Field::Gerund)] = attach(stem, vowel == u'a' ? u"ando" : u"endo", spelling);
    for (int tense = 0; tense < FieldLayout::TenseCount; ++tense) {
        for (int slot = 0; slot < FieldLayout::SlotCount; ++slot) {
            const QStringView ending = endings[size_t(tense)][size_t(slot)];
            if (!ending.isEmpty())
                fields[size_t(FieldLayout::formField(tense, slot))] = attach(stem, ending, spelling);
        }
    }
    return fields;
}
