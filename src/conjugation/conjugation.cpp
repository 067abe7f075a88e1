// SPDX-License-Identifier: GPL-2.0-or-later
#include "conjugation.h"

#include "conjugator.h"
#include "verbcorrections.h"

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
    // Counts UTF-16 units from 0x80 up as two bytes each, so "è" adds 2 and "si è" takes 5.
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : 2;
    return bytes;
}

// What a field of the file keeps of a text: as many characters as fit whole in its 20 bytes.
QString cutToField(const QString& text)
{
    qsizetype bytes = 0;
    qsizetype kept = 0;
    for (const QChar c : text) {
        bytes += c.unicode() < 0x80 ? 1 : 2;
        if (bytes > FieldLayout::FieldLength)
            break;
        ++kept;
    }
    return text.first(kept);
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
        // Slots run from io (0) to loro (5). A finite "pento" in slot 0 becomes "mi pento", while
        // the imperative "pentite" in slot 4 becomes "pentitevi".
        const int slot = FieldLayout::slotOf(field);
        if (FieldLayout::tenseOf(field) != Tense::Imperative)
            result = pronounsBefore[size_t(slot)].toString() + u' ' + form;
        else if (slot == 2 || slot == 5)
            result = QStringLiteral("si ") + form; // the subjunctive's: si penta
        else
            result = attached(form, pronounsBefore[size_t(slot)]);
    }
    // The length is measured on the finished text, pronoun and space included; a form that is too
    // long keeps its plain spelling rather than being cut.
    return storedLength(result) <= FieldLayout::FieldLength ? result : form;
}

// The infinitive without its reflexive pronoun (pentirsi → pentire, porsi → porre), or nothing.
QStringList reflexiveBases(const QString& infinitive)
{
    if (!infinitive.endsWith(u"rsi") || infinitive.size() < 5)
        return {};
    const QString stem = infinitive.chopped(2);
    // Both endings are offered because the stem alone does not tell them apart: "pentir" needs
    // only an e, "por" needs re. formsFor() takes the first that yields forms.
    return {stem + u'e', stem + QStringLiteral("re")};
}

// Whether the table's verb is conjugated as the rules would conjugate it: each of their forms is one the table gives
// (the present participle and the auxiliary aside).
bool isRegular(const QString& infinitive, const VerbTable::Verb& verb)
{
    const auto rules = Conjugator::regularForms(infinitive);
    if (!rules)
        return false;
    for (int field = 1; field < FieldLayout::FieldCount; ++field) {
        const QString& form = verb.fields[size_t(field)];
        if (field == FieldLayout::index(Field::PresentParticiple) || form.isEmpty() ||
            (*rules)[size_t(field)].isEmpty())
            continue;
        if (form != (*rules)[size_t(field)] && !verb.variants[size_t(field)].contains((*rules)[size_t(field)]))
            return false;
    }
    return true;
}

// Makes spellings comparable: outer spaces and case are dropped, and NFC makes an e followed by a
// combining grave equal to the single letter è.
QString comparable(const QString& form)
{
    return form.trimmed().toLower().normalized(QString::NormalizationForm_C);
}

} // namespace

// Takes ownership of the lexicon, which must not be null: the methods below call it unchecked.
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

// The texts a compound's form can have stood for in its base: rià for ha, rifà for fa and fa', riò for ho.
QStringList baseSpellings(const QString& rest)
{
    QStringList spellings{rest};
    QString plain = rest;
    if (plain.endsWith(u'à'))
        plain.back() = u'a';
    else if (plain.endsWith(u'ò'))
        plain.back() = u'o';
    else if (plain == u"è")
        plain = u"e"_qs;
    if (plain != rest)
        spellings << plain << plain + u'\'';
    for (const QString& spelling : QStringList(spellings))
        spellings << u'h' + spelling;
    return spellings;
}

