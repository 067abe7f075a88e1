// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QColor>

// The program's fixed colours; system colours come from the palette.
namespace Colors {
inline const QColor Green = QColor(128, 255, 128);
inline const QColor LabelYellow = QColor(255, 255, 128);
// A card field whose form differs from the lexicon's.
inline const QColor Mismatch = QColor(255, 168, 168);
} // namespace Colors
