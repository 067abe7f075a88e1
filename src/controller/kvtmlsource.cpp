// SPDX-License-Identifier: GPL-2.0-or-later
#include "kvtmlsource.h"

#include "itemcatalogue.h"
#include "kvtmlexport.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

namespace {

// Holds an entry until the whole file is read. The word types that mark verbs follow the entries
// in an exported file, so read() can choose among the entries, by id, only at the end.
struct Entry {
    QString id;
    VerbRecord record;
    // Set once the Italian translation has a text element; an entry without one gives no record.
    bool hasText = false;
};

// A conjugation's persons into the tense's six slots.
void readConjugation(QXmlStreamReader& xml, VerbRecord& record)
{
    // The forms are collected by slot and stored at the end, because their fields depend on the
    // tense and its element may come after the persons.
    int tense = -1;
    QHash<int, QString> forms;
    int number = -1;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"tense") {
            // A name that is not in the list gives -1, and the whole conjugation is then dropped.
            tense = int(KvtmlExport::tenseNames().indexOf(xml.readElementText().trimmed()));
        } else if (xml.name() == u"singular" || xml.name() == u"plural") {
            number = xml.name() == u"singular" ? 0 : 1;
            while (xml.readNextStartElement()) {
                const QStringView name = xml.name();
                int person = int(KvtmlExport::personElements().indexOf(name.toString()));
                // Parley keeps the third person as male and female where the language tells them apart.
                if (person < 0 && (name == u"thirdpersonmale" || name == u"thirdpersonfemale"))
                    person = 2;
                QString text;
                // Runs for an unknown person too, so that the reader reaches that element's end
                // tag and the loop around it can go on with the next one.
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"text")
                        text = xml.readElementText();
                    else
                        xml.skipCurrentElement();
                }
                // Plural and "secondperson" give 1 * 3 + 1 = slot 4. The first form for a slot is
                // kept, so of a male and a female third person the one that comes first in the
                // file counts.
                const int slot = number * 3 + person;
                if (person >= 0 && !forms.contains(slot))
                    forms.insert(slot, text);
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    if (tense < 0)
        return;
    for (auto it = forms.cbegin(); it != forms.cend(); ++it)
        record.storeField(VerbRecord::formField(tense, it.key()), it.value());
}

void readPrincipalParts(const QString& comment, VerbRecord& record)
{
    // "ausiliare: avere" has its colon at 9; the label is at position 2 of the list, so "avere",
    // from character 11 on, goes to field 3. Lines without a known label are passed over.
    for (const QString& line : comment.split(u'\n')) {
        const qsizetype colon = line.indexOf(u": "_qs);
        const int part = colon < 0 ? -1 : int(KvtmlExport::partLabels().indexOf(line.left(colon).trimmed()));
        if (part >= 0)
            record.storeField(part + 1, line.mid(colon + 2));
    }
}

} // namespace

bool KvtmlSource::read(QIODevice& device)
{
    // Cleared first, so that a failed read does not leave the records of an earlier one.
    m_records.clear();
    m_error.clear();
    QXmlStreamReader xml(&device);
    QList<Entry> entries;
    QSet<QString> verbs;
    bool markedVerbs = false;
    // The id assumed for Italian when no identifier has a locale starting with "it". The
    // identifiers must come before the entries to have an effect, since the entries are compared
    // with it as they are read.
    QString italian = u"0"_qs;
    if (!xml.readNextStartElement() || xml.name() != u"kvtml") {
        m_error = xml.hasError()
                      ? tr("XML として読めません（%1 行目）: %2").arg(xml.lineNumber()).arg(xml.errorString())
                      : tr("KVTML のファイルではありません。");
        return false;
    }
    const QString version = xml.attributes().value(u"version"_qs).toString();
    if (version != u"2.0") {
        m_error = tr("KVTML 2.0 のファイルではありません（version %1）。").arg(version);
        return false;
    }
    while (xml.readNextStartElement()) {
        if (xml.name() == u"identifiers") {
            while (xml.readNextStartElement()) {
                const QString id = xml.attributes().value(u"id"_qs).toString();
                while (xml.readNextStartElement()) {
                    // Reading the locale's text moves the reader to its end tag even when the
                    // language is another one. The branch below therefore skips only from a start
                    // tag; skipping from the end tag would swallow the rest of the identifier.
                    if (xml.name() == u"locale" && xml.readElementText().trimmed().startsWith(u"it"_qs))
                        italian = id;
                    else if (xml.tokenType() == QXmlStreamReader::StartElement)
                        xml.skipCurrentElement();
                }
            }
        } else if (xml.name() == u"entries") {
            while (xml.readNextStartElement()) {
                Entry entry{xml.attributes().value(u"id"_qs).toString(), VerbRecord()};
                while (xml.readNextStartElement()) {
                    // Taken before the children are read, since attributes() speaks of the current
                    // element. A translation with another id than the Italian one is read as the
                    // meaning.
                    const bool own = xml.attributes().value(u"id"_qs) == italian;
                    while (xml.readNextStartElement()) {
                        if (own && xml.name() == u"text") {
                            entry.record.storeField(0, xml.readElementText());
                            entry.hasText = true;
                        } else if (own && xml.name() == u"comment") {
                            readPrincipalParts(xml.readElementText(), entry.record);
                        } else if (own && xml.name() == u"conjugation") {
                            readConjugation(xml, entry.record);
                        } else if (!own && xml.name() == u"text") {
                            // An empty meaning is not stored: its field is also a slot of the
                            // conjugation, and a form already read into it would be erased.
                            const QString meaning = xml.readElementText();
                            if (!meaning.isEmpty())
                                entry.record.storeField(ItemCatalogue::meaningField(), meaning);
                        } else {
                            xml.skipCurrentElement();
                        }
                    }
                }
                entries << entry;
            }
        } else if (xml.name() == u"wordtypes") {
            // Containers nest; a verb's container and those inside it hold verbs.
            std::function<void(bool)> container = [&](bool verb) {
                // verb is this call's own copy: a nested container starts with its parent's value,
                // and what it finds does not reach its parent or siblings.
                while (xml.readNextStartElement()) {
                    if (xml.name() == u"specialwordtype") {
                        verb = verb || xml.readElementText().trimmed() == u"verb";
                        // Remembers that the file marks verbs at all, which turns on the filter at
                        // the end.
                        markedVerbs = markedVerbs || verb;
                    } else if (xml.name() == u"entry") {
                        if (verb)
                            verbs << xml.attributes().value(u"id"_qs).toString();
                        xml.skipCurrentElement();
                    } else if (xml.name() == u"container") {
                        container(verb);
                    } else {
                        xml.skipCurrentElement();
                    }
                }
            };
            container(false);
        } else {
            xml.skipCurrentElement();
        }
    }
    // The loops above simply end at malformed XML, so this is where it is noticed, before a record
    // is handed over.
    if (xml.hasError()) {
        m_error = tr("XML として読めません（%1 行目）: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    for (const Entry& entry : entries) {
        if (entry.hasText && (!markedVerbs || verbs.contains(entry.id)))
            m_records << entry.record;
    }
    return true;
}
