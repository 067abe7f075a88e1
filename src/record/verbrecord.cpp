// SPDX-License-Identifier: GPL-2.0-or-later
#include "verbrecord.h"

#include <cstring>

namespace {

// Fields are filled with spaces, and nothing else: tabs and other spaces are the user's.
template <typename View> View unpadded(View field)
{
    qsizetype end = field.size();
    // Testing end first keeps the index in range: an empty field or one of spaces alone ends as an
    // empty view.
    while (end > 0 && field[end - 1] == u' ')
        --end;
    return field.first(end);
}

} // namespace

VerbRecord::VerbRecord()
{
    // The fields share this one buffer until one is written, by QString's implicit sharing.
    const QString blank(FieldLength, QLatin1Char(' '));
    for (int i = 0; i < FieldCount; ++i)
        field(i) = blank;
}

VerbRecord VerbRecord::filledWith(QChar c)
{
    VerbRecord record;
    const QString filled(FieldLength, c);
    for (int i = 0; i < FieldCount; ++i)
        record.field(i) = filled;
    return record;
}

QString VerbRecord::fixedWidth(const QString& text)
{
    if (text.size() == FieldLength)
        return text;
    if (text.size() < FieldLength)
        return text.leftJustified(FieldLength, QLatin1Char(' '));
    // The length counts UTF-16 units: 19 letters and an emoji make 21, so the cut ends in the
    // emoji's first half, which becomes a space, and the size stays 20.
    QString cut = text.left(FieldLength);
    // A high surrogate without its partner would be half a character.
    if (cut.back().isHighSurrogate())
        cut.back() = QLatin1Char(' ');
    return cut;
}

QString VerbRecord::withoutPadding(const QString& field)
{
    return field.left(unpadded(QStringView(field)).size());
}

QStringView VerbRecord::withoutPadding(QStringView field)
{
    // The view points into the caller's characters and is valid no longer than they are.
    return unpadded(field);
}

QByteArrayView VerbRecord::bytesWithoutPadding(QByteArrayView field)
{
    // Four spaces at a time first: the CSV export trims every field of every record.
    qsizetype end = field.size();
    // Two letters and seven spaces: one step takes 9 to 5, the next test meets a letter, and
    // unpadded() removes the last three.
    while (end >= 4 && std::memcmp(field.data() + end - 4, "    ", 4) == 0)
        end -= 4;
    return unpadded(field.first(end));
}

QString& VerbRecord::field(int index)
{
    // as_const picks the const overload, without which this would call itself; the cast is sound
    // because the object is not const here.
    return const_cast<QString&>(std::as_const(*this).field(index));
}

const QString& VerbRecord::field(int index) const
{
    Q_ASSERT(index >= 0 && index < FieldCount);
    switch (Field(index)) {
    case Field::Infinitive:
        return Infinitive;
    case Field::PastParticiple:
        return PastParticiple;
    case Field::PresentParticiple:
        return PresentParticiple;
    case Field::Auxiliary:
        return Auxiliary;
    case Field::Gerund:
        return Gerund;
    default:
        return Forms[size_t(index - VerbRecord::index(Field::FirstForm))];
    }
}

bool operator==(const VerbRecord& a, const VerbRecord& b)
{
    // Padding counts: a text stored bare differs from the same text filled up to 20, so both sides
    // need fixedWidth()'s form.
    for (int i = 0; i < VerbRecord::FieldCount; ++i) {
        if (a.field(i) != b.field(i))
            return false;
    }
    return true;
}
