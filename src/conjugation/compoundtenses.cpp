// SPDX-License-Identifier: GPL-2.0-or-later
#include "compoundtenses.h"

namespace {

using Auxiliary = CompoundTenses::Auxiliary;
using SimpleTense = FieldLayout::Tense;

// Indexed by CompoundTenses::Tense, so the order must follow that enum: its third value,
// PastAnterior, picks RemotePast here.
constexpr std::array<SimpleTense, CompoundTenses::TenseCount> AuxiliaryTenses = {
    SimpleTense::IndicativePresent,  SimpleTense::IndicativeImperfect, SimpleTense::RemotePast,
    SimpleTense::IndicativeFuture,   SimpleTense::SubjunctivePresent,  SimpleTense::SubjunctiveImperfect,
    SimpleTense::ConditionalPresent,
};

// Indexed by slot. Slots 2 and 5 share "si", so the pronoun alone does not tell the third persons
// apart; readings() needs the auxiliary's form as well.
constexpr std::array<QStringView, CompoundTenses::SlotCount> Pronouns{u"mi", u"ti", u"si", u"ci", u"vi", u"si"};

// The six forms of a simple tense, io to loro, into a card's fields.
void setTense(CardTexts& card, SimpleTense tense, QStringView forms)
{
    // The text must hold six words with exactly one space between them: the loop reads words.at(0)
    // to words.at(5) without checking the length.
    const QList<QStringView> words = forms.split(u' ');
    for (int slot = 0; slot < FieldLayout::SlotCount; ++slot)
        card[size_t(FieldLayout::formField(tense, slot))] = words.at(slot).toString();
}

// The seven texts go by the value of FieldLayout::Tense, 0 to 6, where the remote past comes last.
// That is not the order of the compound tenses, which have it third; auxiliaryTense() translates
// between the two. The fields not set here, such as the participles, stay empty.
CardTexts auxiliary(QStringView infinitive, QStringView gerund, const std::array<QStringView, 7>& tenses)
{
    CardTexts card;
    card[size_t(FieldLayout::index(FieldLayout::Field::Infinitive))] = infinitive.toString();
    card[size_t(FieldLayout::index(FieldLayout::Field::Gerund))] = gerund.toString();
    for (int t = 0; t < 7; ++t)
        setTense(card, SimpleTense(t), tenses[size_t(t)]);
    return card;
}

// Trimmed, so that spaces around a card's text reach neither the joined form nor the comparison in
// readings(). An empty result means that the auxiliary has no form in that place.
QString auxiliaryForm(const CompoundTenses::AuxiliaryForms& forms, Auxiliary auxiliary, SimpleTense tense, int slot)
{
    return forms[size_t(auxiliary)][size_t(FieldLayout::formField(tense, slot))].trimmed();
}

// "andato/a", "andati/e", every agreement joined as grammars print it; the participle alone where it does not agree.
QString shownAgreement(const QStringList& agreements)
{
    if (agreements.size() < 2)
        return agreements.value(0);
    QString shown = agreements.first();
    // The last letter is enough because agreed() changes nothing else: andato, andata, andati,
    // andate become "andato/a/i/e".
    for (qsizetype i = 1; i < agreements.size(); ++i)
        shown += u'/' + agreements[i].right(1);
    return shown;
}

// One place made with one auxiliary: words before the participle, and the participle's agreements.
CompoundTenses::Form made(const QString& before, const QStringList& agreements)
{
    // The space is added even when the words before are empty, and such a form would not count as
    // empty. The finite tenses therefore skip a missing auxiliary form before they call this.
    CompoundTenses::Form form;
    form.shown = before + u' ' + shownAgreement(agreements);
    for (const QString& participle : agreements)
        form.accepted << before + u' ' + participle;
    return form;
}

// The forms of each auxiliary in one place, shown side by side and all accepted.
CompoundTenses::Form joined(const QList<CompoundTenses::Form>& forms)
{
    CompoundTenses::Form result;
    for (const CompoundTenses::Form& form : forms) {
        if (form.isEmpty())
            continue;
        // The separator goes in once something is shown, so a skipped form leaves no stray " / ":
        // "ho corso" and "sono corso/a" give "ho corso / sono corso/a". With nothing to join, the
        // result is empty.
        result.shown += (result.shown.isEmpty() ? QString() : QStringLiteral(" / ")) + form.shown;
        result.accepted << form.accepted;
    }
    return result;
}

} // namespace

