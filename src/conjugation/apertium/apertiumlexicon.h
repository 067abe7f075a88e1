// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardtexts.h"
#include "fieldlayout.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

// Apertium's Italian lexicon, read through lttoolbox. Only the table maker (a process of its own) and the tests read
// it: a damaged file can crash lttoolbox, and so must never be read in the program's process.
class ApertiumLexicon {
public:
    struct Analysis {
        QString infinitive;
        int field; // the card field that holds the form
        friend bool operator==(const Analysis&, const Analysis&) = default;
    };

    static QString defaultGeneratorPath();
    static QString defaultAnalyserPath();
    // Whether both of Apertium's files are where the program looks for them.
    static bool isInstalled();

    explicit ApertiumLexicon(const QString& generatorPath = defaultGeneratorPath(),
                             const QString& analyserPath = defaultAnalyserPath());
    ~ApertiumLexicon();
    ApertiumLexicon(const ApertiumLexicon&) = delete;
    ApertiumLexicon& operator=(const ApertiumLexicon&) = delete;

    // Every verb lemma the generator holds, sorted, read by walking its transducer.
    static QStringList verbLemmas(const QString& generatorPath);

    // Starts reading both transducers, each on a thread of its own, when a lookup is likely to come (the user types
    // an infinitive), so that it need not wait for all of the reading; the first lookup waits for the rest.
    void prepare() const;

    // Reads the generator if it has not been read; false when its file is missing or knows no Italian.
    bool isAvailable() const;

    // The card's fields the lexicon gives for an infinitive, empty where it has none (the present participle and
    // the auxiliary always; the imperative's io slot), or nothing for a verb it does not know.
    // The imperative's third persons are the lexicon's where it has them, else its present subjunctive.
    std::optional<CardTexts> forms(const QString& infinitive) const;
    // As forms(), with every form the generator gives for each field, its first one first.
    std::optional<std::array<QStringList, FieldLayout::FieldCount>> alternatives(const QString& infinitive) const;

    // Every verb form the text can be, as infinitive and card field; empty when the lexicon knows none.
    QList<Analysis> analyse(const QString& form) const;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};
