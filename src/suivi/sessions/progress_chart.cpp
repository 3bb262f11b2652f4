// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/progress_chart.h"

#include "suivi/sessions/chart_painting.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace {

// The area a legend entry answers the pointer over: the bounding box of its swatch and its name
// together.
QRectF legendEntry(const LegendEntry &entry)
{
    return entry.swatch.united(entry.name.rect);
}

} // namespace

ProgressChart::ProgressChart(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(260, 200);
    // Stays small enough for a narrow pane, yet leaves room for the plot, axis and legend.
    setFocusPolicy(Qt::NoFocus); // a picture; the table is where the keyboard goes
    setMouseTracking(true); // the tips follow the pointer from bar to bar
    setAccessibleName(ChartModel::title);
    layOut();
}

void ProgressChart::setSessions(const QList<JournalSession> &sessions)
{
    m_sessions = sessions;
    // Bars are rebuilt from scratch on every call. The widest label is measured in the same label
    // font that layOut and painting use, and is reset to 0 so an empty list leaves no stale width.
    m_bars = ChartModel::bars(sessions);
    const QFontMetricsF metrics(fonts().labels);
    m_widestLabel = 0;
    for (const ChartBar &bar : std::as_const(m_bars)) {
        m_widestLabel = std::max(m_widestLabel, metrics.horizontalAdvance(bar.label));
    }
    layOut();
}

QStringList ProgressChart::categories() const
{
    QStringList labels;
    for (const ChartBar &bar : m_bars) {
        labels << bar.label;
    }
    return labels;
}

QStringList ProgressChart::shownLabels() const
{
    QStringList labels;
    for (const ChartText &date : m_layout.dates) {
        labels << date.text;
    }
    return labels;
}

QList<int> ProgressChart::sessionIndexes() const
{
    QList<int> indexes;
    for (const ChartBar &bar : m_bars) {
        indexes << bar.session;
    }
    return indexes;
}

ChartFonts ProgressChart::fonts() const
{
    // All three fonts start from the widget's font: the title is bold, the labels and legend are
    // 10% smaller. A 10 pt font gives 9 pt labels. A 13 px font gives lround(11.7) = 12 px, never
    // below 1.
    ChartFonts fonts { font(), font(), font() };
    fonts.title.setBold(true);
    // pointSizeF is -1 when the font was set in pixels, so the pixel size is scaled instead.
    if (fonts.labels.pointSizeF() > 0) {
        fonts.labels.setPointSizeF(fonts.labels.pointSizeF() * 0.9);
    } else {
        fonts.labels.setPixelSize(std::max(1, int(std::lround(fonts.labels.pixelSize() * 0.9))));
    }
    fonts.legend = fonts.labels;
    return fonts;
}

void ProgressChart::layOut()
{
    m_layout = ChartModel::layOut(size(), m_bars, m_widestLabel, fonts());
    // The old tip area belongs to the old layout, so it is dropped.
    m_tipArea = QRect();
    update();
}

void ProgressChart::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font changes the label widths, so the labels are measured again and the chart laid out
    // anew.
    if (event->type() == QEvent::FontChange) {
        setSessions(m_sessions);
    }
}

void ProgressChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void ProgressChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintChart(painter, m_layout, m_bars, fonts(), palette().window());
}

QString ProgressChart::tipAt(QPointF point, QRect *area) const
{
    // Legend entries are tested before bars. A point on an entry whose name shows whole yields an
    // empty tip, which hides any tip shown.
    for (const LegendEntry &entry : m_layout.legend) {
        if (legendEntry(entry).contains(point)) {
            // The whole name of an entry that a narrow chart cuts short.
            *area = legendEntry(entry).toAlignedRect();
            return entry.name.text == entry.wholeName ? QString() : entry.wholeName;
        }
    }
    // Negative when the point is on no bar.
    const int bar = m_layout.barAt(point);
    if (bar < 0) {
        return {};
    }
    const QRectF &plot = m_layout.plot;
    // Each bar owns an equal share of the plot's width. With share 30 and the plot starting at x
    // 40, bar 2 covers x 100 to 130 over the full plot height.
    const qreal share = m_layout.barShare();
    *area = QRectF(plot.left() + bar * share, plot.top(), share, plot.height()).toAlignedRect();
    return ChartModel::tip(m_sessions.at(m_bars.at(bar).session));
}

void ProgressChart::mouseMoveEvent(QMouseEvent *event)
{
    // While the tip is up and the pointer stays in its area, nothing is recomputed, so the tip
    // stays put.
    if (m_tipArea.contains(event->position().toPoint()) && QToolTip::isVisible()) {
        return;
    }
    QRect area;
    const QString tip = tipAt(event->position(), &area);
    if (tip.isEmpty()) {
        m_tipArea = QRect();
        QToolTip::hideText();
    } else {
        m_tipArea = area;
        // Giving the area to QToolTip makes it hide the tip once the pointer leaves that
        // rectangle.
        QToolTip::showText(event->globalPosition().toPoint(), tip, this, area);
    }
}

void ProgressChart::mousePressEvent(QMouseEvent *event)
{
    // Only a left click on a bar counts; any other button gives -1.
    const int bar = event->button() == Qt::LeftButton ? m_layout.barAt(event->position()) : -1;
    if (bar >= 0) {
        emit sessionClicked(m_bars.at(bar).session);
    }
}

void ProgressChart::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Cleared so that coming back in shows a tip again, even over the same bar.
    m_tipArea = QRect();
    QToolTip::hideText();
}
