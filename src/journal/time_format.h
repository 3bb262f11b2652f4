// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTime>

// The regional long time format: how a time of day is written in the user's region.
//
// The pattern uses strftime's conversions (%H %I %M %S %p %P %T %r %R %l %k %%, the flags - _ 0 and the
// modifiers E O), the rest is literal text; time zone fields are left out and unknown conversions dropped.
// %l and %k write the hour without padding, so a region without leading zeros gives "9:05:03", never "
// 9:05:03".
class TimeFormat
{
public:
    // The 24-hour "HH:MM:SS" form, used wherever the region gives no time format.
    TimeFormat();
    // An empty (or blank) pattern means the 24-hour fallback. %r expands to twelveHourPattern.
    TimeFormat(QString pattern, QString amText, QString pmText,
        QString twelveHourPattern = QStringLiteral("%I:%M:%S %p"));

    // Reads the process's regional settings (LC_ALL, LC_TIME, LANG on POSIX systems). Call it again when the
    // application learns that the settings changed.
    static TimeFormat fromProcessLocale();
    // Translates a QLocale time format ("HH:mm:ss", "h:mm:ss AP", quoted text; "t" dropped) into a
    // TimeFormat.
    static TimeFormat fromQtPattern(const QString &qtPattern, QString amText, QString pmText);

    QString format(QTime time) const;
    // hour 0 to 23, minute and second 0 to 59.
    QString format(int hour, int minute, int second) const;

    const QString &pattern() const { return m_pattern; }
    const QString &amText() const { return m_amText; }
    const QString &pmText() const { return m_pmText; }

private:
    void appendExpansion(
        QString &out, QStringView pattern, int hour, int minute, int second, int depth) const;

    QString m_pattern;
    QString m_amText;
    QString m_pmText;
    QString m_twelveHourPattern;
};
