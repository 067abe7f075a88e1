// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QIcon>

namespace Icons {
// The program's emblem, for the frame and the table: drawn at 16 and 32 pixels, larger from the scalable drawing.
QIcon emblem();
// The application's icon, the emblem from the scalable drawing at seven sizes.
QIcon application();
} // namespace Icons
