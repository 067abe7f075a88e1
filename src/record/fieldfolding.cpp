// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldfolding.h"

#include "fieldcodec.h"
#include "searchfolding.h"

#include <QChar>

#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace {

constexpr int FieldBytes = FieldCodec::FieldBytes;
constexpr char16_t Replacement = 0xFFFD;

// One character of a field as decode reads it, folded and shown in UTF-8; four bytes each, so that a copy is one move.
struct Unit {
    std::array<char, 4> folded{};
    std::array<char, 4> shown{};
    // 0 for a character that folds to nothing.
    quint8 foldedSize = 0;
    quint8 shownSize = 0;
    // The bytes of the field it takes.
    quint8 used = 1;
    // Dropped at either end of the shown text.
    bool space = false;
};

int toUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = char(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    // Code page 932 and its folding stay in the Basic Multilingual Plane.
    out[0] = char(0xE0 | (c >> 12));
    out[1] = char(0x80 | ((c >> 6) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    return 3;
}

Unit unitOf(char16_t c, int used)
{
    Unit unit;
    unit.used = quint8(used);
    unit.space = QChar::isSpace(c);
    unit.shownSize = quint8(toUtf8(c, unit.shown.data()));
    if (const char32_t folded = SearchFolding::foldCharacter(c))
        unit.foldedSize = quint8(toUtf8(folded, unit.folded.data()));
    return unit;
}

// Every byte and every pair of bytes read and folded once, as the codec reads them: the rows of pairs only for the
// lead bytes that a field has used.
class UnitTable {
public:
    static UnitTable& instance()
    {
        static UnitTable table;
        return table;
    }

    const Unit& read(const uchar* bytes, int left)
    {
        const uchar lead = bytes[0];
        // A lead byte without the byte after it reads as one replacement, as a byte that starts nothing does.
        if (m_isSingle[lead] || left < 2)
            return m_singles[lead];
        return pairs(lead)[bytes[1]];
    }

private:
    using Row = std::array<Unit, 256>;

    UnitTable()
    {
        for (int b = 0; b < 0x100; ++b) {
            const char byte = char(b);
            int used;
            const char16_t c = FieldCodec::decodeCharacter(&byte, 1, &used);
            m_singles[size_t(b)] = unitOf(c, 1);
            m_isSingle[size_t(b)] = c != Replacement;
        }
    }

    const Row& pairs(uchar lead)
    {
        std::unique_ptr<Row>& row = m_pairs[lead];
        if (!row) {
            row = std::make_unique<Row>();
            for (int trail = 0; trail < 0x100; ++trail) {
                const char bytes[2] = {char(lead), char(trail)};
                int used;
                const char16_t c = FieldCodec::decodeCharacter(bytes, 2, &used);
                (*row)[size_t(trail)] = unitOf(c, used);
            }
        }
        return *row;
    }

    std::array<Unit, 256> m_singles;
    std::array<bool, 256> m_isSingle{};
    std::array<std::unique_ptr<Row>, 256> m_pairs;
};

// Any character, any position: the decoded text walked unit by unit up to end, where the spaces and NUL bytes that fill
// the field start (neither is ever the second byte of a pair).
int foldAny(const uchar* field, int end, char* folded, char* shown, int* shownSize)
{
    UnitTable& table = UnitTable::instance();
    // Room for a whole unit's four bytes past the last one.
    char out[FieldFolding::MaxBytes + 4];
    char all[FieldFolding::MaxBytes + 4];
    int allSize = 0;
    int shownFrom = -1;
    int shownTo = 0;
    int size = 0;
    for (int i = 0; i < end;) {
        const Unit& unit = table.read(field + i, FieldBytes - i);
        i += unit.used;
        // Spaces at the start of the folded text do not count.
        if (size > 0 || unit.folded[0] != ' ') {
            std::memcpy(out + size, unit.folded.data(), 4);
            size += unit.foldedSize;
        }
        std::memcpy(all + allSize, unit.shown.data(), 4);
        allSize += unit.shownSize;
        if (!unit.space) {
            if (shownFrom < 0)
                shownFrom = allSize - unit.shownSize;
            shownTo = allSize;
        }
    }
    while (size > 0 && out[size - 1] == ' ')
        --size;
    std::memcpy(folded, out, size_t(size));
    const int shownLength = shownFrom < 0 ? 0 : shownTo - shownFrom;
    if (shownLength == size && std::memcmp(all + qMax(shownFrom, 0), out, size_t(size)) == 0) {
        *shownSize = -1;
    } else {
        std::memcpy(shown, all + qMax(shownFrom, 0), size_t(shownLength));
        *shownSize = shownLength;
    }
    return size;
}

constexpr quint64 Ones = 0x0101010101010101ULL;
constexpr quint64 Highs = 0x8080808080808080ULL;

// The high bit of each byte of a word of ASCII that is at least c: no byte's sum carries into the next.
constexpr quint64 atLeast(quint64 word, uchar c)
{
    return (word + Ones * (0x80 - c)) & Highs;
}

// A bit for each byte of the field from the high bits of its three words (bytes 0 to 7, 8 to 15, 12 to 19).
unsigned fieldBits(quint64 first, quint64 second, quint64 last)
{
    const auto bits = [](quint64 highs) { return unsigned(((highs >> 7) * 0x0102040810204080ULL) >> 56); };
    return bits(first) | bits(second) << 8 | (bits(last) >> 4) << 16;
}

} // namespace

int FieldFolding::fold(const char* field, char* folded, char* shown, int* shownSize)
{
    const auto* bytes = reinterpret_cast<const uchar*>(field);
    quint64 words[3];
    std::memcpy(&words[0], bytes, 8);
    std::memcpy(&words[1], bytes + 8, 8);
    std::memcpy(&words[2], bytes + FieldBytes - 8, 8);
    // Spaces and NUL bytes (read as spaces) fill the field up.
    quint64 filled[3];
    for (int k = 0; k < 3; ++k) {
        const quint64 other = (words[k] | Ones * ' ') ^ (Ones * ' ');
        filled[k] = (((other & ~Highs) + ~Highs) | other) & Highs;
    }
    *shownSize = -1;
    const unsigned text = fieldBits(filled[0], filled[1], filled[2]);
    if (text == 0)
        return 0;
    const int end = std::bit_width(text);
    if (((words[0] | words[1] | words[2]) & Highs) != 0)
        return foldAny(bytes, end, folded, shown, shownSize);

    // Plain ASCII, most of every file: eight bytes at a time.
    quint64 controls[3];
    quint64 capitals[3];
    for (int k = 0; k < 3; ++k) {
        const quint64 w = words[k];
        controls[k] = (~atLeast(w, 0x20) & Highs) | atLeast(w, 0x7F);
        capitals[k] = atLeast(w, 'A') & ~atLeast(w, 'Z' + 1);
    }
    const unsigned inside = (1U << end) - 1;
    // A space at the start is dropped from the folded text; a control character folds to a space, and a tab is
    // trimmed from the shown text.
    if ((text & 1) == 0 || (fieldBits(controls[0], controls[1], controls[2]) & inside) != 0)
        return foldAny(bytes, end, folded, shown, shownSize);
    for (int k = 0; k < 3; ++k) {
        // A capital's high bit, shifted down, is the 0x20 between it and its small letter.
        const quint64 small = words[k] | (capitals[k] >> 2);
        std::memcpy(folded + (k == 2 ? FieldBytes - 8 : 8 * k), &small, 8);
    }
    if ((fieldBits(capitals[0], capitals[1], capitals[2]) & inside) != 0) {
        std::memcpy(shown, bytes, FieldBytes);
        *shownSize = end;
    }
    return end;
}
