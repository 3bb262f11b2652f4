// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/chart_painting.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The colours of the verdict faces, a little softened for large areas.
const QColor correctColour(0x3C, 0x9A, 0x4E);
const QColor partialColour(0xA6, 0xA6, 0xA6);
const QColor incorrectColour(0xCF, 0x4A, 0x3E);
const QColor gamesColour(0x1F, 0x5F, 0xA8);
const QColor textColour(0x40, 0x40, 0x44);
const QColor gridColour(0xE2, 0xE2, 0xE2);
const QColor axisColour(0xD0, 0xD0, 0xD0);
constexpr qreal cardRadius = 5;
constexpr qreal barWidth = 0.6; // of a bar's share of the plot
constexpr qreal markerRadius = 6.5;
constexpr qreal lineWidth = 2.5;
constexpr qreal tick = 5;

// A line of one pixel lies on the middle of a row or column of pixels, else it is drawn half on two.
qreal onPixel(qreal coordinate)
{
    return std::floor(coordinate) + 0.5;
}

// Where the sessions outnumber the plot's columns of pixels, the points and the line between them cover a
// band: its outline filled at once costs a fraction of thousands of discs and segments, and looks the same.
QPolygonF band(const QPolygonF &points, qreal halfWidth)
{
    struct Column
    {
        qreal x, top, bottom, first, last;
    };
    QList<Column> columns;
    for (const QPointF &point : points) {
        const qreal x = std::floor(point.x());
        if (columns.isEmpty() || columns.constLast().x != x) {
            columns.append({ x, point.y(), point.y(), point.y(), point.y() });
        } else {
            Column &column = columns.last();
            column.top = std::min(column.top, point.y());
            column.bottom = std::max(column.bottom, point.y());
            column.last = point.y();
        }
    }
    QPolygonF outline;
    QList<QPointF> below;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // A column also holds the ends of the segments that join it to its neighbours.
        const Column &column = columns.at(i);
        const qreal before = i > 0 ? columns.at(i - 1).last : column.first;
        const qreal after = i + 1 < columns.size() ? columns.at(i + 1).first : column.last;
        const qreal top = std::min({ column.top, before, after }) - halfWidth;
        const qreal bottom = std::max({ column.bottom, before, after }) + halfWidth;
        // The ends reach as far as the first and last points' discs would.
        const qreal left = i == 0 ? std::min(column.x, points.constFirst().x() - halfWidth) : column.x;
        const qreal right = i + 1 == columns.size()
            ? std::max(column.x + 1, points.constLast().x() + halfWidth)
            : column.x + 1;
        outline << QPointF(left, top) << QPointF(right, top);
        below << QPointF(left, bottom) << QPointF(right, bottom);
    }
    std::reverse(below.begin(), below.end());
    return outline << below;
}

