// SPDX-License-Identifier: GPL-2.0-or-later
#include "searchfolding.h"

#include "verbrecord.h"

#include <QString>

#include <array>

namespace {

constexpr char16_t Dropped = 0;
constexpr char16_t TableEnd = 0x2000;
constexpr char16_t FullWidthFirst = 0xFF01;
constexpr char16_t FullWidthLast = 0xFF5E;
constexpr char16_t FullWidthOffset = 0xFEE0;

// Below U+2000 lie the alphabets with accents (Latin, Greek, Cyrillic); kana have canonical decompositions too
// (が is か and a voiced mark), but Japanese must match as typed, so nothing from U+2000 on is decomposed.
char16_t foldBelowTable(char16_t c)
{
    if (c < 0x20 || c == 0x7F)
        return u' ';
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    if (QChar::isSpace(c))
        return u' ';
    // A combining accent typed on its own, or left by a decomposition.
    if (c >= 0x0300 && c <= 0x036F)
        return Dropped;
    char32_t base = c;
    while (QChar::decompositionTag(base) == QChar::Canonical)
        base = QChar::decomposition(base).at(0).unicode();
    return char16_t(QChar::toCaseFolded(base));
}

const std::array<char16_t, TableEnd>& foldTable()
{
    static const std::array<char16_t, TableEnd> table = [] {
        std::array<char16_t, TableEnd> t{};
        for (int c = 0; c < TableEnd; ++c)
            t[size_t(c)] = foldBelowTable(char16_t(c));
        return t;
    }();
    return table;
}

char32_t foldChar(char32_t c, const std::array<char16_t, TableEnd>& table)
{
    if (c < TableEnd)
        return table[c];
    if (c >= FullWidthFirst && c <= FullWidthLast)
        return table[c - FullWidthOffset];
    if (c <= 0xFFFF && QChar::isSpace(c))
        return u' ';
    return c;
}

char* appendUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

QByteArray SearchFolding::fold(QStringView text)
{
    QByteArray out;
    foldInto(text, out);
    return out;
}

char32_t SearchFolding::foldCharacter(char32_t c)
{
    return foldChar(c, foldTable());
}

qsizetype SearchFolding::foldInto(QStringView text, QByteArray& out)
{
    const auto& table = foldTable();
    // Fields are padded with spaces: skip them before folding anything.
    const qsizetype end = VerbRecord::withoutPadding(text).size();
    const qsizetype start = out.size();
    // At most three bytes of UTF-8 for each UTF-16 unit.
    out.resize(start + 3 * end);
    char* const first = out.data() + start;
    char* last = first;
    for (qsizetype i = 0; i < end; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < end && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            c = QChar::ReplacementCharacter;
        }
        const char32_t folded = foldChar(c, table);
        // Spaces at the start do not count.
        if (folded == Dropped || (folded == u' ' && last == first))
            continue;
        last = appendUtf8(folded, last);
    }
    last = first + VerbRecord::bytesWithoutPadding(QByteArrayView(first, last - first)).size();
    out.truncate(start + (last - first));
    return last - first;
}
