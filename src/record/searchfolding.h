// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QStringView>

// The form a text is searched in: Latin letters without case or accents ("Parlò", "ＰＡＲＬＯ" and "parlo" are the
// same), full-width ASCII as half-width, Japanese as typed, without the spaces at either end. The result is UTF-8,
// so a match of one folded text inside another always starts on a whole character.
class SearchFolding {
public:
    static QByteArray fold(QStringView text);
    // Appends the folded text to out; returns the number of bytes appended.
    static qsizetype foldInto(QStringView text, QByteArray& out);
    // What one character folds to inside a text: a space for any space or control, 0 for nothing (a combining
    // accent). The spaces at either end of a text are fold's to drop.
    static char32_t foldCharacter(char32_t c);
};
