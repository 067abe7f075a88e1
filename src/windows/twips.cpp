// SPDX-License-Identifier: GPL-2.0-or-later
#include "twips.h"

#include <QWidget>

#include <cmath>

// Converts between twips and whole pixels at a given dpi: 100 twips at 96 dpi are 6.67, so 7
// pixels.
int Twips::toPixels(int twips, qreal dpi)
{
    return int(std::lround(twips * dpi / 1440.0));
}

QRect Twips::toPixels(const QRect& twips, qreal dpi)
{
    // The edges are rounded, not the size, so rectangles that touch in twips also touch in pixels.
    // At 96 dpi, left 7 and width 16 give 0 to 2, though 16 twips alone round to 1.
    const int left = toPixels(twips.left(), dpi);
    const int top = toPixels(twips.top(), dpi);
    return QRect(left, top, toPixels(twips.left() + twips.width(), dpi) - left,
                 toPixels(twips.top() + twips.height(), dpi) - top);
}

qreal Twips::dpi(const QWidget* widget)
{
    return widget->logicalDpiY();
}

int Twips::fromPixels(qreal pixels, qreal dpi)
{
    // Halves go to the even neighbour.
    return int(std::nearbyint(pixels * 1440.0 / dpi));
}
