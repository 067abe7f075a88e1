// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QFont>
#include <QString>

// The two faces the windows are designed for, and the free faces that stand in for them.
namespace Fonts {
// Family names, looked up by the font system and mapped to the free faces: never translated.
inline const QString Mincho = QStringLiteral("ＭＳ 明朝");
inline const QString PGothic = QStringLiteral("ＭＳ Ｐゴシック");

void installSubstitutions();
QFont mincho(qreal pointSize);
QFont pGothic(qreal pointSize);
} // namespace Fonts
