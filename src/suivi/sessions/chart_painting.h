// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/sessions/chart_layout.h"

#include <QBrush>
#include <QColor>

class QPainter;

// The colours of the series, in the legend's order.
QColor chartSeriesColour(int series);

// Paints the sessions chart as laid out, on `window`, the colour around its white card: the series inside
// the plot only.
void paintChart(QPainter &painter, const ChartLayout &layout, const QList<ChartBar> &bars,
    const ChartFonts &fonts, const QBrush &window);
