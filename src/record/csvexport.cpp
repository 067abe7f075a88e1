// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvexport.h"

#include "csvtable.h"
#include "fieldcodec.h"
#include "recordsequence.h"

#include <QByteArrayView>

#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int ProgressStep = 1024;
constexpr quint64 High = 0x8080808080808080ull;
constexpr quint64 Ones = 0x0101010101010101ull;

// Code page 932 straight to UTF-8, character by character as FieldCodec reads them: the codec is asked once for
// each single byte and, for each lead byte met, for every pair it starts.
class Utf8Decoder {
public:
    // A field's 20 bytes, without the padding spaces.
    void decode(const char* bytes, QByteArray& out)
    {
        out.resize(3 * VerbRecord::FieldLength);
        char* o = out.data();
        for (int i = 0; i < VerbRecord::FieldLength;) {
            const uchar b = uchar(bytes[i]);
            if (b < 0x80) {
                *o++ = b == 0 ? ' ' : char(b);
                ++i;
                continue;
            }
            const Char* c = &single(b);
            int used = 1;
            if (c->size == 0 && i + 1 < VerbRecord::FieldLength) {
                const Char& pair = pairs(b)[uchar(bytes[i + 1])];
                if (pair.size != 0) {
                    c = &pair;
                    used = 2;
                }
            }
            if (c->size == 0)
                c = &m_replacement;
            std::memcpy(o, c->utf8, c->size);
            o += c->size;
            i += used;
        }
        while (o > out.data() && o[-1] == ' ')
            --o;
        out.truncate(o - out.data());
    }

private:
    struct Char {
        quint8 size = 0;
        char utf8[3] = {};
    };

    // The first character FieldCodec reads from bytes, when it takes all of them.
    static Char ask(const char* bytes, int size)
    {
        const QString text = FieldCodec::decode(bytes, size);
        const QChar c = text.at(0);
        Char answer;
        if (c == QChar(QChar::ReplacementCharacter) || (size == 2 && text.at(1) != QLatin1Char(' ')))
            return answer;
        const QByteArray utf8 = QString(c).toUtf8();
        answer.size = quint8(utf8.size());
        std::memcpy(answer.utf8, utf8.constData(), size_t(utf8.size()));
        return answer;
    }

    const Char& single(uchar b)
    {
        if (!m_singlesAsked) {
            m_singlesAsked = true;
            for (int s = 0x80; s < 0x100; ++s) {
                const char byte = char(s);
                m_singles[size_t(s)] = ask(&byte, 1);
            }
        }
        return m_singles[b];
    }

    const std::array<Char, 256>& pairs(uchar lead)
    {
        std::unique_ptr<std::array<Char, 256>>& table = m_pairs[lead];
        if (!table) {
            table = std::make_unique<std::array<Char, 256>>();
            for (int trail = 0; trail < 0x100; ++trail) {
                const char bytes[2] = {char(lead), char(trail)};
                (*table)[size_t(trail)] = ask(bytes, 2);
            }
        }
        return *table;
    }

    std::array<Char, 256> m_singles;
    bool m_singlesAsked = false;
    std::array<std::unique_ptr<std::array<Char, 256>>, 256> m_pairs;
    const Char m_replacement{3, {'\xEF', '\xBF', '\xBD'}};
};

// A field's text as UTF-8 without its padding: ASCII bytes stand for themselves, the rest goes through the codec.
// plain: the text holds no comma, quote or line break.
QByteArrayView fieldText(const char* bytes, Utf8Decoder& decoder, QByteArray& decoded, bool* plain)
{
    static_assert(VerbRecord::FieldLength == 20);
    quint64 head;
    quint64 middle;
    quint32 tail;
    std::memcpy(&head, bytes, 8);
    std::memcpy(&middle, bytes + 8, 8);
    std::memcpy(&tail, bytes + 16, 4);
    // NUL and bytes from 0x80 on need the codec; the padding spaces are neither, so all 20 bytes can be looked at.
    const auto coded = [](quint64 v) { return (v & High) | ((v - Ones) & ~v & High); };
    const quint64 last = quint64(tail) | 0x2020202000000000ull;
    // A byte equal to c in the 20.
    const auto holds = [&](char c) {
        const quint64 all = Ones * uchar(c);
        const auto zero = [](quint64 v) { return (v - Ones) & ~v & High; };
        return (zero(head ^ all) | zero(middle ^ all) | zero(last ^ all)) != 0;
    };
    *plain = !holds(',') && !holds('"') && !holds('\r') && !holds('\n');
    if (coded(head) == 0 && coded(middle) == 0 && coded(last) == 0) {
        int end = VerbRecord::FieldLength;
        while (end >= 4 && std::memcmp(bytes + end - 4, "    ", 4) == 0)
            end -= 4;
        while (end > 0 && bytes[end - 1] == ' ')
            --end;
        return QByteArrayView(bytes, end);
    }
    decoder.decode(bytes, decoded);
    return decoded;
}

} // namespace

bool CsvExport::write(QIODevice& device, const RecordSequence& records, const Progress& progress)
{
    CsvTable table(device);
    table.writeByteOrderMark();
    for (const QString& heading : m_headings)
        table.addField(heading);
    bool written = table.endRow();
    bool cancelled = false;
    QByteArray decoded;
    QByteArray marked;
    Utf8Decoder decoder;
    const int count = records.count();
    const bool whole = records.visitBytes([&](int number, const char* bytes) {
        for (int k = 0; k < VerbRecord::FieldCount; ++k) {
            bool plain;
            const QByteArrayView text = fieldText(bytes + k * VerbRecord::FieldLength, decoder, decoded, &plain);
            if (CsvTable::looksLikeFormula(text)) {
                marked = "'";
                marked.append(text.data(), text.size());
                table.addField(QByteArrayView(marked));
            } else if (plain) {
                table.addPlainField(text);
            } else {
                table.addField(text);
            }
        }
        written = table.endRow() && written;
        if (!written)
            return false;
        cancelled = number % ProgressStep == 0 && progress && !progress(number, count);
        return !cancelled;
    });
    if (whole && written)
        written = table.flush();
    if (!written)
        return end(Outcome::WriteFailed, table.errorString());
    if (cancelled)
        return end(Outcome::Cancelled);
    if (!whole)
        return end(Outcome::ReadFailed, records.errorString());
    return end(Outcome::Written);
}
