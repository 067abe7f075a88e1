#pragma once

#include "windowstate.h"

#include <QString>

// The card window as the controller sees it: 53 fields by index.
class CardSurface {
public:
    virtual ~CardSurface() = default;
    virtual QString fieldText(int index) const = 0;
    virtual void setFieldText(int index, const QString& text) = 0;
    // The first call creates the window, whose load runs inside it.
    virtual void setWindowState(WindowState state) = 0;
};
