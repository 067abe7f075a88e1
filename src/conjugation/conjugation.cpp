// SPDX-License-Identifier: GPL-2.0-or-later
#include "conjugation.h"

#include "conjugator.h"

namespace {

using Field = FieldLayout::Field;
using Tense = FieldLayout::Tense;

constexpr int presentParticipleField = FieldLayout::index(Field::PresentParticiple);
constexpr int auxiliaryField = FieldLayout::index(Field::Auxiliary);

struct Correction {
    QStringView infinitive;
    int field;
    QStringView forms; // the form to fill, then any others that are right too, separated by "|"; empty for none
};

constexpr int remotePast(int slot)
{
    return FieldLayout::formField(Tense::RemotePast, slot);
}

constexpr int imperative(int slot)
{
    return FieldLayout::formField(Tense::Imperative, slot);
}

// Where the lexicon disagrees with the grammars: its forms here are stammo, siete, di, dò, dà, credè, and
// imperatives for the modal verbs, which have none (volere's rare one is vogli, vogliate).
constexpr std::array<Correction, 20> corrections{{
    {u"credere", remotePast(2), u"credé|credette"},
    {u"essere", imperative(4), u"siate"},
    {u"dire", imperative(1), u"di'|dì"},
    {u"stare", remotePast(3), u"stemmo"},
    {u"stare", remotePast(4), u"steste"},
    {u"stare", remotePast(5), u"stettero"},
    {u"dare", FieldLayout::formField(Tense::IndicativePresent, 0), u"do|dò"},
    {u"dare", imperative(1), u"da'|dai"},
    {u"potere", imperative(1), u""},
    {u"potere", imperative(2), u""},
    {u"potere", imperative(3), u""},
    {u"potere", imperative(4), u""},
    {u"potere", imperative(5), u""},
    {u"dovere", imperative(1), u""},
    {u"dovere", imperative(2), u""},
    {u"dovere", imperative(3), u""},
    {u"dovere", imperative(4), u""},
    {u"dovere", imperative(5), u""},
    {u"volere", imperative(1), u"vogli"},
    {u"volere", imperative(4), u"vogliate"},
}};

const Correction* correctionFor(QStringView infinitive, int field)
{
    for (const Correction& correction : corrections) {
        if (correction.field == field && correction.infinitive == infinitive)
            return &correction;
    }
    return nullptr;
}

QString comparable(const QString& form)
{
    return form.trimmed().toLower().normalized(QString::NormalizationForm_C);
}

} // namespace

Conjugation::Conjugation(std::unique_ptr<Lexicon> lexicon) : m_lexicon(std::move(lexicon)) {}

Conjugation::~Conjugation() = default;

bool Conjugation::isLexiconAvailable() const
{
    return m_lexicon->isAvailable();
}

void Conjugation::prepare() const
{
    m_lexicon->prepare();
}

QList<Lexicon::Analysis> Conjugation::recognise(const QString& form) const
{
    return m_lexicon->analyse(form);
}

std::optional<Conjugation::Forms> Conjugation::formsFor(const QString& infinitive) const
{
    const auto ruleForms = Conjugator::regularForms(infinitive);
    // The lexicon doubles or drops the stressed i of these (inviiamo, scerò); the rules spell them.
    const auto lexiconForms =
        ruleForms && Conjugator::hasStressedI(infinitive) ? std::nullopt : m_lexicon->forms(infinitive);
    if (!lexiconForms && !ruleForms)
        return std::nullopt;
    Forms forms;
    if (!lexiconForms) {
        forms.fields = *ruleForms;
        return forms;
    }
    // A form the lexicon lacks for a verb it knows stays empty: the rules would guess it wrong (accadere has only
    // its third persons there, and the rules would say accaderò).
    forms.fields = *lexiconForms;
    for (std::size_t i = 1; i < forms.fields.size(); ++i)
        forms.fromLexicon[i] = !forms.fields[i].isEmpty();
    if (ruleForms && forms.fields[presentParticipleField].isEmpty())
        forms.fields[presentParticipleField] = (*ruleForms)[presentParticipleField];
    for (const Correction& correction : corrections) {
        if (correction.infinitive == infinitive) {
            forms.fields[size_t(correction.field)] = correction.forms.split(u'|').first().toString();
            forms.fromLexicon[size_t(correction.field)] = false;
        }
    }
    return forms;
}

std::optional<Conjugation::FormCheck> Conjugation::checkForm(const QString& infinitive, int field,
                                                             const QString& typed) const
{
    const auto forms = formsFor(infinitive);
    if (!forms)
        return std::nullopt;
    return checkForm(*forms, field, typed);
}

Conjugation::FormCheck Conjugation::checkForm(const Forms& expected, int field, const QString& typed) const
{
    const QString& form = expected.fields[size_t(field)];
    const QString text = comparable(typed);
    if (text == comparable(form))
        return {Verdict::Right, form};
    if (text.isEmpty())
        return {Verdict::Wrong, form};
    const QString infinitive = comparable(expected.fields[FieldLayout::index(Field::Infinitive)]);
    // A variant the lexicon knows for this verb and field is right too, unless it is the lexicon's own slip.
    if (const Correction* correction = correctionFor(infinitive, field)) {
        if (correction->forms.split(u'|').contains(text))
            return {Verdict::Variant, form};
    } else if (expected.fromLexicon.any() && m_lexicon->analyse(text).contains(Lexicon::Analysis{infinitive, field})) {
        return {Verdict::Variant, form};
    }
    return {Verdict::Wrong, form};
}

QList<Conjugation::Difference> Conjugation::differences(const CardTexts& card, const Forms& expected) const
{
    QList<Difference> result;
    for (int i = 1; i < FieldLayout::FieldCount; ++i) {
        if (i == auxiliaryField || card[size_t(i)].trimmed().isEmpty() || expected.fields[size_t(i)].isEmpty())
            continue;
        const FormCheck check = checkForm(expected, i, card[size_t(i)]);
        if (check.verdict == Verdict::Wrong)
            result << Difference{i, check.expected};
    }
    return result;
}
