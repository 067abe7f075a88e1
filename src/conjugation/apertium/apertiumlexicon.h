// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardtexts.h"
#include "fieldlayout.h"

#include <QStringList>

#include <memory>
#include <optional>

// Apertium's Italian lexicon, read through lttoolbox. Only the table maker (a process of its own) and the tests read
// it: a damaged file can crash lttoolbox, and so must never be read in the program's process.
class ApertiumLexicon {
public:
    static QString defaultGeneratorPath();
    // Whether Apertium's generator is where the program looks for it.
    static bool isInstalled();

    explicit ApertiumLexicon(const QString& generatorPath = defaultGeneratorPath());
    ~ApertiumLexicon();
    ApertiumLexicon(const ApertiumLexicon&) = delete;
    ApertiumLexicon& operator=(const ApertiumLexicon&) = delete;

    // Every verb lemma the generator holds, sorted, read by walking its transducer.
    static QStringList verbLemmas(const QString& generatorPath);

    // Reads the generator if it has not been read; false when its file is missing or knows no Italian.
    bool isAvailable() const;

    // The card's fields the lexicon gives for an infinitive, empty where it has none (the present participle and
    // the auxiliary always; the imperative's io slot), or nothing for a verb it does not know.
    // The imperative's third persons are the lexicon's where it has them, else its present subjunctive.
    std::optional<CardTexts> forms(const QString& infinitive) const;
    // As forms(), with every form the generator gives for each field, its first one first.
    std::optional<std::array<QStringList, FieldLayout::FieldCount>> alternatives(const QString& infinitive) const;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};
