// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/progress_chart.h"

#include "suivi/reading/figure_texts.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QHash>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace {

// The colours of the verdict faces, a little softened for large areas.
const QColor correctColour(0x3C, 0x9A, 0x4E);
const QColor partialColour(0xA6, 0xA6, 0xA6);
const QColor incorrectColour(0xCF, 0x4A, 0x3E);
const QColor gamesColour(0x1F, 0x5F, 0xA8);
constexpr int chartMargin = 4;
// What a value's label needs beside its text's height: Qt Charts' padding of 4 pixels above and below it,
// and the margins of the text item that draws it.
constexpr qreal valueLabelSpacing = 12;

void setValues(QBarSet *set, const QList<qreal> &values)
{
    bool same = set->count() == values.size();
    for (qsizetype i = 0; same && i < values.size(); ++i) {
        same = set->at(i) == values.at(i);
    }
    if (!same) {
        set->remove(0, set->count());
        set->append(values);
    }
}

} // namespace

ProgressChart::ProgressChart(QWidget *parent)
    : QChartView(parent)
    , m_correct(new QBarSet(QStringLiteral("Correctes")))
    , m_partial(new QBarSet(QStringLiteral("Partielles ou vides")))
    , m_incorrect(new QBarSet(QStringLiteral("Incorrectes")))
    , m_bars(new QStackedBarSeries)
    , m_games(new QLineSeries)
    , m_axisX(new QCategoryAxis)
    , m_axisY(new QValueAxis)
{
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(260, 200);
    setFocusPolicy(Qt::NoFocus); // a picture; the table is where the keyboard goes

    // Made once: a new chart costs more than the data of a hundred sessions.
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(QStringLiteral("Vérifications et parties réussies par séance"));
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setShowToolTips(true); // the whole name of a marker that a narrow chart cuts short
    QFont small = chart->legend()->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    chart->legend()->setFont(small);
    chart->setMargins(QMargins(chartMargin, chartMargin, chartMargin, chartMargin));

    m_correct->setColor(correctColour);
    m_partial->setColor(partialColour);
    m_incorrect->setColor(incorrectColour);
    for (QBarSet *set : { m_correct, m_partial, m_incorrect }) {
        set->setBorderColor(set->color().darker(120));
    }
    m_games->setName(QStringLiteral("Parties réussies"));
    m_games->setPen(QPen(gamesColour, 2.5));
    m_games->setPointsVisible(true);
    m_games->setMarkerSize(7);

    m_bars->append({ m_correct, m_partial, m_incorrect });
    m_bars->setBarWidth(0.6);
    chart->addSeries(m_bars);
    chart->addSeries(m_games);

    m_axisX->setLabelsFont(small);
    m_axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Upright lines would only cross the bars; the ticks under the axis mark the dates shown.
    m_axisX->setGridLineVisible(false);
    chart->addAxis(m_axisX, Qt::AlignBottom);
    m_bars->attachAxis(m_axisX);
    m_games->attachAxis(m_axisX);
    m_axisY->setLabelFormat(QStringLiteral("%d"));
    m_axisY->setLabelsFont(small);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    m_bars->attachAxis(m_axisY);
    m_games->attachAxis(m_axisY);

    connect(m_bars, &QAbstractBarSeries::clicked, this, [this](int index, QBarSet *) {
        if (index >= 0 && index < m_sessionIndexes.size()) {
            emit sessionClicked(m_sessionIndexes.at(index));
        }
    });
    connect(m_bars, &QAbstractBarSeries::hovered, this, [this](bool inside, int index, QBarSet *) {
        if (inside && index >= 0 && index < m_sessionIndexes.size()) {
            QToolTip::showText(QCursor::pos(), tip(index), this);
        } else {
            QToolTip::hideText();
        }
    });
    connect(chart, &QChart::plotAreaChanged, this, [this](const QRectF &plot) {
        m_plotHeight = plot.height();
        fitAxes();
    });

    QChart *previous = this->chart();
    setChart(chart);
    delete previous; // QChartView gives up its first chart without deleting it
    setSessions({});
}

void ProgressChart::setSessions(const QList<JournalSession> &sessions)
{
    m_sessions = sessions;
    m_categories.clear();
    m_sessionIndexes.clear();

    QList<qreal> correct, partial, incorrect;
    QList<QPointF> games;
    QHash<QString, int> sameDay;
    int highest = 0;
    const QLocale french(QLocale::French);
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        const JournalSession &session = sessions.at(i);
        if (!session.readable) {
            continue;
        }
        const SessionSummary &s = session.summary;
        // Category labels must differ: a second session of the same day gets a number.
        const QString day = french.toString(session.startDate(), QStringLiteral("dd/MM"));
        const int n = ++sameDay[day];
        m_categories << (n == 1 ? day : QStringLiteral("%1 (%2)").arg(day).arg(n));
        m_sessionIndexes << int(i);
        correct << s.checks.correct;
        partial << s.checks.partial();
        incorrect << s.checks.incorrect;
        games << QPointF(double(m_categories.size() - 1), s.gamesFinished);
        highest = std::max({ highest, s.checks.total(), s.gamesFinished });
    }

    // Qt Charts makes the bars again for every change: what has not changed, as when the same folder is read
    // again, is left as it is.
    setValues(m_correct, correct);
    setValues(m_partial, partial);
    setValues(m_incorrect, incorrect);
    if (m_games->points() != games) {
        m_games->replace(games);
    }
    const QFontMetricsF labelMetrics(m_axisX->labelsFont());
    m_widestCategory = 0;
    for (const QString &label : std::as_const(m_categories)) {
        m_widestCategory = std::max(m_widestCategory, labelMetrics.horizontalAdvance(label));
    }
    m_newestWidth = m_categories.isEmpty() ? 0 : labelMetrics.horizontalAdvance(m_categories.constLast());
    fitLabels();
    // Each bar stands on its index, half a step from either edge.
    m_axisX->setRange(-0.5, double(std::max<qsizetype>(m_categories.size(), 1)) - 0.5);

    m_highest = highest;
    fitValues();
}

