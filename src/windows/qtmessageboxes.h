// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "messageboxes.h"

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
};