void Conjugation::addPlaces(QList<Place>& places, const QString& infinitive, const QString& text) const
{
    if (m_lexicon->forms(infinitive))
        return; // the table's own answer
    const auto forms = formsFor(infinitive);
    if (!forms)
        return;
    for (int field = 1; field < FieldLayout::FieldCount; ++field) {
        if (field == auxiliaryField || forms->fields[size_t(field)].isEmpty())
            continue;
        // The forms are written as comparable() leaves a text: no need to fold each again.
        const QString& expected = forms->fields[size_t(field)];
        const bool right = expected == text || forms->variants[size_t(field)].contains(text) ||
                           (storedLength(expected) > FieldLayout::FieldLength && cutToField(expected) == text);
        const Place place{infinitive, field, forms->fromLexicon.none()};
        if (right && !places.contains(place))
            places << place;
    }
}

QList<Conjugation::Place> Conjugation::recognise(const QString& form) const
{
    QList<Place> places;
    for (const Lexicon::Analysis& analysis : m_lexicon->analyse(form))
        places << Place{analysis.infinitive, analysis.field};
    // A text the table knows can be a form of a verb it lacks too (abballino: abballinare, abballare).
    const QString text = comparable(form);
    if (text.size() < 2)
        return places;
    if (m_lexicon->isAvailable()) {
        for (qsizetype cut = 1; cut < text.size(); ++cut) {
            const QString prefix = text.first(cut);
            // Most cuts leave no prefix: the table is not asked.
            const QString after = text.sliced(cut);
            if (!Conjugator::isPrefix(prefix, after, Conjugator::Doubling::Plain) &&
                !Conjugator::isPrefix(prefix, after, Conjugator::Doubling::Doubled))
                continue;
            for (const QString& rest : baseSpellings(after)) {
                for (const Lexicon::Analysis& analysis : m_lexicon->analyse(rest)) {
                    if (Conjugator::isPrefix(prefix, analysis.infinitive, Conjugator::Doubling::Plain) ||
                        Conjugator::isPrefix(prefix, analysis.infinitive, Conjugator::Doubling::Doubled))
                        addPlaces(places, prefix + analysis.infinitive, text);
                }
            }
        }
        for (const VerbCorrections::Reading& reading : VerbCorrections::familyReadings(text)) {
            for (const QString& spelling : baseSpellings(reading.baseForm)) {
                for (const Lexicon::Analysis& analysis : m_lexicon->analyse(spelling)) {
                    if (analysis.infinitive == reading.base)
                        addPlaces(places, reading.compound, text);
                }
            }
        }
    }
    // An -are, -ere or -ire verb whose forms end the text, the rules alone first as a sieve; without the table,
    // which tells the verbs the rules would invent, none.
    if (!m_lexicon->isAvailable())
        return places;
    for (const QString& infinitive : Conjugator::infinitivesEndingIn(text)) {
        const auto rules = Conjugator::regularForms(infinitive, Conjugator::Compounds::Judged);
        if (rules &&
            std::any_of(rules->cbegin() + 1, rules->cend(), [&](const QString& ruleForm) { return ruleForm == text; }))
            addPlaces(places, infinitive, text);
    }
    return places;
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
    if (m_lexicon->isAvailable()) {
        const auto isVerb = [this](const QString& verb) { return m_lexicon->table().contains(verb); };
        if (const auto base = VerbCorrections::baseOf(infinitive, isVerb); base && isTrustedBase(base->verb)) {
            const VerbTable::Verb made = VerbCorrections::compound(infinitive, *base, *m_lexicon->forms(base->verb));
            forms.fields = made.fields;
            forms.variants = made.variants;
            for (int i = 1; i < FieldLayout::FieldCount; ++i)
                forms.fromLexicon[size_t(i)] = !forms.fields[size_t(i)].isEmpty();
            return forms;
        }
        if (endsLikeIrregular(infinitive))
            return std::nullopt;
    }
    // With the table, whether a verb is a compound has been judged above.
    const auto ruleForms = Conjugator::regularForms(
        infinitive, m_lexicon->isAvailable() ? Conjugator::Compounds::Judged : Conjugator::Compounds::Refused);
    if (!ruleForms)
        return std::nullopt;
    forms.fields = *ruleForms;
    return forms;
}

