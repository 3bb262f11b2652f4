// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/reading/figure_texts.h"

#include <QTime>

namespace JournalReader {

QString formatDuration(int seconds)
{
    // Each unit is split from the total: 3725 seconds gives 1 hour, 2 minutes and 5 seconds.
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const int rest = seconds % 60;
    // Leading units are dropped while they are zero, but any unit after the first is padded: 65
    // seconds gives "1 min 05 s".
    if (hours > 0) {
        return QStringLiteral("%1 h %2 min %3 s")
            .arg(hours)
            .arg(minutes, 2, 10, QLatin1Char('0'))
            .arg(rest, 2, 10, QLatin1Char('0'));
    }
    if (minutes > 0) {
        return QStringLiteral("%1 min %2 s").arg(minutes).arg(rest, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1 s").arg(rest);
}

QString formatTimeOfDay(int secondsFromMidnight)
{
    // Any negative value, not only -1, gives an empty text.
    if (secondsFromMidnight < 0) {
        return {};
    }
    // QTime wraps past midnight, so 86405 seconds gives "00:00:05".
    return QTime(0, 0).addSecs(secondsFromMidnight).toString(QStringLiteral("HH:mm:ss"));
}

QString helpLevelName(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("barres");
    case 2:
        return QStringLiteral("couleurs");
    // Level 0 and any level other than 1 or 2 are named "aucune".
    default:
        return QStringLiteral("aucune");
    }
}

} // namespace JournalReader
