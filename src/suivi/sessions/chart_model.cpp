// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/chart_model.h"

#include "suivi/reading/figure_texts.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace ChartModel {

QString seriesName(int series)
{
    // Any index other than 0 to 2 gets the line's name.
    switch (series) {
    case 0:
        return QStringLiteral("Correctes");
    case 1:
        return QStringLiteral("Partielles ou vides");
    case 2:
        return QStringLiteral("Incorrectes");
    default:
        return QStringLiteral("Parties réussies");
    }
}

QList<ChartBar> bars(const QList<JournalSession> &sessions)
{
    QList<ChartBar> bars;
    QHash<QString, int> sameDay;
    const QLocale french(QLocale::French);
    // i counts every session, skipped ones too, so each bar's index still points into the list
    // given.
    for (qsizetype i = 0; i < sessions.size(); ++i) {
        const JournalSession &session = sessions.at(i);
        if (!session.readable) {
            continue;
        }
        const SessionSummary &s = session.summary;
        // Each bar's date tells it from the others: a second session of the same day gets a number.
        const QString day = french.toString(session.startDate(), QStringLiteral("dd/MM"));
        // The count is kept by "dd/MM" alone: a third session on 05/03 becomes "05/03 (3)", even
        // when the three fall in different years.
        const int n = ++sameDay[day];
        bars.append({ int(i), n == 1 ? day : QStringLiteral("%1 (%2)").arg(day).arg(n), s.checks.correct,
            s.checks.partial(), s.checks.incorrect, s.gamesFinished });
    }
    return bars;
}

int highest(const QList<ChartBar> &bars)
{
    int highest = 0;
    for (const ChartBar &bar : bars) {
        // A bar's height is its stacked checks, and the games' point can stand above it, so both
        // count.
        highest = std::max({ highest, bar.checks(), bar.games });
    }
    return highest;
}

ValueAxis valueAxis(int highest, int room)
{
    // Room is kept between 1 and 10 intervals, and the axis reaches 4 even when every bar is
    // lower.
    const qint64 intervals = std::clamp(room, 1, 10);
    const qint64 top = std::max(4, highest);
    // above(step) is the number of intervals of `step` needed to reach top, rounded up.
    const auto above = [top](qint64 step) { return (top + step - 1) / step; };
    qint64 step = 1;
    // Steps go 1, 2, 5, 10, 20, 50 and so on until they fit: for highest 37 and room 5, step 5
    // needs 8 intervals and step 10 needs 4, which gives top 40 and step 10.
    for (qint64 scale = 1; above(step) > intervals; scale *= 10) {
        for (const qint64 multiple : { 1, 2, 5 }) {
            step = multiple * scale;
            if (above(step) <= intervals) {
                break;
            }
        }
    }
    return { int(above(step) * step), int(step) };
}

int labelStep(qreal barWidth, qreal labelRoom)
{
    if (barWidth <= 0) {
        return 1;
    }
    // The small margin keeps an exact ratio such as 30 / 10 at 3, not 4, when floating point lands
    // just above it.
    return std::max(1, int(std::ceil(labelRoom / barWidth - 1e-9)));
}

QList<int> labelledBars(int barCount, int step)
{
    QList<int> labelled;
    step = std::max(1, step);
    // Starting at (barCount - 1) % step ensures the newest bar is labelled: 10 bars with step 3
    // give 0, 3, 6 and 9, and no bars give an empty list.
    for (int bar = barCount > 0 ? (barCount - 1) % step : 0; bar < barCount; bar += step) {
        labelled << bar;
    }
    return labelled;
}

QString tip(const JournalSession &session)
{
    const SessionSummary &s = session.summary;
    // Without a learner's name, the tip starts at the date.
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

} // namespace ChartModel
