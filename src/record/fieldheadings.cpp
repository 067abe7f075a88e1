// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldheadings.h"

#include "verbrecord.h"

#include <QCoreApplication>

#include <array>

namespace {

// Turns field, tense, slot and column numbers into the words shown for them. The tables hold
// Japanese source texts that are only marked for translation; the lookup is made at each call, so
// a name follows the translators installed at that moment. fieldName does the index arithmetic for
// both field and fileHeading, which differ in the function they hand it: one translates, the other
// gives the source text as it stands. The ranges are checked by Q_ASSERT alone, which is compiled
// out of release builds, so callers must keep to them.
struct Principal {
    const char* name;
    const char* cardLabel;
    const char* tableHeading;
};

const std::array<Principal, VerbRecord::PrincipalCount> Principals = {{
    {QT_TRANSLATE_NOOP("FieldHeadings", "不定法"), QT_TRANSLATE_NOOP("FieldHeadings", "不定法"),
     QT_TRANSLATE_NOOP("FieldHeadings", "動詞（不定形）")},
    {QT_TRANSLATE_NOOP("FieldHeadings", "過去分詞"), QT_TRANSLATE_NOOP("FieldHeadings", "過去分詞"),
     QT_TRANSLATE_NOOP("FieldHeadings", "過去分詞")},
    {QT_TRANSLATE_NOOP("FieldHeadings", "現在分詞"), QT_TRANSLATE_NOOP("FieldHeadings", "現在分詞"),
     QT_TRANSLATE_NOOP("FieldHeadings", "現在分詞")},
    {QT_TRANSLATE_NOOP("FieldHeadings", "助動詞"), QT_TRANSLATE_NOOP("FieldHeadings", "助動詞"),
     QT_TRANSLATE_NOOP("FieldHeadings", "助動詞")},
    {QT_TRANSLATE_NOOP("FieldHeadings", "ジェルンディオ"),
     //: the gerund's label on the card, spread over the label's width by the spaces
     QT_TRANSLATE_NOOP("FieldHeadings", "ジェルン    デイオ"), QT_TRANSLATE_NOOP("FieldHeadings", "ジェルンディオ")},
}};

//: the table's column heading over the record numbers
const char* const NumberHeading = QT_TRANSLATE_NOOP("FieldHeadings", "番号");

// Looked up by form / SlotCount, so the order must stay that of the forms in the record. The texts
// also name CSV columns, through fileHeading.
const std::array<const char*, VerbRecord::TenseCount> Tenses = {
    QT_TRANSLATE_NOOP("FieldHeadings", "直説法（現在）"),   QT_TRANSLATE_NOOP("FieldHeadings", "直説法（半過去）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "直説法（未来）"),   QT_TRANSLATE_NOOP("FieldHeadings", "接続法（現在）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "接続法（半過去）"), QT_TRANSLATE_NOOP("FieldHeadings", "条件法（現在）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "直説法（遠過去）"), QT_TRANSLATE_NOOP("FieldHeadings", "命令法"),
};

const std::array<const char*, 9> CompoundTenses = {
    QT_TRANSLATE_NOOP("FieldHeadings", "直説法（近過去）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "直説法（大過去）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "直説法（前過去）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "直説法（前未来）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "接続法（過去）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "接続法（大過去）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "条件法（過去）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "不定法（過去）"),
    QT_TRANSLATE_NOOP("FieldHeadings", "ジェルンディオ（過去）"),
};

// The context must equal the one in the tables' QT_TRANSLATE_NOOP marks; otherwise no translation
// is found and the source text comes back.
QString translated(const char* text)
{
    return QCoreApplication::translate("FieldHeadings", text);
}

// A field's name from the two texts given: the principal part's own, or the tense's with the slot.
QString fieldName(int index, QString (*text)(const char*))
{
    Q_ASSERT(index >= 0 && index < VerbRecord::FieldCount);
    if (index < VerbRecord::PrincipalCount)
        return text(Principals[size_t(index)].name);
    // The forms lie tense by tense, six slots to each: form 7 gives tense 7 / 6 = 1 and slot 7 % 6
    // + 1 = 2, so "直説法（半過去） 2".
    const int form = index - VerbRecord::index(VerbRecord::Field::FirstForm);
    return QStringLiteral("%1 %2")
        .arg(text(Tenses[size_t(form / VerbRecord::SlotCount)]))
        .arg(form % VerbRecord::SlotCount + 1);
}

} // namespace

QString FieldHeadings::field(int index)
{
    return fieldName(index, translated);
}

QString FieldHeadings::tense(int tense)
{
    Q_ASSERT(tense >= 0 && tense < VerbRecord::TenseCount);
    return translated(Tenses[size_t(tense)]);
}

QString FieldHeadings::compoundTense(int tense)
{
    Q_ASSERT(tense >= 0 && tense < int(CompoundTenses.size()));
    return translated(CompoundTenses[size_t(tense)]);
}

QString FieldHeadings::person(int slot)
{
    static const std::array<const char*, VerbRecord::SlotCount> Persons = {"io", "tu", "lui/lei", "noi", "voi", "loro"};
    Q_ASSERT(slot >= 0 && slot < VerbRecord::SlotCount);
    return QString::fromLatin1(Persons[size_t(slot)]);
}

QString FieldHeadings::description(int index)
{
    if (index < VerbRecord::PrincipalCount)
        return field(index);
    // Split as in fieldName, but the slot stays counted from 0, as person expects: form 7 reads
    // "直説法（半過去） tu".
    const int form = index - VerbRecord::index(VerbRecord::Field::FirstForm);
    return QStringLiteral("%1 %2").arg(tense(form / VerbRecord::SlotCount), person(form % VerbRecord::SlotCount));
}

QString FieldHeadings::cardLabel(int principal)
{
    Q_ASSERT(principal >= 0 && principal < VerbRecord::PrincipalCount);
    return translated(Principals[size_t(principal)].cardLabel);
}

QString FieldHeadings::tableHeading(int column)
{
    // Column 0 holds the record numbers, so principal part p stands in column p + 1 and
    // PrincipalCount itself is a valid column.
    Q_ASSERT(column >= 0 && column <= VerbRecord::PrincipalCount);
    return translated(column == 0 ? NumberHeading : Principals[size_t(column - 1)].tableHeading);
}

QString FieldHeadings::fileHeading(int index)
{
    // No translation lookup here: rewording a name in Principals or a text in Tenses renames the
    // CSV column too.
    return fieldName(index, [](const char* text) { return QString::fromUtf8(text); });
}
