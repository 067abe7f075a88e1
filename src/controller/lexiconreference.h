// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "formjudge.h"

#include <QString>

class SharedLexicon;

// What the lexicon says of a verb's forms, for the judge: only the fields its table holds, not the rules'.
namespace LexiconReference {
FormJudge::Reference of(const SharedLexicon& lexicon, const QString& infinitive);
// Makes the practice's compound tenses from the lexicon's assembly for as long as the lexicon lives.
void supplyCompoundTenses(const SharedLexicon& lexicon);
} // namespace LexiconReference
