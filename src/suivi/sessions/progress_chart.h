// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/sessions/chart_layout.h"

#include <QWidget>

// Checks by verdict (stacked bars) and games finished (a line), session after session in the order they
// were played, so that progress over the weeks shows at a glance. Files that are not journals are left out.
// The pointer on a session's bar tells its figures, a click chooses it.
class ProgressChart : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressChart(QWidget *parent = nullptr);

    // sessions in the order to show; the signal gives back the index into this list.
    void setSessions(const QList<JournalSession> &sessions);
    // The sessions' dates, one per bar, numbered when a day has more than one.
    QStringList categories() const;
    // The dates the axis shows under their bars: one in k when all of them would not fit side by side, the
    // newest always.
    QStringList shownLabels() const;
    // One entry per bar: the index of its session in the list given to setSessions.
    QList<int> sessionIndexes() const;
    // Where everything is drawn at the widget's present size.
    const ChartLayout &chartLayout() const { return m_layout; }

signals:
    void sessionClicked(int sessionIndex);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ChartFonts fonts() const;
    void layOut();
    // The tip for a point: a bar's session, or a legend entry's name that the legend cuts short.
    QString tipAt(QPointF point, QRect *area) const;

    QList<JournalSession> m_sessions;
    QList<ChartBar> m_bars;
    qreal m_widestLabel = 0;
    ChartLayout m_layout;
    QRect m_tipArea; // of the tip shown, which moves on only once the pointer leaves it
};
