// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "practicestore.h"

#include <QList>
#include <QMap>
#include <QRect>
#include <QWidget>

// The practice record as pictures: a heat map of tense × person (and the principal parts) coloured by the share of
// wrong answers over the last 30 days, with the counts on hover; the reviews due on each of the next 14 days; the
// share of right answers by week.
class PracticeChart : public QWidget {
    Q_OBJECT

public:
    struct Data {
        int today = 0;
        QMap<int, PracticeStore::FieldCounts> fields;
        QList<int> forecast;
        QList<PracticeStore::WeekCounts> weeks;
    };

    explicit PracticeChart(QWidget* parent = nullptr);

    void setData(const Data& data);
    const Data& data() const { return m_data; }

    // The heat map's cell of a field, where it is drawn; empty for a field it has none for.
    QRect cellOf(int field) const;
    // What hovering over the field's cell tells.
    QString cellText(int field) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int fieldAt(const QPoint& point) const;

    Data m_data;
};
