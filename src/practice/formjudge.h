// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "fsrsscheduler.h"
#include "verbrecord.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// Judges one typed form against the card's form of an item, as the card gives it. Spaces at either end,
// runs of spaces, letter case, full-width letters and the apostrophe's shape do not count; accents do, but an
// answer with the right letters and a missing or wrong accent is accepted as a weaker one.
class FormJudge {
public:
    using Fields = std::array<QString, VerbRecord::FieldCount>;

    enum class Verdict {
        Right,
        // The same letters with a missing or wrong accent.
        Accent,
        Wrong,
        // Nothing typed: not known.
        Empty,
    };

    // What the lexicon says of a text in one field of the card's verb: whether it is right there (the lexicon's
    // form or a variant of it), and the lexicon's form.
    struct Check {
        bool accepted = false;
        QString form;
    };
    // The lexicon's word on the card's verb: the check of a text in a field (nothing where the lexicon has no form
    // there), and the verb's fields whose form a text is. Either may be missing.
    struct Reference {
        std::function<std::optional<Check>(int field, const QString& text)> check;
        std::function<QList<int>(const QString& text)> places;
    };

    struct Judgement {
        Verdict verdict = Verdict::Empty;
        // The card's form without its padding.
        QString expected;
        // Set when the card disagrees with the lexicon and the answer was the lexicon's form: the lexicon's form.
        QString lexiconForm;
        // For a wrong or accented answer, the other fields of the verb that hold the typed form, on the card or in
        // the lexicon, in field order.
        QList<int> otherPlaces;

        FsrsScheduler::Grade grade() const;
        friend bool operator==(const Judgement&, const Judgement&) = default;
    };

    static Judgement judge(const Fields& card, int item, const QString& typed, const Reference& reference = {});
};
