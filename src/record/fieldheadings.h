// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// What each of a record's 53 fields is called: the card's field names and captions, the table's column headings,
// the headings of search results, all in the program's language; and the fixed names of the CSV file's columns.
namespace FieldHeadings {
// "不定法" ... "ジェルンディオ", then a tense's heading and the slot 1 to 6: "直説法（現在） 1".
QString field(int index);
// "直説法（現在）" ... "命令法", in the order of VerbRecord::Tense.
QString tense(int tense);
// The compound tenses, derived from the auxiliary and the participle: "直説法（近過去）" … "条件法（過去）" for 0 to
// 6 (SharedLexicon's order), then the two compound non-finite forms, "不定法（過去）" and "ジェルンディオ（過去）".
QString compoundTense(int tense);
// The person of a tense's slot 0 to 5: "io" ... "loro", Italian in every language.
QString person(int slot);
// What a card field holds, for its tooltip: the principal part's name, or the tense and the person.
QString description(int index);
// A principal part's caption on the card: "不定法" ... "ジェルン    デイオ", which wraps at its spaces.
QString cardLabel(int principal);
// The table's column headings: "番号", then the principal parts ("動詞（不定形）" ... "ジェルンディオ").
QString tableHeading(int column);
// The CSV header's name of a field: field(index) in the program's source language, whatever the language shown,
// so that a file written in one language reads in the other.
QString fileHeading(int index);
} // namespace FieldHeadings
