// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_session.h"

#include <QChartView>

class QBarSet;
class QCategoryAxis;
class QLineSeries;
class QStackedBarSeries;
class QValueAxis;

// Checks by verdict (stacked bars) and games finished (a line), session after session in the order they
// were played, so that progress over the weeks shows at a glance. Files that are not journals are left out.
class ProgressChart : public QChartView
{
    Q_OBJECT

public:
    explicit ProgressChart(QWidget *parent = nullptr);

    // sessions in the order to show; the signal gives back the index into this list.
    void setSessions(const QList<JournalSession> &sessions);
    // The sessions' dates, one per bar, numbered when a day has more than one.
    QStringList categories() const { return m_categories; }
    // The dates the axis shows under their bars: one in k when all of them would not fit side by side, the
    // newest always.
    QStringList shownLabels() const { return m_shownLabels; }
    // One entry per bar: the index of its session in the list given to setSessions.
    const QList<int> &sessionIndexes() const { return m_sessionIndexes; }

signals:
    void sessionClicked(int sessionIndex);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Both axes fitted to the plot the chart has just laid out.
    void fitAxes();
    // Picks k from the plot's width, as small as lets the labels shown lie side by side.
    void fitLabels();
    // Picks the values' step from the plot's height, as small as leaves each of their labels room.
    void fitValues();
    // The tool tip of a bar, made when it is hovered.
    QString tip(int bar) const;

    QList<JournalSession> m_sessions;
    QBarSet *m_correct;
    QBarSet *m_partial;
    QBarSet *m_incorrect;
    QStackedBarSeries *m_bars;
    QLineSeries *m_games;
    QCategoryAxis *m_axisX;
    QValueAxis *m_axisY;
    QStringList m_categories;
    qreal m_widestCategory = 0;
    qreal m_newestWidth = 0;
    int m_highest = 0; // of the bars and the line
    qreal m_plotHeight = 0;
    bool m_fitting = false;
    QStringList m_shownLabels;
    QList<int> m_sessionIndexes;
};
