// SPDX-License-Identifier: GPL-2.0-or-later
#include "numberheader.h"

// The size hint pairs the minimum width with the default section size, measuring nothing.
NumberHeader::NumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

QSize NumberHeader::sizeHint() const
{
    return {minimumWidth(), defaultSectionSize()};
}
