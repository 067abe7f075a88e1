// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// A form as answers and cards are compared: the judge compares a typed answer with the card so, and the store a
// card's form with the one a memory was learned from.
class AnswerText {
public:
    // Trimmed, spaces run together, case folded, full-width as half-width, accents composed, the apostrophe's shape
    // made one.
    static QString normalised(const QString& text);
};
