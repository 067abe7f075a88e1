// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "fieldlayout.h"

#include <QString>

#include <array>

// A text for each of a card's fields, indexed as FieldLayout numbers them; empty where there is none.
using CardTexts = std::array<QString, FieldLayout::FieldCount>;
