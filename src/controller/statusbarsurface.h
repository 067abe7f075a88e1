// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// The main window's status bar: the record label and the record scroll bar (minimum 1).
//
// Every implementation keeps these rules: a new value runs the scroll bar's change handling before
// setScrollValue returns; the same value does nothing; setScrollMaximum never changes the value and never
// runs the change handling, also for a maximum below the minimum.
class StatusBarSurface {
public:
    virtual ~StatusBarSurface() = default;
    virtual void setRecordLabel(const QString& text) = 0;
    virtual void setScrollMaximum(int maximum) = 0;
    virtual void setScrollValue(int value) = 0;
    // A word on what a command did, shown for a few seconds beside the scroll bar.
    virtual void showStatus(const QString& text) { Q_UNUSED(text); }
};
