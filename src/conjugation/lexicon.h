// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "cardtexts.h"

#include <QList>

#include <memory>
#include <optional>

// Apertium's Italian lexicon, read through lttoolbox in this process. Each transducer is read on its first use.
class Lexicon {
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

    explicit Lexicon(const QString& generatorPath = defaultGeneratorPath(),
                     const QString& analyserPath = defaultAnalyserPath());
    ~Lexicon();
    Lexicon(const Lexicon&) = delete;
    Lexicon& operator=(const Lexicon&) = delete;

    // Starts reading both transducers, each on a thread of its own, when a lookup is likely to come (the user types
    // an infinitive), so that it need not wait for all of the reading; the first lookup waits for the rest.
    void prepare() const;

    // Reads the generator if it has not been read; false when its file is missing or knows no Italian.
    bool isAvailable() const;

    // The card's fields the lexicon gives for an infinitive, empty where it has none (the present participle and
    // the auxiliary always; the imperative's io slot), or nothing for a verb it does not know.
    // The imperative's third persons are the lexicon's where it has them, else its present subjunctive.
    std::optional<CardTexts> forms(const QString& infinitive) const;

    // Every verb form the text can be, as infinitive and card field; empty when the lexicon knows none.
    QList<Analysis> analyse(const QString& form) const;

private:
    struct Private;
    const std::unique_ptr<Private> d;
};
