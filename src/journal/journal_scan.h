// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/journal_reader.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <vector>

// The reader's one pass over a journal's Windows-1252 bytes, for journal_reader.cpp only: it reads the lines,
// checks that they follow as a journal's do, and sums them up into games and a summary as it goes.
namespace JournalScan {

// A step back in the times of day larger than this is taken as midnight; a smaller one as the clock being
// set back (a time server, the change of summer time), which adds no time.
inline constexpr int midnightThreshold = 12 * 3600;
inline constexpr int secondsPerDay = 24 * 3600;

// What a scan keeps besides the summary; each keeps what the one before it does. A folder's sessions keep
// only their summaries: long journals would hold 48 bytes a game and 16 a line for nothing.
enum class Keep { Summary, Games, Records };

struct Result
{
    QString problem; // the text is not a journal
    QString cutNote; // the journal stops short of a complete last line
    int recordCount = 0;
    SessionSummary summary; // midnights included
    QList<JournalGame> games;
    std::vector<JournalRecord> records;
};

Result scan(QByteArrayView text, Keep keep);

} // namespace JournalScan