QString ProgressChart::tip(int bar) const
{
    const JournalSession &session = m_sessions.at(m_sessionIndexes.at(bar));
    const SessionSummary &s = session.summary;
    // Where several learners' sessions share the chart, each bar says who played.
    const QString who = session.learner.isEmpty() ? QString() : session.learner + QStringLiteral(" : ");
    return who
        + QStringLiteral("%1, %2 (%3)\n%4 correctes, %5 partielles ou vides, %6 incorrectes\n"
                         "%7 parties réussies")
              .arg(QLocale(QLocale::French).toString(session.startDate(), QStringLiteral("dddd d MMMM yyyy")),
                  JournalReader::formatTimeOfDay(s.startTime), session.fileName)
              .arg(s.checks.correct)
              .arg(s.checks.partial())
              .arg(s.checks.incorrect)
              .arg(s.gamesFinished);
}

void ProgressChart::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    fitLabels();
}

void ProgressChart::fitAxes()
{
    // Changing an axis lays the chart out again, which says that the plot has changed: once is enough.
    if (m_fitting) {
        return;
    }
    m_fitting = true;
    fitLabels();
    fitValues();
    m_fitting = false;
}

void ProgressChart::fitLabels()
{
    const qsizetype count = m_categories.size();
    // The plot area is known once the chart is laid out; before that, the view's width stands for it.
    const qreal plotWidth = chart()->plotArea().width() > 0 ? chart()->plotArea().width() : width() * 0.8;
    // The axis shares its width out equally, one share more than it has labels, and wants some room around a
    // label before it stops cutting it short. Every label laid out costs Qt Charts a rich text document.
    const qsizetype fitting = std::max(1, int(plotWidth / (m_widestCategory + 16)) - 1);
    const qsizetype step = std::max<qsizetype>(1, (count + fitting - 1) / fitting);
    QList<qsizetype> bars;
    QStringList shown;
    for (qsizetype bar = count > 0 ? (count - 1) % step : count; bar < count; bar += step) {
        bars << bar;
        shown << m_categories.at(bar);
    }
    // The newest date stands under the last bar, half a bar from the edge: the chart leaves room for the
    // rest of it on the right.
    const qreal overhang = count > 0 ? m_newestWidth / 2 - plotWidth / double(count) / 2 : 0;
    QMargins margins = chart()->margins();
    margins.setRight(chartMargin + std::max(0, int(std::ceil(overhang))));
    if (margins != chart()->margins()) {
        chart()->setMargins(margins);
    }
    if (shown == m_shownLabels) {
        return;
    }
    for (const QString &label : std::as_const(m_shownLabels)) {
        m_axisX->remove(label);
    }
    m_axisX->setStartValue(-0.5);
    for (const qsizetype bar : std::as_const(bars)) {
        m_axisX->append(m_categories.at(bar), double(bar));
    }
    m_shownLabels = shown;
}

void ProgressChart::fitValues()
{
    // Qt Charts writes "..." for a value whose label is higher than a tick's share of the axis, less a few
    // pixels: as many ticks as the plot's height has room for, ten at most, a round step apart (1, 2, 5,
    // 10, 20...), and a top that is a multiple of the step. The height is the one the chart last laid its
    // plot out to, which plotArea() does not always give yet.
    const qreal plotHeight = m_plotHeight > 0 ? m_plotHeight : height() * 0.6;
    const qreal tickRoom = QFontMetricsF(m_axisY->labelsFont()).height() + valueLabelSpacing;
    const qint64 intervals = std::clamp<qint64>(qint64(plotHeight / tickRoom) - 1, 1, 10);
    const qint64 top = std::max(4, m_highest);
    qint64 step = 1;
    for (qint64 scale = 1; (top + step - 1) / step > intervals; scale *= 10) {
        for (const qint64 multiple : { 1, 2, 5 }) {
            step = multiple * scale;
            if ((top + step - 1) / step <= intervals) {
                break;
            }
        }
    }
    const qint64 roundedTop = (top + step - 1) / step * step;
    if (m_axisY->max() != double(roundedTop) || m_axisY->min() != 0) {
        m_axisY->setRange(0, double(roundedTop));
    }
    if (m_axisY->tickCount() != int(roundedTop / step + 1)) {
        m_axisY->setTickCount(int(roundedTop / step + 1));
    }
}
