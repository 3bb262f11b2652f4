// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

// The regional long time format: how a time of day is written in the user's region, written by Qt.
//
// A C library pattern uses strftime's conversions (%H %I %M %S %p %P %T %r %R %l %k %%, the flags - _ 0 and
// the modifiers E O), the rest is literal text; time zone fields are left out and unknown conversions
// dropped. %l and %k write the hour without padding, so a region without leading zeros gives "9:05:03",
// never " 9:05:03".
class TimeFormat
{
public:
    // The 24-hour "HH:MM:SS" form, used wherever the region gives no time format.
    TimeFormat();
    // An empty (or blank) pattern means the 24-hour fallback. %r expands to twelveHourPattern.
    TimeFormat(const QString &pattern, const QString &amText, const QString &pmText,
        const QString &twelveHourPattern = QStringLiteral("%I:%M:%S %p"));

    // Reads the process's regional settings (LC_ALL, LC_TIME, LANG on POSIX systems). Call it again when the
    // application learns that the settings changed.
    static TimeFormat fromProcessLocale();
    // A QLocale time format ("HH:mm:ss", "h:mm:ss AP", quoted text; "t" dropped).
    static TimeFormat fromQtPattern(const QString &qtPattern, const QString &amText, const QString &pmText);
    // A time format of Windows' regional settings ("HH:mm:ss", "h:mm:ss tt", quoted text), with the
    // region's designators; "t" writes their first letter.
    static TimeFormat fromWindowsPicture(
        const QString &picture, const QString &amText, const QString &pmText);

    QString format(QTime time) const;
    // hour 0 to 23, minute and second 0 to 59.
    QString format(int hour, int minute, int second) const;

private:
    // Qt's pattern for the hours before noon and after, each with its designator written in as text, in
    // pieces written one after the other.
    QStringList m_patterns[2];
    bool m_twelveHour = false; // its "h" fields are of a 12-hour clock
};

// A Windows time format picture as the C library pattern that writes the same ("h:mm:ss tt" is
// "%-I:%M:%S %p"), so that both systems' settings go through one translation.
QString strftimeFromWindowsPicture(QStringView picture);
