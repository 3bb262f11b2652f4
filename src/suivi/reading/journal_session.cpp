// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/reading/journal_session.h"

#include "journal/windows1252.h"
#include "suivi/reading/journal_lines.h"
#include "suivi/reading/journal_parser.h"

#include <algorithm>

// Each verdict raises exactly one counter, so total() equals the number of add calls.
void CheckCounts::add(JournalVerdict verdict)
{
    switch (verdict) {
    case JournalVerdict::Correct:
        ++correct;
        break;
    case JournalVerdict::CorrectIncomplete:
        ++incomplete;
        break;
    case JournalVerdict::Incorrect:
        ++incorrect;
        break;
    case JournalVerdict::Empty:
        ++empty;
        break;
    }
}

CheckCounts &CheckCounts::operator+=(const CheckCounts &other)
{
    correct += other.correct;
    incomplete += other.incomplete;
    incorrect += other.incorrect;
    empty += other.empty;
    return *this;
}

// The durations are added up, while the highest help level is kept as a maximum, not a sum.
SessionSummary &SessionSummary::operator+=(const SessionSummary &other)
{
    duration += other.duration;
    gamesFinished += other.gamesFinished;
    checks += other.checks;
    helpClicks += other.helpClicks;
    highestHelpLevel = std::max(highestHelpLevel, other.highestHelpLevel);
    ended = ended || other.ended;
    return *this;
}

QDate JournalSession::startDate() const
{
    // An invalid modification time gives a null date.
    if (!modified.isValid()) {
        return {};
    }
    QDate end = modified.date();
    // Saved just after midnight with a last line of the evening before: the end was that evening.
    const int savedAt = modified.time().msecsSinceStartOfDay() / 1000;
    // Example: saved at 00:10 (600 s) with a last line at 23:55 (86100 s). The difference of 85500
    // exceeds 43200, so the end is the day before. The midnights counted are then taken off as
    // well.
    if (summary.endTime >= 0 && summary.endTime - savedAt > JournalReader::midnightThreshold) {
        end = end.addDays(-1);
    }
    return end.addDays(-summary.midnights);
}

QString JournalSession::text() const
{
    if (utf8) {
        // Falls back to QString::fromUtf8 when decodeUtf8 gives nothing (all-ASCII or invalid
        // bytes). Invalid sequences then show as U+FFFD.
        return JournalLines::decodeUtf8(bytes).value_or(QString::fromUtf8(bytes));
    }
    return Windows1252::decode(bytes);
}
