// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/journal_format.h"
#include "journal/time_format.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>
#include <QTime>
#include <functional>

// A line of the journal: an event line (time of day, " - ", event text) or a verdict line (four spaces and a
// word). Plain text, so the journal is a QStringList.
using JournalLine = QString;

// What the player did, as text lines in order, kept in memory until the profile file is saved.
class Journal
{
public:
    using Clock = std::function<QTime()>;

    // The local time of day, in the process's regional long time format.
    Journal();
    // Tests fix the clock and the format.
    Journal(Clock clock, TimeFormat timeFormat);

    // Appends "time - text", the time of day in the regional long time format.
    void AddEvent(QStringView text);
    // Appends text unchanged (a verdict line).
    void AddLine(QStringView text);
    void ClearJournal();

    // Every line, oldest first.
    const QList<JournalLine> &lines() const { return m_lines; }
    // The lines as the profile file holds them, encoded as they are added so that leaving only writes them.
    const QByteArray &fileBytes() const { return m_fileBytes; }

    const TimeFormat &timeFormat() const { return m_timeFormat; }
    void setTimeFormat(TimeFormat timeFormat);
    // Reads the regional time format again: at start-up, and when the application is told the locale changed.
    void reloadRegionalSettings();

private:
    Clock m_clock;
    TimeFormat m_timeFormat;
    QList<JournalLine> m_lines;
    QByteArray m_fileBytes;
};
