// SPDX-License-Identifier: GPL-2.0-or-later
#include "fonts.h"

namespace Fonts {

// Maps the two designed families to free faces, which Qt uses where a family is missing, and makes
// fonts in fractional sizes such as 9.75.
void installSubstitutions()
{
    QFont::insertSubstitution(Mincho, QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(PGothic, QStringLiteral("IPAPGothic"));
}

QFont mincho(qreal pointSize)
{
    QFont font(Mincho);
    font.setPointSizeF(pointSize);
    return font;
}

QFont pGothic(qreal pointSize)
{
    QFont font(PGothic);
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace Fonts
