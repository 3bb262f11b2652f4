// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"

#include "journal/file_encoding.h"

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
    // The bytes and the text lines grow together, so fileBytes always encodes exactly the lines,
    // in the same order.
    ProfileFileEncoding::appendLine(m_fileBytes, line);
    m_lines.append(line);
}

void Journal::AddLine(QStringView text)
{
    ProfileFileEncoding::appendLine(m_fileBytes, text);
    m_lines.append(text.toString());
}

void Journal::ClearJournal()
{
    m_lines.clear();
    // Both are cleared together to keep that correspondence.
    m_fileBytes.clear();
}

void Journal::setTimeFormat(TimeFormat timeFormat)
{
    m_timeFormat = std::move(timeFormat);
}

void Journal::reloadRegionalSettings()
{
    // Only lines added later use the new format; lines already written keep theirs.
    m_timeFormat = TimeFormat::fromProcessLocale();
}
