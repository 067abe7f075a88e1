// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "lexicon.h"

#include <QList>
#include <QString>

#include <array>
#include <bitset>
#include <memory>
#include <optional>

// The forms the program offers for a verb: Apertium's lexicon where it knows the verb, the regular rules where it
// does not (and for the present participle, which the lexicon lacks).
class Conjugation {
public:
    struct Forms {
        std::array<QString, 53> fields; // as Conjugator::regularForms numbers them; empty where none is known
        std::bitset<53> fromLexicon;
    };
    struct Difference {
        int field;
        QString expected;
        friend bool operator==(const Difference&, const Difference&) = default;
    };

    explicit Conjugation(std::unique_ptr<Lexicon> lexicon = std::make_unique<Lexicon>());
    ~Conjugation();

    // Reads the lexicon on the first call.
    bool isLexiconAvailable() const;
    // Starts reading the lexicon in the background (Lexicon::prepare).
    void prepare() const;

    // Nothing for a verb that neither the lexicon nor the rules know.
    std::optional<Forms> formsFor(const QString& infinitive) const;

    // The filled fields 1, 2 and 4 to 52 of a card that hold another form than the expected one. Letter case and
    // surrounding spaces do not count, accents do; a form the lexicon gives for the same verb and field as a
    // variant (va' beside vai) is no difference.
    QList<Difference> differences(const std::array<QString, 53>& card, const Forms& expected) const;

    Lexicon& lexicon() const;

private:
    const std::unique_ptr<Lexicon> m_lexicon;
};
