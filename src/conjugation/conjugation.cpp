// SPDX-License-Identifier: GPL-2.0-or-later
#include "conjugation.h"

#include "conjugator.h"

namespace {

using Field = FieldLayout::Field;
using Tense = FieldLayout::Tense;

constexpr int auxiliaryField = FieldLayout::index(Field::Auxiliary);

// The pronoun of each slot, before a finite form and after an imperative.
constexpr std::array<QStringView, FieldLayout::SlotCount> pronounsBefore{u"mi", u"ti", u"si", u"ci", u"vi", u"si"};

// fa' with ti is fatti: the pronoun's consonant doubles after a cut imperative.
QString attached(const QString& form, QStringView pronoun)
{
    if (form.endsWith(u'\''))
        return form.chopped(1) + pronoun.first(1).toString() + pronoun.toString();
    return form + pronoun.toString();
}

// The bytes a text takes in a field of the file: code page 932 gives an accented letter two bytes, as a kana.
qsizetype storedLength(const QString& text)
{
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes;
}

// The reflexive's form of a field, or the plain form where the pronoun would not fit in a field.
QString reflexive(const QString& form, int field)
{
    if (form.isEmpty())
        return form;
    QString result = form;
    if (field == FieldLayout::index(Field::Gerund)) {
        result = form + QStringLiteral("si");
    } else if (FieldLayout::isForm(field)) {
        const int slot = FieldLayout::slotOf(field);
        if (FieldLayout::tenseOf(field) != Tense::Imperative)
            result = pronounsBefore[size_t(slot)].toString() + u' ' + form;
        else if (slot == 2 || slot == 5)
            result = QStringLiteral("si ") + form; // the subjunctive's: si penta
        else
            result = attached(form, pronounsBefore[size_t(slot)]);
    }
    return storedLength(result) <= FieldLayout::FieldLength ? result : form;
}

// The infinitive without its reflexive pronoun (pentirsi → pentire, porsi → porre), or nothing.
QStringList reflexiveBases(const QString& infinitive)
{
    if (!infinitive.endsWith(u"rsi") || infinitive.size() < 5)
        return {};
    const QString stem = infinitive.chopped(2);
    return {stem + u'e', stem + QStringLiteral("re")};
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

std::optional<Conjugation::Forms> Conjugation::formsFor(const QString& typed) const
{
    const QString infinitive = typed.toLower();
    if (infinitive.isEmpty() || infinitive.contains(u' '))
        return std::nullopt;
    Forms forms;
    if (const auto verb = m_lexicon->forms(infinitive)) {
        forms.fields = verb->fields;
        forms.variants = verb->variants;
        for (int i = 1; i < FieldLayout::FieldCount; ++i)
            forms.fromLexicon[size_t(i)] = !forms.fields[size_t(i)].isEmpty();
        return forms;
    }
    for (const QString& base : reflexiveBases(infinitive)) {
        auto baseForms = formsFor(base);
        if (!baseForms)
            continue;
        baseForms->fields[0] = infinitive;
        // The pronoun joins the cut imperative: statti, not staiti.
        const size_t imperativeTu = size_t(FieldLayout::formField(Tense::Imperative, 1));
        QStringList& tu = baseForms->variants[imperativeTu];
        for (qsizetype i = 0; i < tu.size(); ++i) {
            if (tu[i].endsWith(u'\'') && !baseForms->fields[imperativeTu].endsWith(u'\'')) {
                std::swap(tu[i], baseForms->fields[imperativeTu]);
                break;
            }
        }
        for (int field = 1; field < FieldLayout::FieldCount; ++field) {
            baseForms->fields[size_t(field)] = reflexive(baseForms->fields[size_t(field)], field);
            for (QString& variant : baseForms->variants[size_t(field)])
                variant = reflexive(variant, field);
        }
        return baseForms;
    }
    const auto ruleForms = Conjugator::regularForms(infinitive);
    if (!ruleForms)
        return std::nullopt;
    forms.fields = *ruleForms;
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
    for (const QString& variant : expected.variants[size_t(field)]) {
        if (!text.isEmpty() && text == comparable(variant))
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

CompoundTenses::AuxiliaryForms Conjugation::auxiliaryForms() const
{
    CompoundTenses::AuxiliaryForms forms = CompoundTenses::standardAuxiliaries();
    for (CardTexts& auxiliary : forms) {
        if (const auto verb = m_lexicon->forms(auxiliary[0]))
            auxiliary = verb->fields;
    }
    return forms;
}

std::optional<CompoundTenses::Table> Conjugation::compoundTenses(const CardTexts& card) const
{
    return CompoundTenses::assemble(card, auxiliaryForms());
}

QList<Conjugation::CompoundPlace> Conjugation::recogniseCompound(const QString& form) const
{
    QList<CompoundPlace> places;
    const auto readings = CompoundTenses::readings(form, auxiliaryForms());
    for (const CompoundTenses::Reading& reading : readings) {
        for (const Lexicon::Analysis& analysis : m_lexicon->analyse(reading.participle)) {
            if (analysis.field != FieldLayout::index(Field::PastParticiple))
                continue;
            QString infinitive = analysis.infinitive;
            // pentire → pentirsi, porre → porsi
            if (reading.reflexive)
                infinitive = infinitive.chopped(infinitive.endsWith(u"rre") ? 2 : 1) + QStringLiteral("si");
            const CompoundPlace place{infinitive, reading.tense, reading.slot};
            if (!places.contains(place))
                places << place;
        }
    }
    return places;
}
