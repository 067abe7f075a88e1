// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>

#include <functional>
#include <optional>

class QWidget;

// The simple tenses an Anki package takes: a check box per tense column, OK or キャンセル.
namespace TenseChoiceDialog {

// From the tenses checked so far (VerbRecord::Tense) to the tenses chosen; nothing when cancelled.
using Choose = std::function<std::optional<QList<int>>(const QList<int>& checked)>;

// The dialog over parent, the tenses checked at first.
std::optional<QList<int>> choose(QWidget* parent, const QList<int>& checked);

} // namespace TenseChoiceDialog
