// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_session.h"

#include <QList>
#include <QString>

// What the sessions chart shows, worked out from the sessions alone: one bar a journal in the order given,
// its checks stacked by verdict, a line through the games finished, and the axes' ticks and labels.

struct ChartBar
{
    int session = 0; // its index in the sessions given
    QString label; // "dd/MM", numbered "dd/MM (2)" for a second session of the same day
    int correct = 0;
    int partial = 0; // partly correct or empty
    int incorrect = 0;
    int games = 0; // finished

    int checks() const { return correct + partial + incorrect; }
};

// The values' axis: from 0 to `top`, a tick every `step`, `top` a multiple of it.
struct ValueAxis
{
    int top = 4;
    int step = 1;

    int intervals() const { return top / step; }
    bool operator==(const ValueAxis &) const = default;
};

namespace ChartModel {

// The series' names, in the legend's order: the three verdicts from the bottom of a bar up, then the line.
inline constexpr int seriesCount = 4;
QString seriesName(int series);

// The sessions that are journals, in the order given; files that are not journals have no bar.
QList<ChartBar> bars(const QList<JournalSession> &sessions);
// The highest bar or point.
int highest(const QList<ChartBar> &bars);
// As many intervals as `room` allows (ten at most), a round step apart (1, 2, 5, 10, 20...), up to at least
// `highest`; an empty chart's axis still goes up to 4.
ValueAxis valueAxis(int highest, int room);
// Shows one label in `step` where a label and a gap need `labelRoom` pixels and each bar has `barWidth`.
int labelStep(qreal barWidth, qreal labelRoom);
// The bars labelled, one in `step` counted back from the newest, which is always labelled.
QList<int> labelledBars(int barCount, int step);
// What the pointer on a session's bar tells: who played where several learners share the chart, the day,
// time and file, the checks by verdict and the games finished.
QString tip(const JournalSession &session);

} // namespace ChartModel