void paintPlot(QPainter &painter, const ChartLayout &layout, const QList<ChartBar> &bars)
{
    painter.save();
    painter.setClipRect(layout.plot);
    const qreal width = layout.barShare() * barWidth;
    // A bar narrower than its border would be all border: it is drawn so, without the pen's cost.
    const bool bordered = width >= 3;
    QList<QRectF> parts[3];
    for (int i = 0; i < bars.size(); ++i) {
        const ChartBar &bar = bars.at(i);
        const qreal x = layout.position(i, 0).x() - width / 2;
        int base = 0;
        int series = 0;
        for (const int value : { bar.correct, bar.partial, bar.incorrect }) {
            if (value > 0) {
                const qreal top = layout.position(i, base + value).y();
                const QRectF part(x, top, width, layout.position(i, base).y() - top);
                parts[series] << (bordered ? part : part.adjusted(-0.5, -0.5, 0.5, 0.5));
                base += value;
            }
            ++series;
        }
    }
    // More bars than columns of pixels blend into one another whatever is done: each is drawn on whole
    // pixels, which spares the blending of thousands of slivers.
    const bool dense = layout.barShare() < 1;
    painter.setRenderHint(QPainter::Antialiasing, !dense);
    for (int series = 0; series < 3; ++series) {
        const QColor colour = chartSeriesColour(series);
        painter.setPen(bordered ? QPen(colour.darker(120), 1) : QPen(Qt::NoPen));
        painter.setBrush(bordered ? colour : colour.darker(120));
        painter.drawRects(parts[series]);
    }
    painter.setRenderHint(QPainter::Antialiasing);

    QPolygonF games;
    for (int i = 0; i < bars.size(); ++i) {
        games << layout.position(i, bars.at(i).games);
    }
    // Where the sessions are many, each point keeps to its bar's share, or the points would hide the bars.
    const qreal radius = std::clamp(layout.barShare() * 0.4, 2.0, markerRadius);
    painter.setBrush(gamesColour);
    if (dense) {
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(band(games, radius));
    } else {
        // Segment by segment: a wide line through thousands of points costs QPainter its whole outline at
        // once, a hundred times as much; the round ends make the same round joins.
        QList<QLineF> segments;
        for (qsizetype i = 1; i < games.size(); ++i) {
            segments << QLineF(games.at(i - 1), games.at(i));
        }
        painter.setPen(QPen(gamesColour, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLines(segments);
        painter.setPen(Qt::NoPen);
        for (const QPointF &point : std::as_const(games)) {
            painter.drawEllipse(point, radius, radius);
        }
    }
    painter.restore();
}

} // namespace

QColor chartSeriesColour(int series)
{
    const QColor colours[] = { correctColour, partialColour, incorrectColour, gamesColour };
    return colours[std::clamp(series, 0, ChartModel::seriesCount - 1)];
}

void paintChart(QPainter &painter, const ChartLayout &layout, const QList<ChartBar> &bars,
    const ChartFonts &fonts, const QBrush &window)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), layout.size), window);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(layout.background, cardRadius, cardRadius);

    painter.setPen(textColour);
    painter.setFont(fonts.title);
    painter.drawText(layout.title.rect, Qt::AlignCenter, layout.title.text);

    const QRectF &plot = layout.plot;
    const qreal left = onPixel(plot.left());
    const qreal bottom = onPixel(plot.bottom());
    painter.setPen(QPen(gridColour, 1));
    for (const ChartText &label : layout.valueLabels) {
        const qreal y = onPixel(label.rect.center().y());
        painter.drawLine(QPointF(left - tick, y), QPointF(plot.right(), y));
    }
    // Upright lines would only cross the bars; the ticks under the axis mark the dates shown.
    painter.setPen(QPen(axisColour, 1));
    painter.drawLine(QPointF(left, plot.top()), QPointF(left, bottom));
    if (layout.barCount > 0) { // an empty chart has no dates to stand on a line
        painter.drawLine(QPointF(left, bottom), QPointF(plot.right(), bottom));
        painter.drawLine(QPointF(left, bottom), QPointF(left, bottom + tick));
    }
    for (const int bar : layout.labelledBars) {
        const qreal x = onPixel(layout.position(bar, 0).x());
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom + tick));
    }

    painter.setPen(textColour);
    painter.setFont(fonts.labels);
    for (const ChartText &label : layout.valueLabels) {
        painter.drawText(label.rect, Qt::AlignRight | Qt::AlignVCenter, label.text);
    }
    for (const ChartText &date : layout.dates) {
        painter.drawText(date.rect, Qt::AlignCenter, date.text);
    }

    paintPlot(painter, layout, bars);

    painter.setFont(fonts.legend);
    for (int series = 0; series < layout.legend.size(); ++series) {
        const LegendEntry &entry = layout.legend.at(series);
        painter.setPen(QPen(chartSeriesColour(series).darker(120), 1));
        painter.setBrush(chartSeriesColour(series));
        painter.drawRect(entry.swatch.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(textColour);
        painter.drawText(entry.name.rect, Qt::AlignLeft | Qt::AlignVCenter, entry.name.text);
    }
    painter.restore();
}
