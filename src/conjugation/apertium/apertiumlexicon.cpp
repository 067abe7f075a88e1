// SPDX-License-Identifier: GPL-2.0-or-later
#include "apertiumlexicon.h"

#include <QFile>

#include <lttoolbox/alphabet.h>
#include <lttoolbox/file_utils.h>
#include <lttoolbox/fst_processor.h>
#include <lttoolbox/transducer.h>

#include <cstdio>
#include <map>
#include <set>
#include <string_view>

namespace {

const QString dataDirectory = QStringLiteral("/usr/share/apertium/apertium-srd-ita/");

using Field = FieldLayout::Field;
using Tense = FieldLayout::Tense;

// Tried in this order for each field, so that avere's imperative, which only its vblex entry has, is found too.
constexpr std::array<std::u16string_view, 4> verbTags{u"<vbser>", u"<vbhaver>", u"<vbmod>", u"<vblex>"};
// In the order of FieldLayout::Tense, and of its slots io to loro.
constexpr std::array<std::u16string_view, FieldLayout::TenseCount> tenseTags{u"<pri>", u"<pii>", u"<fti>", u"<prs>",
                                                                             u"<pis>", u"<cni>", u"<ifi>", u"<imp>"};
constexpr std::array<std::u16string_view, FieldLayout::SlotCount> slotTags{u"<p1><sg>", u"<p2><sg>", u"<p3><sg>",
                                                                           u"<p1><pl>", u"<p2><pl>", u"<p3><pl>"};
constexpr std::u16string_view pastParticipleTags = u"<pp><m><sg>";
constexpr std::u16string_view gerundTags = u"<ger>";

constexpr int pastParticipleField = FieldLayout::index(Field::PastParticiple);
constexpr int gerundField = FieldLayout::index(Field::Gerund);

// The imperative has no io.
constexpr bool hasForm(int tense, int slot)
{
    return Tense(tense) != Tense::Imperative || slot != 0;
}

// The tags after the verb's own, by card field; empty for fields the lexicon does not give.
std::array<std::u16string, FieldLayout::FieldCount> fieldTags()
{
    std::array<std::u16string, FieldLayout::FieldCount> tags;
    tags[pastParticipleField] = pastParticipleTags;
    tags[gerundField] = gerundTags;
    for (int tense = 0; tense < FieldLayout::TenseCount; ++tense) {
        for (int slot = 0; slot < FieldLayout::SlotCount; ++slot) {
            if (hasForm(tense, slot))
                tags[size_t(FieldLayout::formField(tense, slot))] =
                    std::u16string(tenseTags[size_t(tense)]) + std::u16string(slotTags[size_t(slot)]);
        }
    }
    return tags;
}

// Plain lower-case letters, and the apostrophe of va' and di', are all a lookup may hold: the lexicon's stream
// format gives ^ $ / < > @ and the backslash meanings of their own.
bool isLookupText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!(c.isLetter() && c.isLower()))
            return false;
    }
    return true;
}

std::u16string toUString(const QString& text)
{
    return text.toStdU16String();
}

QString unescaped(std::u16string_view text)
{
    QString out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size())
            ++i;
        out += QChar(text[i]);
    }
    return out;
}

// The alternatives of one looked-up unit "^a/b$"; none for an unknown one ("^@...$", "^#...$" or empty).
QList<QString> alternatives(const std::u16string& unit)
{
    std::u16string_view view = unit;
    if (view.starts_with(u'^'))
        view.remove_prefix(1);
    if (view.ends_with(u'$'))
        view.remove_suffix(1);
    if (view.empty() || view.front() == u'@' || view.front() == u'#' || view.front() == u'*')
        return {};
    QList<QString> result;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= view.size(); ++i) {
        if (i < view.size() && view[i] == u'\\') {
            ++i;
            continue;
        }
        if (i == view.size() || view[i] == u'/') {
            result << unescaped(view.substr(start, i - start));
            start = i + 1;
        }
    }
    return result;
}

// One transducer file, read on its first lookup.
class TransducerFile {
public:
    explicit TransducerFile(QString path) : m_path(std::move(path)) {}

    // Reading builds some 30 MB of small nodes, tens of milliseconds.
    bool isLoaded()
    {
        if (!m_tried) {
            m_tried = true;
            m_loaded = load();
        }
        return m_loaded;
    }

    // The alternatives the transducer gives for one unit, such as "parlare<vblex><pri><p1><sg>".
    QList<QString> lookup(std::u16string_view unit)
    {
        if (!isLoaded())
            return {};
        std::u16string input;
        input.reserve(unit.size() + 2);
        input += u'^';
        input += unit;
        input += u'$';
        return alternatives(m_processor.biltrans(input, true));
    }

private:
    bool load()
    {
        FILE* file = std::fopen(QFile::encodeName(m_path).constData(), "rb");
        if (!file)
            return false;
        bool read = true;
        try {
            m_processor.load(file);
            m_processor.initBiltrans();
        } catch (...) {
            read = false;
        }
        std::fclose(file);
        return read && m_processor.valid();
    }

    const QString m_path;
    FSTProcessor m_processor;
    bool m_tried = false;
    bool m_loaded = false;
};

} // namespace

struct ApertiumLexicon::Private {
    TransducerFile generator;
    std::array<std::u16string, FieldLayout::FieldCount> tags = fieldTags();
    bool generatorChecked = false;
    bool generatorKnowsItalian = false;