FieldLayout::Tense CompoundTenses::auxiliaryTense(Tense tense)
{
    return AuxiliaryTenses[size_t(tense)];
}

const CompoundTenses::AuxiliaryForms& CompoundTenses::standardAuxiliaries()
{
    // Built at the first call and kept for the rest of the run, so the reference stays valid. The
    // entries follow Auxiliary: avere at 0, essere at 1.
    static const AuxiliaryForms forms{
        auxiliary(u"avere", u"avendo",
                  {u"ho hai ha abbiamo avete hanno", u"avevo avevi aveva avevamo avevate avevano",
                   u"avrò avrai avrà avremo avrete avranno", u"abbia abbia abbia abbiamo abbiate abbiano",
                   u"avessi avessi avesse avessimo aveste avessero", u"avrei avresti avrebbe avremmo avreste avrebbero",
                   u"ebbi avesti ebbe avemmo aveste ebbero"}),
        auxiliary(u"essere", u"essendo",
                  {u"sono sei è siamo siete sono", u"ero eri era eravamo eravate erano",
                   u"sarò sarai sarà saremo sarete saranno", u"sia sia sia siamo siate siano",
                   u"fossi fossi fosse fossimo foste fossero", u"sarei saresti sarebbe saremmo sareste sarebbero",
                   u"fui fosti fu fummo foste furono"}),
    };
    return forms;
}

QList<CompoundTenses::Auxiliary> CompoundTenses::auxiliariesNamed(const QString& field)
{
    QList<Auxiliary> named;
    // One unknown word voids the whole field. An empty field splits into one empty word and so
    // names none, and "avere/" fails in the same way on its second part.
    for (const QString& word : field.split(u'/')) {
        const QString name = word.trimmed().toLower();
        Auxiliary auxiliary;
        if (name == u"avere")
            auxiliary = Auxiliary::Avere;
        else if (name == u"essere")
            auxiliary = Auxiliary::Essere;
        else
            return {};
        // A name given twice counts once, else each form would be shown twice.
        if (!named.contains(auxiliary))
            named << auxiliary;
    }
    return named;
}

bool CompoundTenses::isReflexive(const QString& infinitive)
{
    const QString verb = infinitive.trimmed().toLower();
    // Five letters is the length of porsi, the shortest infinitive let through.
    return verb.size() >= 5 && verb.endsWith(u"rsi");
}

QStringList CompoundTenses::agreed(const QString& participle, bool plural)
{
    if (!participle.endsWith(u'o'))
        return {participle};
    const QString stem = participle.chopped(1);
    // The masculine comes first: shownAgreement() prints the first form whole and the others as
    // endings.
    return plural ? QStringList{stem + u'i', stem + u'e'} : QStringList{participle, stem + u'a'};
}

