// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "windowstate.h"

#include <QString>

// The card window as the controller sees it: 53 fields by index.
class CardSurface {
public:
    virtual ~CardSurface() = default;
    virtual QString fieldText(int index) const = 0;
    virtual void setFieldText(int index, const QString& text) = 0;
    // The first call creates the window and runs its load (RecordController::loadCard) inside it; every call then
    // gives the window the state.
    virtual void loadAndShow(WindowState state) = 0;
    // In front as the active child window with the keyboard, shown normal first when minimised.
    virtual void activate() = 0;
    // A field that differs from the expected form shows it until the field's text changes or the marks are cleared;
    // a surface that shows no marks ignores them.
    virtual void markField(int index, const QString& expected)
    {
        Q_UNUSED(index);
        Q_UNUSED(expected);
    }
    virtual void clearMarks() {}
};
