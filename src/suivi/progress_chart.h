// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/journal_reader.h"

#include <QChartView>

class QBarCategoryAxis;
class QBarSet;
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
    // The category labels, one per bar (for tests and for the status line).
    QStringList categories() const { return m_categories; }
    // One entry per bar: the index of its session in the list given to setSessions.
    const QList<int> &sessionIndexes() const { return m_sessionIndexes; }

signals:
    void sessionClicked(int sessionIndex);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Labels stand upright when lying down they would not fit beside each other.
    void fitLabels();
    // The tool tip of a bar, made when it is hovered.
    QString tip(int bar) const;

    QList<JournalSession> m_sessions;
    QBarSet *m_correct;
    QBarSet *m_partial;
    QBarSet *m_incorrect;
    QStackedBarSeries *m_bars;
    QLineSeries *m_games;
    QBarCategoryAxis *m_axisX;
    QValueAxis *m_axisY;
    QStringList m_categories;
    QList<int> m_sessionIndexes;
};
