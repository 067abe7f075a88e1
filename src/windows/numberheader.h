// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QHeaderView>

// The grid's number column: as wide as the window makes it, its rows of the default section size. QHeaderView
// would measure the texts of its first and last hundred sections for a size hint that changes nothing here, a few
// milliseconds at every start of a long table.
class NumberHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit NumberHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
