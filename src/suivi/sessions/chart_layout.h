// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/sessions/chart_model.h"

#include <QFont>
#include <QRectF>
#include <algorithm>

// Where each part of the sessions chart goes in a widget of a given size: the title above, the legend below,
// the values' labels on the left and the dates under the plot, each label whole and clear of the next.

struct ChartText
{
    QRectF rect;
    QString text;
};

struct LegendEntry
{
    QRectF swatch;
    ChartText name; // cut short where the legend lacks room
    QString wholeName;
};

struct ChartFonts
{
    QFont title;
    QFont labels; // of both axes
    QFont legend;
};

struct ChartLayout
{
    QSizeF size; // the widget's
    QRectF background;
    ChartText title;
    QRectF plot;
    ValueAxis values;
    QList<ChartText> valueLabels; // from 0 up
    QList<int> labelledBars;
    QList<ChartText> dates; // under the labelled bars
    QList<LegendEntry> legend; // one a series
    int barCount = 0;

    // Each bar stands on the middle of its share of the plot's width; an empty plot has room for one.
    qreal barShare() const { return plot.width() / std::max(barCount, 1); }
    // Where a bar's value is drawn: `bar` an index, maybe a fraction of one, from 0 the oldest.
    QPointF position(qreal bar, qreal value) const;
    // The bar whose share of the plot holds the point, or -1.
    int barAt(QPointF point) const;
};

namespace ChartModel {

inline const QString title = QStringLiteral("Vérifications et parties réussies par séance");

// `widestLabel` is the widest of the bars' dates in the labels' font, which only a change of the bars
// changes.
ChartLayout layOut(QSizeF size, const QList<ChartBar> &bars, qreal widestLabel, const ChartFonts &fonts);

} // namespace ChartModel
