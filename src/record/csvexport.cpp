// SPDX-License-Identifier: GPL-2.0-or-later
#include "csvexport.h"

#include "csvtable.h"
#include "fieldcodec.h"
#include "recordsequence.h"

#include <QByteArrayView>

#include <cstring>

namespace {

constexpr int ProgressStep = 1024;
constexpr quint64 High = 0x8080808080808080ull;
constexpr quint64 Ones = 0x0101010101010101ull;

// A field's text as UTF-8 without its padding: ASCII bytes stand for themselves, the rest goes through the codec.
// plain: the text holds no comma, quote or line break.
QByteArrayView fieldText(const char* bytes, QByteArray& decoded, bool* plain)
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
    if (coded(head) == 0 && coded(middle) == 0 && coded(last) == 0)
        return VerbRecord::bytesWithoutPadding(QByteArrayView(bytes, VerbRecord::FieldLength));
    decoded.resize(3 * VerbRecord::FieldLength);
    const int size = FieldCodec::decodeToUtf8(bytes, decoded.data());
    decoded.truncate(VerbRecord::bytesWithoutPadding(QByteArrayView(decoded.constData(), size)).size());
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
    const int count = records.count();
    const bool whole = records.visitBytes([&](int number, const char* bytes) {
        for (int k = 0; k < VerbRecord::FieldCount; ++k) {
            bool plain;
            const QByteArrayView text = fieldText(bytes + k * VerbRecord::FieldLength, decoded, &plain);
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
