// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// A place a text can have in a verb's table: the verb's infinitive and the field, by FieldLayout's index. The
// lexicon answers in it, and the search and the practice take it as it is.
struct VerbPlace {
    QString infinitive;
    int field = 0;
    // The rules made the verb's forms, the lexicon knowing none of it.
    bool byRules = false;
    // Where the form is not a field's own (a compound tense, its field the participle's), what it is called.
    QString heading = QString();
    friend bool operator==(const VerbPlace&, const VerbPlace&) = default;
};
