// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldheadings.h"

#include "verbrecord.h"

#include <array>

namespace {

// Indexed directly by field number, so the order here must be that of the record's first fields. A
// name left out would still compile and leave a null pointer at the end.
const std::array<const char*, VerbRecord::PrincipalCount> Principals = {
    "不定法", "過去分詞", "現在分詞", "助動詞", "ジェルンディオ",
};

const std::array<const char*, VerbRecord::TenseCount> Tenses = {
    "直説法（現在）",   "直説法（半過去）", "直説法（未来）",   "接続法（現在）",
    "接続法（半過去）", "条件法（現在）",   "直説法（遠過去）", "命令法",
};

} // namespace

QString FieldHeadings::field(int index)
{
    Q_ASSERT(index >= 0 && index < VerbRecord::FieldCount);
    if (index < VerbRecord::PrincipalCount)
        return QString::fromUtf8(Principals[size_t(index)]);
    // Forms are numbered tense by tense after the principal parts: field 12 is form 7, so tense 1
    // and slot 2, "直説法（半過去） 2".
    const int form = index - VerbRecord::index(VerbRecord::Field::FirstForm);
    return QStringLiteral("%1 %2").arg(tense(form / VerbRecord::SlotCount)).arg(form % VerbRecord::SlotCount + 1);
}

QString FieldHeadings::tense(int tense)
{
    Q_ASSERT(tense >= 0 && tense < VerbRecord::TenseCount);
    return QString::fromUtf8(Tenses[size_t(tense)]);
}
