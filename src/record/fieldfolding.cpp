// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldfolding.h"

#include "fieldcodec.h"
#include "searchfolding.h"

#include <QChar>

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int FieldBytes = FieldCodec::FieldBytes;
constexpr char16_t Replacement = 0xFFFD;

// One character of a field as decode reads it, folded and shown in UTF-8.
struct Unit {
    std::array<char, 3> folded{};
    std::array<char, 3> shown{};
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

// Any character, any position: the decoded text walked unit by unit.
int foldAny(const uchar* field, char* folded, char* shown, int* shownSize)
{
    UnitTable& table = UnitTable::instance();
    char all[FieldFolding::MaxBytes];
    int allSize = 0;
    int shownFrom = -1;
    int shownTo = 0;
    int size = 0;
    for (int i = 0; i < FieldBytes;) {
        const Unit& unit = table.read(field + i, FieldBytes - i);
        i += unit.used;
        // Spaces at the start of the folded text do not count.
        if (unit.foldedSize > 0 && (size > 0 || unit.foldedSize > 1 || unit.folded[0] != ' ')) {
            std::memcpy(folded + size, unit.folded.data(), unit.foldedSize);
            size += unit.foldedSize;
        }
        if (!unit.space && shownFrom < 0)
            shownFrom = allSize;
        std::memcpy(all + allSize, unit.shown.data(), unit.shownSize);
        allSize += unit.shownSize;
        if (!unit.space)
            shownTo = allSize;
    }
    while (size > 0 && folded[size - 1] == ' ')
        --size;
    const int shownLength = shownFrom < 0 ? 0 : shownTo - shownFrom;
    if (shownLength == size && std::memcmp(all + qMax(shownFrom, 0), folded, size_t(size)) == 0) {
        *shownSize = -1;
    } else {
        std::memcpy(shown, all + qMax(shownFrom, 0), size_t(shownLength));
        *shownSize = shownLength;
    }
    return size;
}

// For plain ASCII: which bytes change when folded, and which leave the fast path.
enum AsciiKind : uchar { Plain = 0, Capital = 1, Control = 2 };

constexpr std::array<uchar, 128> asciiKinds()
{
    std::array<uchar, 128> kinds{};
    for (int c = 0; c < 128; ++c)
        kinds[size_t(c)] = c < 0x20 || c == 0x7F ? Control : c >= 'A' && c <= 'Z' ? Capital : Plain;
    return kinds;
}

constexpr std::array<char, 128> asciiFolded()
{
    std::array<char, 128> folded{};
    for (int c = 0; c < 128; ++c)
        folded[size_t(c)] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return folded;
}

constexpr std::array<uchar, 128> Kinds = asciiKinds();
constexpr std::array<char, 128> Folded = asciiFolded();

} // namespace

int FieldFolding::fold(const char* field, char* folded, char* shown, int* shownSize)
{
    const auto* bytes = reinterpret_cast<const uchar*>(field);
    quint64 words[3];
    std::memcpy(&words[0], bytes, 8);
    std::memcpy(&words[1], bytes + 8, 8);
    std::memcpy(&words[2], bytes + FieldBytes - 8, 8);
    if (((words[0] | words[1] | words[2]) & 0x8080808080808080ULL) != 0)
        return foldAny(bytes, folded, shown, shownSize);

    // Spaces and NUL bytes (read as spaces) fill the field up.
    int end = FieldBytes;
    while (end > 0 && (bytes[end - 1] | 0x20) == 0x20)
        --end;
    *shownSize = -1;
    if (end == 0)
        return 0;
    // A space at the start is dropped from the folded text but shown.
    if ((bytes[0] | 0x20) == 0x20)
        return foldAny(bytes, folded, shown, shownSize);
    uchar kinds = Plain;
    for (int i = 0; i < end; ++i) {
        const uchar c = bytes[i];
        folded[i] = Folded[c];
        kinds |= Kinds[c];
    }
    // A control character folds to a space, and a tab is trimmed from the shown text.
    if (kinds & Control)
        return foldAny(bytes, folded, shown, shownSize);
    if (kinds & Capital) {
        std::memcpy(shown, bytes, size_t(end));
        *shownSize = end;
    }
    return end;
}
