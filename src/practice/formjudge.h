// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "fsrsscheduler.h"
#include "verbrecord.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// Judges one typed form against the card's form of an item, as a teacher would. Spaces at either end, runs of
// spaces, letter case, full-width letters and the apostrophe's shape do not count, nor a right subject pronoun
// before the form ("io parlo", "che io parli"); the full form of one the card's field cuts short is right. A missing
// or wrong accent (an apostrophe, backquote or acute sign after the vowel is the keyboard's accent: parlero') and a
// reflexive's missing pronoun are slips, accepted as a weaker answer; another form of the verb is wrong, and its
// place told.
class FormJudge {
public:
    using Fields = std::array<QString, VerbRecord::FieldCount>;

    enum class Verdict {
        Right,
        // The same letters with a missing or wrong accent, or without the reflexive pronoun.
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
        // Set when the card disagrees with the lexicon and the answer was the card's form or the lexicon's: the
        // lexicon's form, and which of the two the answer was.
        QString lexiconForm;
        bool answeredLexicon = false;
        // For a wrong answer, the other fields of the verb that hold the typed form, on the card or in the lexicon,
        // in field order.
        QList<int> otherPlaces;
        // The reflexive pronoun the answer left out ("mi"), or the subject pronoun typed that is not the form's.
        QString missingPronoun;
        QString wrongSubject;

        FsrsScheduler::Grade grade() const;
        friend bool operator==(const Judgement&, const Judgement&) = default;
    };

    static Judgement judge(const Fields& card, int item, const QString& typed, const Reference& reference = {});

private:
    // The form itself, without a subject pronoun.
    static void judgeForm(const Fields& card, int item, const QString& answer, const Reference& reference,
                          Judgement* judgement);
};
