// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A field's text to its 20 bytes of code page 932 and back.
//
// Code page 932 has no accented Latin letters, so a character it cannot hold in U+00A0..U+017F is written as the
// user-defined character U+E000 + (code point - 0xA0) (bytes F0 40 on) and read back from it. Any other character
// it cannot hold is written as "?". A double-byte character that does not fit whole ends the field.
class FieldCodec {
public:
    static constexpr int FieldBytes = 20;

    // Opens the two code page 932 converters, which then stay open for the run. False, with the system's reason,
    // when either cannot be opened; the program must not go on, since no text could be read or written.
    static bool openConverters(QString* reason);

    static QByteArray encode(const QString& text);
    static void encodeInto(const QString& text, char* out);

    // Always 20 characters: NUL bytes read as spaces, undecodable bytes as U+FFFD, missing bytes as spaces.
    static QString decode(const char* bytes, qsizetype size);
    static QString decode(const QByteArray& bytes) { return decode(bytes.constData(), bytes.size()); }
    // The same into text, in the memory it holds when no other string shares it: a record read again and again
    // (the card's, as the scroll bar moves) then reads without allocating.
    static void decodeInto(const char* bytes, qsizetype size, QString& text);
    // A field's 20 bytes straight to UTF-8, character by character as decode reads them, up to 60 bytes into out;
    // a space for each space or NUL byte, without decode's filling up to 20 characters. Returns the bytes written.
    static int decodeToUtf8(const char* bytes, char* out);
    // The one character that decode reads from bytes[0], or from bytes[0] and bytes[1]; used gets how many bytes it
    // took. left: the bytes left in the field, at least 1.
    static char16_t decodeCharacter(const char* bytes, int left, int* used);
};
