// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "practicestore.h"

#include <QFont>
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

    // A text the chart draws, where and in which face: each is whole in its rectangle, in either language.
    struct Text {
        QString text;
        QRect rect;
        QFont font;
        int flags = 0;
    };
    QList<Text> texts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The lengths of the chart, from the texts it holds in the language shown.
    struct Measures {
        int rowHeader = 0;
        int cell = 0;
        int rowHeight = 0;
        int titleHeight = 0;
        int lineHeight = 0;
        int partsHeight = 0;
        int width = 0;
        int heatMapTop = 0;
        int forecastTop = 0;
        int weeksTop = 0;
        int chartHeight = 0;
    };
    Measures measures() const;
    QFont titleFont() const;
    QFont smallFont() const;
    // A bar's height in pixels, in the forecast or the weeks.
    int barHeight(bool forecast, int index) const;
    int fieldAt(const QPoint& point) const;

    Data m_data;
};
