// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// What each of a record's 53 fields is called: the card's field names, the headings of search results and of
// exported columns.
namespace FieldHeadings {
// "不定法" ... "ジェルンディオ", then a tense's heading and the slot 1 to 6: "直説法（現在） 1".
QString field(int index);
// "直説法（現在）" ... "命令法", in the order of VerbRecord::Tense.
QString tense(int tense);
} // namespace FieldHeadings