std::optional<CompoundTenses::Table> CompoundTenses::assemble(const QString& infinitive, const QString& auxiliaryField,
                                                              const QString& typedParticiple,
                                                              const AuxiliaryForms& auxiliaryForms)
{
    const QString participle = typedParticiple.trimmed();
    const bool reflexive = isReflexive(infinitive);
    // A reflexive infinitive does not look at the field at all, so an empty or different auxiliary
    // there does not stop the table.
    const QList<Auxiliary> auxiliaries = reflexive ? QList{Auxiliary::Essere} : auxiliariesNamed(auxiliaryField);
    if (participle.isEmpty() || auxiliaries.isEmpty())
        return std::nullopt;
    Table table;
    table.auxiliaries = auxiliaries;
    const QStringList everyAgreement = agreed(participle, false) + agreed(participle, true);
    QList<Form> infinitives;
    QList<Form> gerunds;
    for (const Auxiliary auxiliary : auxiliaries) {
        const bool essere = auxiliary == Auxiliary::Essere;
        const CardTexts& forms = auxiliaryForms[size_t(auxiliary)];
        const QString auxiliaryInfinitive = forms[size_t(FieldLayout::index(FieldLayout::Field::Infinitive))].trimmed();
        const QString auxiliaryGerund = forms[size_t(FieldLayout::index(FieldLayout::Field::Gerund))].trimmed();
        // An infinitive or gerund has no subject to fix gender and number, so with essere all four
        // agreements are accepted. With avere the participle stays as it is.
        const QStringList nonFinite = essere ? everyAgreement : QStringList{participle};
        // essersi pentito, essendosi pentito: the infinitive's pronoun joins the auxiliary.
        infinitives << made(reflexive ? auxiliaryInfinitive.chopped(1) + QStringLiteral("si") : auxiliaryInfinitive,
                            nonFinite);
        // The gerund keeps its last vowel before the pronoun (essendo, essendosi), where the
        // infinitive drops it (essere, essersi).
        gerunds << made(reflexive ? auxiliaryGerund + QStringLiteral("si") : auxiliaryGerund, nonFinite);
    }
    table.infinitive = joined(infinitives);
    table.gerund = joined(gerunds);
    for (int t = 0; t < TenseCount; ++t) {
        for (int slot = 0; slot < SlotCount; ++slot) {
            QList<Form> forms;
            for (const Auxiliary auxiliary : auxiliaries) {
                QString before = auxiliaryForm(auxiliaryForms, auxiliary, auxiliaryTense(Tense(t)), slot);
                if (before.isEmpty())
                    continue;
                if (reflexive)
                    before = Pronouns[size_t(slot)].toString() + u' ' + before;
                // For pentirsi, slot 0 of the present perfect takes "sono", becomes "mi sono" and
                // gives "mi sono pentito/a"; slot 3 gives "ci siamo pentiti/e".
                forms << made(before,
                              auxiliary == Auxiliary::Essere ? agreed(participle, slot >= 3) : QStringList{participle});
            }
            // The same index as Table::form() computes: slot 2 of the pluperfect is 1 * 6 + 2 = 8.
            table.finite[size_t(t * SlotCount + slot)] = joined(forms);
        }
    }
    return table;
}

std::optional<CompoundTenses::Table> CompoundTenses::assemble(const CardTexts& card,
                                                              const AuxiliaryForms& auxiliaryForms)
{
    return assemble(card[size_t(FieldLayout::index(FieldLayout::Field::Infinitive))],
                    card[size_t(FieldLayout::index(FieldLayout::Field::Auxiliary))],
                    card[size_t(FieldLayout::index(FieldLayout::Field::PastParticiple))], auxiliaryForms);
}

QList<CompoundTenses::Reading> CompoundTenses::readings(const QString& typed, const AuxiliaryForms& auxiliaryForms)
{
    // simplified() leaves single spaces and no empty words, so an empty auxiliary form cannot
    // match below.
    const QStringList words = typed.simplified().toLower().split(u' ');
    if (words.size() < 2 || words.size() > 3)
        return {};
    const QString& participle = words.last();
    const QString& auxiliaryWord = words[words.size() - 2];
    const QString pronoun = words.size() == 3 ? words.first() : QString();
    QList<Reading> found;
    for (const Auxiliary auxiliary : {Auxiliary::Avere, Auxiliary::Essere}) {
        const bool essere = auxiliary == Auxiliary::Essere;
        // A pronoun makes the text reflexive, which takes essere: "mi ho pentito" has no reading.
        if (!pronoun.isEmpty() && !essere)
            continue;
        for (int t = 0; t < TenseCount; ++t) {
            for (int slot = 0; slot < SlotCount; ++slot) {
                // One word can fit several places, and each gives its own reading: "abbia parlato"
                // fits slots 0, 1 and 2 of the perfect subjunctive.
                if (auxiliaryForm(auxiliaryForms, auxiliary, auxiliaryTense(Tense(t)), slot).toLower() != auxiliaryWord)
                    continue;
                if (!pronoun.isEmpty() && pronoun != Pronouns[size_t(slot)])
                    continue;
                QString base = participle;
                if (essere) {
                    // The agreement must be of the slot's number; the reading is the masculine singular.
                    const bool plural = slot >= 3;
                    const QStringView ending = QStringView(participle).right(1);
                    // This also separates places that share an auxiliary form: "sono" is io and
                    // loro, but "sono andati" passes for slot 5 alone, and "sono andata" for slot
                    // 0.
                    if (!(plural ? ending == u"i" || ending == u"e" : ending == u"o" || ending == u"a"))
                        continue;
                    base = participle.chopped(1) + u'o';
                }
                // Whether the participle belongs to a verb is not checked here;
                // recogniseCompound() looks it up in the lexicon. After avere it is passed on as
                // typed, in lower case.
                found << Reading{auxiliary, t, slot, base, !pronoun.isEmpty()};
            }
        }
    }
    return found;
}