bool Conjugation::isTrustedBase(const QString& base) const
{
    if (const auto known = m_trustedBases.constFind(base); known != m_trustedBases.cend())
        return *known;
    const auto baseForms = m_lexicon->forms(base);
    if (!baseForms)
        return false;
    int agree = 0;
    int disagree = 0;
    for (const QString& other : m_lexicon->table().infinitivesEndingIn(base)) {
        const auto isVerb = [&](const QString& verb) { return verb != other && m_lexicon->table().contains(verb); };
        const auto found = VerbCorrections::baseOf(other, isVerb);
        if (!found || found->verb != base)
            continue;
        const auto own = m_lexicon->forms(other);
        const VerbTable::Verb made = VerbCorrections::compound(other, *found, *baseForms);
        int differing = 0;
        for (int field = 1; field < FieldLayout::FieldCount; ++field) {
            const QString& a = own->fields[size_t(field)];
            const QString& b = made.fields[size_t(field)];
            if (field != FieldLayout::index(Field::PresentParticiple) && !a.isEmpty() && !b.isEmpty() && a != b &&
                !own->variants[size_t(field)].contains(b) && !made.variants[size_t(field)].contains(a))
                ++differing;
        }
        ++(differing < 5 ? agree : disagree);
    }
    const bool trusted = agree >= disagree;
    m_trustedBases.insert(base, trusted);
    return trusted;
}

bool Conjugation::endsLikeIrregular(const QString& infinitive) const
{
    const VerbTable& table = m_lexicon->table();
    for (qsizetype cut = 1; infinitive.size() - cut >= 4; ++cut) {
        const QString end = infinitive.sliced(cut);
        if (const auto known = m_irregularEnds.constFind(end); known != m_irregularEnds.cend()) {
            if (*known)
                return true;
            continue;
        }
        const auto verb = m_lexicon->forms(end);
        bool irregular = verb && !isRegular(end, *verb);
        if (irregular) {
            // An end that as many regular verbs share (-fare: tuffare, beffare; -stare: costare) says nothing; the
            // compounds that end so (rifare, contraffare) are no evidence either.
            const auto isVerb = [this](const QString& verb) { return m_lexicon->table().contains(verb); };
            QStringList others = table.infinitivesEndingIn(end);
            others.removeIf([&](const QString& other) { return VerbCorrections::baseOf(other, isVerb).has_value(); });
            // Counted until the majority is known.
            qsizetype regulars = 0;
            qsizetype irregulars = 0;
            for (const QString& other : std::as_const(others)) {
                ++(isRegular(other, *m_lexicon->forms(other)) ? regulars : irregulars);
                if (2 * regulars >= others.size() || 2 * irregulars > others.size())
                    break;
            }
            // With no other verb to go by, a short end (udire: erudire, accudire) is a word's end more often than
            // a verb's.
            irregular = others.isEmpty() ? end.size() >= 6 : irregulars > regulars;
        }
        // Only the table's verbs are kept: any other end is told at once.
        if (verb)
            m_irregularEnds.insert(end, irregular);
        if (irregular)
            return true;
    }
    return false;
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
    // A form longer than a field is right as the file keeps it (autodiagnosticherebb).
    if (!text.isEmpty() && storedLength(form) > FieldLayout::FieldLength && text == comparable(cutToField(form)))
        return {Verdict::Right, form};
    return {Verdict::Wrong, form};
}

QList<Conjugation::Difference> Conjugation::differences(const CardTexts& card, const Forms& expected) const
{
    QList<Difference> result;
    for (int i = 1; i < FieldLayout::FieldCount; ++i) {
        // A field blank on either side gives nothing to compare, and the auxiliary is never
        // compared.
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
