// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QFont>
#include <QString>

// The two faces the windows are designed for, and the free faces that stand in for them.
namespace Fonts {
inline const QString Mincho = QStringLiteral("ＭＳ 明朝");
inline const QString PGothic = QStringLiteral("ＭＳ Ｐゴシック");

void installSubstitutions();
QFont mincho(qreal pointSize);
QFont pGothic(qreal pointSize);
} // namespace Fonts
