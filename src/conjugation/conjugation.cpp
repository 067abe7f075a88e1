// SPDX-License-Identifier: GPL-2.0-or-later
#include "conjugation.h"

#include "conjugator.h"

namespace {

constexpr int presentParticipleField = 2;
constexpr int auxiliaryField = 3;

struct Correction {
    QStringView infinitive;
    int field;
    QStringView forms; // the form to fill, then any others that are right too, separated by "|"; empty for none
};

// Where the lexicon disagrees with the grammars: its forms here are stammo, siete, di, dò, dà, credè, and
// imperatives for the modal verbs, which have none (volere's rare one is vogli, vogliate).
constexpr std::array<Correction, 20> corrections{{
    {u"credere", 43, u"credé|credette"},
    {u"essere", 51, u"siate"},
    {u"dire", 48, u"di'|dì"},
    {u"stare", 44, u"stemmo"},
    {u"stare", 45, u"steste"},
    {u"stare", 46, u"stettero"},
    {u"dare", 5, u"do|dò"},
    {u"dare", 48, u"da'|dai"},
    {u"potere", 48, u""},
    {u"potere", 49, u""},
    {u"potere", 50, u""},
    {u"potere", 51, u""},
    {u"potere", 52, u""},
    {u"dovere", 48, u""},
    {u"dovere", 49, u""},
    {u"dovere", 50, u""},
    {u"dovere", 51, u""},
    {u"dovere", 52, u""},
    {u"volere", 48, u"vogli"},
    {u"volere", 51, u"vogliate"},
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

Lexicon& Conjugation::lexicon() const
{
    return *m_lexicon;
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

QList<Conjugation::Difference> Conjugation::differences(const std::array<QString, 53>& card,
                                                        const Forms& expected) const
{
    QList<Difference> result;
    const QString infinitive = comparable(expected.fields[0]);
    const bool lexiconKnowsVerb = expected.fromLexicon.any();
    for (int i = 1; i < int(card.size()); ++i) {
        const QString typed = comparable(card[size_t(i)]);
        const QString& form = expected.fields[size_t(i)];
        if (i == auxiliaryField || typed.isEmpty() || form.isEmpty() || typed == comparable(form))
            continue;
        // A variant the lexicon knows for this verb and field is right too, unless it is the lexicon's own slip.
        if (const Correction* correction = correctionFor(infinitive, i)) {
            if (correction->forms.split(u'|').contains(typed))
                continue;
        } else if (lexiconKnowsVerb && m_lexicon->analyse(typed).contains(Lexicon::Analysis{infinitive, i})) {
            continue;
        }
        result << Difference{i, form};
    }
    return result;
}
