// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordexporter.h"
#include "verbrecord.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// The records as an Anki package (.apkg): a zip of an Anki collection of schema 11 and an empty media list. One
// note type of Quindara's own, a note per form (the infinitive, the meaning, the tense, the person, the form and the
// principal parts) with one card that asks for the form typed, in one deck, tagged by tense. A note's guid comes from
// its verb and its place, so that a later package imported over an earlier one updates the same notes.
class AnkiPackage : public RecordExporter {
public:
    // A verb's compound forms in SharedLexicon's places (shown texts), from its record; empty where it has none.
    using CompoundTenses = std::function<QStringList(const VerbRecord& record)>;

    // The note type's fields, in order; the first is the one Anki sorts by and checks.
    static const QStringList& fieldNames();
    static constexpr int FieldCount = 9;

    explicit AnkiPackage(const QString& deckName);

    // The simple tenses that go in (VerbRecord::Tense), every one unless told.
    void setTenses(const QList<int>& tenses) { m_tenses = tenses; }
    // The compound tenses too, each verb's from compound.
    void setCompoundTenses(CompoundTenses compound) { m_compound = std::move(compound); }
    // The practice record's verb of each record number: a verb's notes keep their guids whatever becomes of its
    // infinitive or its place in the file.
    void setVerbIdentities(const QMap<int, qint64>& byRecord) { m_verbs = byRecord; }

    // For a part of the file: how many verbs of each infinitive come before it, so that its verbs are named as in
    // the whole file's package.
    void setOccurrencesBefore(const QHash<QString, int>& before) { m_before = before; }

    bool write(QIODevice& device, const RecordSequence& records, const Progress& progress) override;

    // Anki's own form of a guid: 64 bits in base 91, here the first 64 of the SHA-1 of the verb and the place.
    static QString guid(const QString& identity, const QString& place);
    // Anki's checksum of a field: the first 32 bits of the SHA-1 of its text without HTML.
    static qint64 checksum(const QString& plainText);
    // "verb 12" for a verb of the practice record, else "parlare 1" for the infinitive and which of the file's
    // verbs of that infinitive it is.
    static QString identity(qint64 verb, const QString& infinitive, int occurrence);
    // The tag of a simple tense (VerbRecord::Tense) or, from 8 on, of a compound one (SharedLexicon's places / 6).
    static QString tenseTag(int tense);

private:
    struct Writer;
    QString m_deckName;
    QList<int> m_tenses;
    CompoundTenses m_compound;
    QMap<int, qint64> m_verbs;
    QHash<QString, int> m_before;
};
