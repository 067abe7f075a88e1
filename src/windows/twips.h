// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QRect>

class QWidget;

// Window and control geometry is given in twips (1/1440 inch): 15 twips to a pixel at 96 dpi.
class Twips {
public:
    static int toPixels(int twips, qreal dpi);
    static QRect toPixels(const QRect& twips, qreal dpi);
    static qreal dpi(const QWidget* widget);
    static int fromPixels(qreal pixels, qreal dpi);
};
