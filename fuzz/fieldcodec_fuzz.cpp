// SPDX-License-Identifier: GPL-2.0-or-later
#include "fieldcodec.h"
#include "fuzzcheck.h"
#include "verbrecord.h"

#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

constexpr int FieldBytes = FieldCodec::FieldBytes;

bool isLeadByte(uchar b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrailByte(uchar b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Walks the bytes as code page 932 does: a lead byte must be followed by its trail byte inside the field.
bool wholeCharacters(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (!isLeadByte(uchar(bytes[i])))
            continue;
        if (i + 1 >= bytes.size() || !isTrailByte(uchar(bytes[i + 1])))
            return false;
        ++i;
    }
    return true;
}

// The bytes the field writes for a character it gives back as typed; empty for the others.
QByteArray heldBytes(QChar c)
{
    const char16_t u = c.unicode();
    // NUL reads as a space; the user area that stands for the accented letters reads as those letters.
    if (u == 0 || c.isSurrogate() || (u >= 0xE000 && u <= 0xE0DF))
        return {};
    const QByteArray bytes = FieldCodec::encode(QString(c));
    // Every accented letter must come back; of the rest, those that code page 932 holds both ways.
    const bool accented = u >= 0x00A0 && u <= 0x017F;
    if (!accented && FieldCodec::decode(bytes).at(0) != c)
        return {};
    return bytes.left(isLeadByte(uchar(bytes[0])) ? 2 : 1);
}

void checkText(const QString& text)
{
    const QByteArray encoded = FieldCodec::encode(text);
    require(encoded.size() == FieldBytes, "a text encodes to 20 bytes");
    require(wholeCharacters(encoded), "no half double-byte character in the field");

    // Exactly 20 bytes of heap, so a write past them is caught.
    const std::unique_ptr<char[]> out(new char[FieldBytes]);
    FieldCodec::encodeInto(text, out.get());
    require(QByteArray(out.get(), FieldBytes) == encoded, "encodeInto writes what encode gives");

    const QString readBack = FieldCodec::decode(encoded);
    require(readBack.size() == VerbRecord::FieldLength, "the encoded text reads back as 20 characters");
    // Only bytes that cannot be decoded read as U+FFFD, and a written field has none: "?" stands for it.
    require(!readBack.contains(QChar(0xFFFD)), "the encoded text reads back without a broken character");
    require(FieldCodec::encode(readBack) == FieldCodec::encode(FieldCodec::decode(FieldCodec::encode(readBack))),
            "saving what was read is stable");

    // The characters code page 932 holds, accented letters included, come back as typed, up to the 20-byte cut.
    QString held;
    QString expected;
    int used = 0;
    bool full = false;
    for (const QChar c : text) {
        const QByteArray bytes = heldBytes(c);
        if (bytes.isEmpty())
            continue;
        held += c;
        if (!full && used + bytes.size() <= FieldBytes) {
            expected += c;
            used += int(bytes.size());
        } else {
            full = true;
        }
    }
    const QString heldReadBack = FieldCodec::decode(FieldCodec::encode(held));
    if (heldReadBack != VerbRecord::fixedWidth(expected)) {
        std::fprintf(stderr, "text %s read back as %s\n", qPrintable(held), qPrintable(heldReadBack));
        require(false, "held text and accented letters round-trip");
    }
}

void checkBytes(const char* bytes, qsizetype size)
{
    const QString text = FieldCodec::decode(bytes, size);
    require(text.size() == VerbRecord::FieldLength, "any bytes decode to 20 characters");
    const QByteArray once = FieldCodec::encode(text);
    require(wholeCharacters(once), "saving what was read gives whole characters");
    const QByteArray twice = FieldCodec::encode(FieldCodec::decode(once));
    require(once == twice, "encode after decode is stable");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const qsizetype n = qsizetype(size);
    checkBytes(bytes, qMin<qsizetype>(n, FieldBytes));
    if (n > FieldBytes)
        checkBytes(bytes + FieldBytes, n - FieldBytes);

    checkText(QString::fromUtf8(bytes, n));
    QString utf16(n / 2, Qt::Uninitialized);
    std::memcpy(utf16.data(), bytes, size_t(utf16.size()) * 2);
    checkText(utf16);
    return 0;
}
