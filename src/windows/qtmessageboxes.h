// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "messageboxes.h"

class QFontMetrics;
// Shows each message as a modal Qt box and returns once it is closed, so a caller has the answer
// straight from the call.
class QWidget;

// The message boxes the user sees.
class QtMessageBoxes : public MessageBoxes {
public:
    void inform(const QString& text) override;
    bool ask(const QString& text) override;
    bool askNoDefault(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    Answer askChoice(const QString& text, const QString& yes, const QString& no) override;

    // text with a line break after punctuation (or at a space between Latin words) wherever a line would be wider
    // than width: Japanese has no spaces, and Qt would break it between any two characters, inside a word.
    static QString brokenAtPunctuation(const QString& text, const QFontMetrics& metrics, int width);
    // The widest line a box shows without breaking it itself.
    static int lineWidth(const QWidget* box);
};
