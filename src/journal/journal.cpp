// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"

Journal::Journal()
    : Journal(&QTime::currentTime, TimeFormat::fromProcessLocale())
{ }

Journal::Journal(Clock clock, TimeFormat timeFormat)
    : m_clock(clock ? std::move(clock) : Clock(&QTime::currentTime))
    , m_timeFormat(std::move(timeFormat))
{ }

void Journal::AddEvent(QStringView text)
{
    QString line = m_timeFormat.format(m_clock());
    line += QStringLiteral(" - ");
    line += text;
    m_lines.append(line);
}

void Journal::AddLine(QStringView text)
{
    m_lines.append(text.toString());
}

void Journal::ClearJournal()
{
    m_lines.clear();
}

void Journal::setTimeFormat(TimeFormat timeFormat)
{
    m_timeFormat = std::move(timeFormat);
}

void Journal::reloadRegionalSettings()
{
    m_timeFormat = TimeFormat::fromProcessLocale();
}