    // The forms a generator gives for a unit, those without leftover tags.
    QStringList generateAll(std::u16string_view unit)
    {
        QStringList forms;
        for (const QString& form : generator.lookup(unit)) {
            if (!form.isEmpty() && !form.contains(u'<') && !forms.contains(form))
                forms << form;
        }
        return forms;
    }
    QString generate(std::u16string_view unit)
    {
        const QStringList forms = generateAll(unit);
        return forms.isEmpty() ? QString() : forms.first();
    }
};

QString ApertiumLexicon::defaultGeneratorPath()
{
    return dataDirectory + QStringLiteral("srd-ita.autogen.bin");
}

bool ApertiumLexicon::isInstalled()
{
    return QFile::exists(defaultGeneratorPath());
}

ApertiumLexicon::ApertiumLexicon(const QString& generatorPath) : d(new Private{TransducerFile(generatorPath)}) {}

ApertiumLexicon::~ApertiumLexicon() = default;

bool ApertiumLexicon::isAvailable() const
{
    if (!d->generatorChecked) {
        d->generatorChecked = true;
        // A file that reads but is no Italian generator (cut short, or another language) counts as missing.
        d->generatorKnowsItalian = d->generator.isLoaded() && !d->generate(u"essere<vbser><pri><p3><sg>").isEmpty();
    }
    return d->generatorKnowsItalian;
}

std::optional<CardTexts> ApertiumLexicon::forms(const QString& infinitive) const
{
    const auto all = alternatives(infinitive);
    if (!all)
        return std::nullopt;
    CardTexts fields;
    for (int field = 0; field < FieldLayout::FieldCount; ++field)
        fields[size_t(field)] = (*all)[size_t(field)].value(0);
    return fields;
}

std::optional<std::array<QStringList, FieldLayout::FieldCount>>
ApertiumLexicon::alternatives(const QString& infinitive) const
{
    if (!isLookupText(infinitive) || !isAvailable())
        return std::nullopt;
    const std::u16string lemma = toUString(infinitive);
    // Only the verb's entries that give its present indicative are asked for each field.
    QList<std::u16string> entries;
    for (const std::u16string_view verbTag : verbTags) {
        const std::u16string entry = lemma + std::u16string(verbTag);
        if (!d->generate(entry + u"<pri><p3><sg>").isEmpty())
            entries << entry;
    }
    if (entries.isEmpty())
        return std::nullopt;

    std::array<QStringList, FieldLayout::FieldCount> fields;
    fields[FieldLayout::index(Field::Infinitive)] = QStringList{infinitive};
    for (std::size_t field = 1; field < fields.size(); ++field) {
        if (d->tags[field].empty())
            continue;
        for (const std::u16string& entry : entries) {
            fields[field] = d->generateAll(entry + d->tags[field]);
            if (!fields[field].isEmpty())
                break;
        }
    }
    // As the grammars give them: the third persons of the imperative are the present subjunctive's.
    for (const int slot : {2, 5}) {
        QStringList& forms = fields[size_t(FieldLayout::formField(Tense::Imperative, slot))];
        if (forms.isEmpty())
            forms = fields[size_t(FieldLayout::formField(Tense::SubjunctivePresent, slot))];
    }
    return fields;
}

QStringList ApertiumLexicon::verbLemmas(const QString& generatorPath)
{
    FILE* file = std::fopen(QFile::encodeName(generatorPath).constData(), "rb");
    if (!file)
        return {};
    std::set<UChar32> letters;
    Alphabet alphabet;
    std::map<UString, Transducer> transducers;
    try {
        readTransducerSet(file, letters, alphabet, transducers);
    } catch (...) {
        std::fclose(file);
        return {};
    }
    std::fclose(file);
    std::set<int> verbSymbols;
    for (const std::u16string_view tag : verbTags) {
        if (alphabet.isSymbolDefined(UString(tag)))
            verbSymbols.insert(alphabet(UString(tag)));
    }
    // The lemmas are the paths' input letters up to their first tag; the main section holds the dictionary's
    // entries (the others are patterns of any text).
    std::set<QString> lemmas;
    for (auto& [name, transducer] : transducers) {
        if (!name.starts_with(u"main@"))
            continue;
        auto& transitions = transducer.getTransitions();
        std::set<std::pair<int, std::u16string>> seen;
        std::vector<std::pair<int, std::u16string>> pending{{transducer.getInitial(), std::u16string()}};
        while (!pending.empty()) {
            auto [state, prefix] = std::move(pending.back());
            pending.pop_back();
            if (!seen.insert({state, prefix}).second)
                continue;
            const auto from = transitions.find(state);
            if (from == transitions.end())
                continue;
            for (const auto& [label, target] : from->second) {
                const int input = alphabet.decode(label).first;
                if (input < 0) {
                    if (verbSymbols.count(input) && !prefix.empty())
                        lemmas.insert(QString::fromStdU16String(prefix));
                    continue;
                }
                // An entry's lemma is a word: longer paths are no lemma of a verb.
                if (prefix.size() >= 40 || input > 0xFFFF)
                    continue;
                std::u16string next = prefix;
                if (input > 0)
                    next += char16_t(input);
                pending.emplace_back(target.first, std::move(next));
            }
        }
    }
    return QStringList(lemmas.begin(), lemmas.end());
}
