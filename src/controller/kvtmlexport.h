// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "recordexporter.h"

#include <QString>
#include <QStringList>

// The records as a vocabulary file of KDE's Parley (KVTML 2.0): one entry per verb in a word type marked as verb,
// the infinitive as the Italian text and the meaning as its Japanese translation, each tense a conjugation of
// singular and plural in the first, second and third person, and the principal parts KVTML has no place for in the
// entry's comment, a line each ("ausiliare: avere").
class KvtmlExport : public RecordExporter {
public:
    explicit KvtmlExport(const QString& title) : m_title(title) {}

    bool write(QIODevice& device, const RecordSequence& records, const Progress& progress) override;

    // The tenses' names in the file, Italian whatever the program's language: the fixed words of the format.
    static const QStringList& tenseNames();
    // The comment's labels of the auxiliary, the participles and the gerund (VerbRecord::Field 1 to 4).
    static const QStringList& partLabels();
    // The persons' elements of a number: io/noi, tu/voi, lui/lei/loro.
    static const QStringList& personElements();

private:
    QString m_title;
};
