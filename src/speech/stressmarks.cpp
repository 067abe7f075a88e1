// SPDX-License-Identifier: GPL-2.0-or-later
#include "stressmarks.h"

#include "fieldlayout.h"

#include <QHash>

#include <array>

namespace {

using Tense = FieldLayout::Tense;

QString withoutAccents(const QString& text)
{
    QString plain = text.normalized(QString::NormalizationForm_D);
    plain.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return plain;
}

// Present stems stressed further back than the default penultimate (càpito), and the -iare stems whose i bears the
// stress (invìo): nothing in the spelling shows them. Grave for an open vowel, acute for a closed one.
const QHash<QString, QString>& hiddenStems()
{
    static const QHash<QString, QString> stems = [] {
        static const char* const Accented[] = {
            "àbito",     "accèlero",   "àgito",    "àltero",     "ànimo",      "àpplico",    "àrbitro",  "àuguro",
            "càlcolo",   "càpito",     "càrico",   "cèlebro",    "cìrcolo",    "classìfico", "còlloco",  "comùnico",
            "consìdero", "dèdico",     "delìbero", "desìdero",   "dìssipo",    "dòmino",     "dùbito",   "èduco",
            "elàboro",   "elìmino",    "èmigro",   "enùmero",    "esàgero",    "èsito",      "èvito",    "fàbbrico",
            "fórmulo",   "gènero",     "giùdico",  "giustìfico", "identìfico", "immàgino",   "ìmmigro",  "ìmito",
            "ìndico",    "lìbero",     "lìmito",   "lìtigo",     "mèdito",     "mèrito",     "modìfico", "moltìplico",
            "nàvigo",    "nòmino",     "notìfico", "nùmero",     "òccupo",     "òpero",      "òrdino",   "òstacolo",
            "partécipo", "pènetro",    "prèdico",  "pròvoco",    "pùbblico",   "qualìfico",  "recùpero", "rèplico",
            "scàrico",   "semplìfico", "sèparo",   "signìfico",  "specìfico",  "stìmolo",    "telèfono", "tèrmino",
            "tòllero",   "unìfico",    "verìfico", "vìsito",     "invìo",      "avvìo",      "rinvìo",   "devìo",
            "svìo",      "ovvìo",      "espìo",    "fuorvìo",
        };
        QHash<QString, QString> table;
        for (const char* word : Accented) {
            const QString accented = QString::fromUtf8(word);
            table.insert(withoutAccents(accented), accented);
        }
        return table;
    }();
    return stems;
}

bool isVowel(QChar c)
{
    return QStringLiteral("aeiou").contains(c);
}

bool hasAccent(const QString& text)
{
    return withoutAccents(text) != text;
}

// The char indices of the syllables' vowels: an i or u before another vowel is a glide or, after c, g and sc, only
// a sign of the consonant's sound (mangio, guardo), not a vowel of its own.
QList<int> nuclei(const QString& word)
{
    QList<int> result;
    for (int i = 0; i < int(word.size()); ++i) {
        const QChar c = word[i];
        if (!isVowel(c))
            continue;
        const QChar next = i + 1 < int(word.size()) ? word[i + 1] : QChar();
        if ((c == QLatin1Char('i') || c == QLatin1Char('u')) && isVowel(next) && next != c)
            continue;
        result << i;
    }
    return result;
}

QChar accentFor(QChar vowel)
{
    switch (vowel.unicode()) {
    case 'a':
        return QChar(0x00E0);
    case 'e':
        return QChar(0x00E8);
    case 'i':
        return QChar(0x00EC);
    case 'o':
        return QChar(0x00F2);
    case 'u':
        return QChar(0x00F9);
    }
    return vowel;
}

// Which forms of a tense take their stress from its first person, and whose first person that is: the present's
// stem carries to the singular and the third plural of the present, the subjunctive and the imperative.
struct Carrier {
    Tense tense;
    std::array<bool, FieldLayout::SlotCount> carried;
};

Carrier carrierOf(Tense tense)
{
    switch (tense) {
    case Tense::IndicativePresent:
    case Tense::SubjunctivePresent:
        return {Tense::IndicativePresent, {true, true, true, false, false, true}};
    case Tense::Imperative:
        return {Tense::IndicativePresent, {false, true, true, false, false, true}};
    case Tense::IndicativeImperfect:
        return {tense, {true, true, true, false, false, true}};
    case Tense::SubjunctiveImperfect:
        return {tense, {true, true, true, true, true, true}};
    case Tense::RemotePast:
        return {tense, {true, false, true, false, false, true}};
    case Tense::IndicativeFuture:
    case Tense::ConditionalPresent:
        break;
    }
    return {tense, {}};
}

} // namespace

int StressMarks::stressedVowel(const QString& firstPerson, bool present)
{
    if (present) {
        const QString accented = hiddenStems().value(firstPerson);
        for (int i = 0; i < int(accented.size()); ++i) {
            if (hasAccent(accented.mid(i, 1)))
                return i;
        }
    }
    const QList<int> vowels = nuclei(firstPerson);
    // scio, spio: a stem with no vowel but its i, which then bears the stress.
    if (present && vowels.size() == 1 && firstPerson.endsWith(QLatin1String("io")) && firstPerson.size() >= 3)
        return int(firstPerson.size()) - 2;
    if (vowels.isEmpty())
        return -1;
    return vowels.size() == 1 ? vowels[0] : vowels[vowels.size() - 2];
}

QString StressMarks::accented(const QStringList& fields, int index)
{
    const QString form = fields.value(index).trimmed();
    if (!FieldLayout::isForm(index) || form.isEmpty() || form.contains(QLatin1Char(' ')) || hasAccent(form))
        return form;
    const Carrier carrier = carrierOf(FieldLayout::tenseOf(index));
    if (!carrier.carried[size_t(FieldLayout::slotOf(index))])
        return form;
    const QString firstPerson = fields.value(FieldLayout::formField(carrier.tense, 0)).trimmed();
    if (firstPerson.isEmpty() || firstPerson.contains(QLatin1Char(' ')) || hasAccent(firstPerson))
        return form;
    const int vowel = stressedVowel(firstPerson, carrier.tense == Tense::IndicativePresent);
    // Only a form that keeps io's letters up to the stressed vowel keeps its stress there (faccio and fanno do,
    // ho and hanno do not).
    if (vowel < 0 || vowel >= int(form.size()) - 1 || form.left(vowel + 1) != firstPerson.left(vowel + 1))
        return form;
    // The quality of an e or o where the list knows it; open otherwise.
    const QString hidden = carrier.tense == Tense::IndicativePresent ? hiddenStems().value(firstPerson) : QString();
    QString result = form;
    result[vowel] = hidden.isEmpty() ? accentFor(form[vowel]) : hidden[vowel];
    return result;
}
