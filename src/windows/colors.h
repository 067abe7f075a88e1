#pragma once

#include <QColor>

// The program's fixed colours; system colours come from the palette.
namespace Colors {
inline const QColor Green = QColor(128, 255, 128);
inline const QColor LabelYellow = QColor(255, 255, 128);
} // namespace Colors
