// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/chart_layout.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

constexpr qreal frameInset = 9; // the window's colour shows around the chart's card
constexpr qreal margin = 4;
constexpr qreal tick = 5;
constexpr qreal labelGap = 3; // between a tick and its label
constexpr qreal dateGap = 12; // at least, between two dates side by side
constexpr qreal valueRoom = 12; // beside its text's height, what a value's label needs to read clearly
constexpr qreal legendAbove = 16;
constexpr qreal legendBelow = 13;
constexpr qreal entryGap = 12;
constexpr qreal swatchGap = 5;

// Each entry's text as wide as it is, or cut to one width that makes the row fit, the shortest kept whole.
QList<qreal> legendTextWidths(const QList<qreal> &natural, qreal room)
{
    qreal total = 0;
    for (const qreal width : natural) {
        total += width;
    }
    if (total <= room) {
        return natural;
    }
    QList<qreal> sorted = natural;
    std::sort(sorted.begin(), sorted.end());
    qreal cap = 0;
    qreal kept = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        cap = std::max<qreal>(0, (room - kept) / qreal(sorted.size() - i));
        if (sorted.at(i) > cap) {
            break;
        }
        kept += sorted.at(i);
    }
    QList<qreal> widths;
    for (const qreal width : natural) {
        widths << std::min(width, cap);
    }
    return widths;
}

} // namespace

QPointF ChartLayout::position(qreal bar, qreal value) const
{
    return { plot.left() + (bar + 0.5) * barShare(), plot.bottom() - value / values.top * plot.height() };
}

int ChartLayout::barAt(QPointF point) const
{
    if (barCount == 0 || point.x() < plot.left() || point.x() > plot.right() || point.y() < plot.top()
        || point.y() > plot.bottom()) {
        return -1;
    }
    return std::clamp(int((point.x() - plot.left()) / barShare()), 0, barCount - 1);
}

namespace ChartModel {

ChartLayout layOut(QSizeF size, const QList<ChartBar> &bars, qreal widestLabel, const ChartFonts &fonts)
{
    const QFontMetricsF titleMetrics(fonts.title);
    const QFontMetricsF labelMetrics(fonts.labels);
    const QFontMetricsF legendMetrics(fonts.legend);
    ChartLayout layout;
    layout.size = size;
    layout.barCount = int(bars.size());
    layout.background
        = QRectF(QPointF(0, 0), size).adjusted(frameInset, frameInset, -frameInset, -frameInset);
    const QRectF content = layout.background.adjusted(margin, margin, -margin, -margin);

    const QRectF titleRect(content.left(), content.top(), content.width(), titleMetrics.height());
    layout.title = { titleRect, titleMetrics.elidedText(title, Qt::ElideRight, titleRect.width()) };
    const qreal legendTop = content.bottom() - legendBelow - legendMetrics.height();
    const qreal labelHeight = labelMetrics.height();
    // The highest value's label stands half above the plot.
    const qreal top = titleRect.bottom() + std::max(10.0, labelHeight / 2 + 3);
    const qreal bottom = legendTop - legendAbove - labelHeight - labelGap - tick;
    // One interval fewer than the labels would fit: a plot of a few lines reads faster than a ruler.
    layout.values = valueAxis(highest(bars), int((bottom - top) / (labelHeight + valueRoom)) - 1);

    qreal valuesWidth = 0;
    for (int value = 0; value <= layout.values.top; value += layout.values.step) {
        layout.valueLabels.append({ QRectF(), QString::number(value) });
        valuesWidth
            = std::max(valuesWidth, labelMetrics.horizontalAdvance(layout.valueLabels.constLast().text));
    }

    // The newest date stands under the last bar, half a share from the plot's right edge: where it is wider
    // than a share, the plot ends short enough for the rest of it (the right edge solved for that), and
    // starts late enough for the first date shown.
    qreal left = content.left() + valuesWidth + labelGap + tick;
    qreal right = content.right();
    const qreal n = std::max<qreal>(1, qreal(bars.size()));
    for (int pass = 0; pass < 3; ++pass) {
        const qreal newest = bars.isEmpty() ? 0 : labelMetrics.horizontalAdvance(bars.constLast().label);
        right = content.right();
        if (newest > (right - left) / n) {
            right = (content.right() - newest / 2 - left / (2 * n)) / (1 - 1 / (2 * n));
        }
        const qreal share = (right - left) / n;
        layout.labelledBars = labelledBars(int(bars.size()), labelStep(share, widestLabel + dateGap));
        if (layout.labelledBars.isEmpty()) {
            break;
        }
        const int first = layout.labelledBars.constFirst();
        const qreal overhang = content.left()
            - (left + share * (first + 0.5) - labelMetrics.horizontalAdvance(bars.at(first).label) / 2);
        if (overhang <= 0.01) {
            break;
        }
        left += overhang;
    }
    layout.plot = QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));

    for (qsizetype i = 0; i < layout.valueLabels.size(); ++i) {
        const qreal y = layout.position(0, qreal(i * layout.values.step)).y();
        layout.valueLabels[i].rect = QRectF(content.left(), y - labelHeight / 2, valuesWidth, labelHeight);
    }
    for (const int bar : std::as_const(layout.labelledBars)) {
        const QString &text = bars.at(bar).label;
        const qreal width = labelMetrics.horizontalAdvance(text);
        const qreal x = layout.position(bar, 0).x();
        layout.dates.append(
            { QRectF(x - width / 2, layout.plot.bottom() + tick + labelGap, width, labelHeight), text });
    }

    const qreal swatch = std::round(legendMetrics.height() * 0.6);
    QList<qreal> natural;
    for (int series = 0; series < seriesCount; ++series) {
        natural << legendMetrics.horizontalAdvance(seriesName(series));
    }
    const qreal fixed = seriesCount * (swatch + swatchGap) + (seriesCount - 1) * entryGap;
    const QList<qreal> widths = legendTextWidths(natural, content.width() - fixed);
    qreal rowWidth = fixed;
    for (const qreal width : widths) {
        rowWidth += width;
    }
    qreal x = content.left() + std::max<qreal>(0, (content.width() - rowWidth) / 2);
    const qreal middle = legendTop + legendMetrics.height() / 2;
    for (int series = 0; series < seriesCount; ++series) {
        const QString name = seriesName(series);
        const qreal width = widths.at(series);
        const QRectF swatchRect(x, std::round(middle - swatch / 2), swatch, swatch);
        const QRectF textRect(swatchRect.right() + swatchGap, legendTop, width, legendMetrics.height());
        const QString shown
            = width < natural.at(series) ? legendMetrics.elidedText(name, Qt::ElideRight, width) : name;
        layout.legend.append({ swatchRect, { textRect, shown }, name });
        x = textRect.right() + entryGap;
    }
    return layout;
}

} // namespace ChartModel
