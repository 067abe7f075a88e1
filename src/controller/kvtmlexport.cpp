// SPDX-License-Identifier: GPL-2.0-or-later
#include "kvtmlexport.h"

#include "itemcatalogue.h"
#include "recordsequence.h"
#include "systemerror.h"

#include <QXmlStreamWriter>

#include <cerrno>

// Writes the records as one KVTML document in a single forward pass: header and languages, then an
// entry per record as the sequence visits it, then a word type that names the entries again by id.
// The word lists are shared with KvtmlSource, which turns a name back into a field by its
// position, so their order must stay that of the record's fields. Problems met during the visit
// end it early, and the outcome is settled after it.
const QStringList& KvtmlExport::tenseNames()
{
    static const QStringList names = {
        u"Indicativo presente"_qs,        u"Indicativo imperfetto"_qs,
        u"Indicativo futuro semplice"_qs, u"Congiuntivo presente"_qs,
        u"Congiuntivo imperfetto"_qs,     u"Condizionale presente"_qs,
        u"Indicativo passato remoto"_qs,  u"Imperativo"_qs,
    };
    return names;
}

const QStringList& KvtmlExport::partLabels()
{
    // Position k belongs to field k + 1, because field 0, the infinitive, becomes the entry's
    // text.
    static const QStringList labels = {u"participio passato"_qs, u"participio presente"_qs, u"ausiliare"_qs,
                                       u"gerundio"_qs};
    return labels;
}

const QStringList& KvtmlExport::personElements()
{
    static const QStringList persons = {u"firstperson"_qs, u"secondperson"_qs, u"thirdpersonneutralcommon"_qs};
    return persons;
}

bool KvtmlExport::write(QIODevice& device, const RecordSequence& records, const Progress& progress)
{
    // Output goes to the device while the records are being read, so a cancelled or failed export
    // can leave part of a document there.
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDTD(u"<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"_qs);
    xml.writeStartElement(u"kvtml"_qs);
    xml.writeAttribute(u"version"_qs, u"2.0"_qs);
    xml.writeStartElement(u"information"_qs);
    xml.writeTextElement(u"generator"_qs, u"Quindara"_qs);
    xml.writeTextElement(u"title"_qs, m_title);
    xml.writeEndElement();

    // The ids given here, 0 for Italian and 1 for Japanese, are what the translations below refer
    // to.
    xml.writeStartElement(u"identifiers"_qs);
    xml.writeStartElement(u"identifier"_qs);
    xml.writeAttribute(u"id"_qs, u"0"_qs);
    xml.writeTextElement(u"name"_qs, u"Italiano"_qs);
    xml.writeTextElement(u"locale"_qs, u"it"_qs);
    xml.writeStartElement(u"tenses"_qs);
    for (const QString& tense : tenseNames())
        xml.writeTextElement(u"tense"_qs, tense);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(u"identifier"_qs);
    xml.writeAttribute(u"id"_qs, u"1"_qs);
    xml.writeTextElement(u"name"_qs, u"Giapponese"_qs);
    xml.writeTextElement(u"locale"_qs, u"ja"_qs);
    xml.writeEndElement();
    xml.writeEndElement();

    xml.writeStartElement(u"entries"_qs);
    // Serves as the next entry's id as well as the count. The word type at the end relies on the
    // ids running from 0 without gaps.
    int entries = 0;
    bool stopped = false;
    const int total = records.count();
    const bool visited = records.visit([&](int number, const VerbRecord& record) {
        // The padding has to come off first, or a blank field would not count as empty in the
        // tests below.
        const auto text = [&](int field) { return VerbRecord::withoutPadding(record.field(field)); };
        xml.writeStartElement(u"entry"_qs);
        xml.writeAttribute(u"id"_qs, QString::number(entries++));
        xml.writeStartElement(u"translation"_qs);
        xml.writeAttribute(u"id"_qs, u"0"_qs);
        xml.writeTextElement(u"text"_qs, text(VerbRecord::index(VerbRecord::Field::Infinitive)));
        QStringList parts;
        for (int k = 1; k < VerbRecord::PrincipalCount; ++k) {
            if (!text(k).isEmpty())
                parts << partLabels().at(k - 1) + u": "_qs + text(k);
        }
        if (!parts.isEmpty())
            xml.writeTextElement(u"comment"_qs, parts.join(u'\n'));
        // The meaning is kept in one of the conjugation's fields. When there is one, form()
        // reports that slot as empty, so that the meaning goes out as the Japanese translation and
        // not as a verb form too.
        const QString meaning = ItemCatalogue::meaningOf(record);
        for (int tense = 0; tense < VerbRecord::TenseCount; ++tense) {
            const auto form = [&](int slot) {
                const int field = VerbRecord::formField(tense, slot);
                return field == ItemCatalogue::meaningField() && !meaning.isEmpty() ? QString() : text(field);
            };
            bool any = false;
            for (int slot = 0; slot < VerbRecord::SlotCount; ++slot)
                any = any || !form(slot).isEmpty();
            // A tense without forms gets no conjugation element at all.
            if (!any)
                continue;
            xml.writeStartElement(u"conjugation"_qs);
            xml.writeTextElement(u"tense"_qs, tenseNames().at(tense));
            // 0 is singular and 1 plural. Inside this loop the name hides the record's number,
            // which the progress call below uses.
            for (int number = 0; number < 2; ++number) {
                xml.writeStartElement(number == 0 ? u"singular"_qs : u"plural"_qs);
                for (int person = 0; person < 3; ++person) {
                    // Slots 0 to 2 are the singular and 3 to 5 the plural: number 1 with person 2
                    // reads slot 5, the loro form.
                    const QString shown = form(number * 3 + person);
                    if (shown.isEmpty())
                        continue;
                    xml.writeStartElement(personElements().at(person));
                    xml.writeTextElement(u"text"_qs, shown);
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
        if (!meaning.isEmpty()) {
            xml.writeStartElement(u"translation"_qs);
            xml.writeAttribute(u"id"_qs, u"1"_qs);
            xml.writeTextElement(u"text"_qs, meaning);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        // Ends the visit at the first failed write instead of reading the remaining records;
        // stopped stays false, so this is not taken for a cancellation.
        if (xml.hasError())
            return false;
        stopped = progress && !progress(number, total);
        return !stopped;
    });
    // The order of these tests matters: a cancellation or a write error also cuts the visit short,
    // and must not be reported as a failure to read.
    if (stopped)
        return end(Outcome::Cancelled);
    if (xml.hasError())
        return end(Outcome::WriteFailed, SystemError::deviceText(device, errno));
    if (!visited)
        return end(Outcome::ReadFailed, records.errorString());
    xml.writeEndElement();

    // Every entry is a verb.
    xml.writeStartElement(u"wordtypes"_qs);
    xml.writeStartElement(u"container"_qs);
    xml.writeTextElement(u"name"_qs, u"Verbo"_qs);
    xml.writeTextElement(u"specialwordtype"_qs, u"verb"_qs);
    // Repeats the ids 0 to entries - 1; a reader matches them with the entries above to learn
    // which are verbs.
    for (int k = 0; k < entries; ++k) {
        xml.writeEmptyElement(u"entry"_qs);
        xml.writeAttribute(u"id"_qs, QString::number(k));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // Catches a write that failed after the last entry, in the word types or the closing tags.
    if (xml.hasError())
        return end(Outcome::WriteFailed, SystemError::deviceText(device, errno));
    return end(Outcome::Written);
}
