// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_lines.h"
#include "suivi/reading/journal_session.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

namespace JournalReader {

// A step back in the times of day larger than this is taken as midnight; a smaller one as the clock being
// set back (a time server, the change of summer time), which adds no time.
inline constexpr int midnightThreshold = 12 * 3600;

// How a journal's lines read, once through.
struct LinesRead
{
    QString problem; // the text is not a journal
    QString cutNote; // the journal stops short of a complete last line
    int records = 0;
    int midnights = 0;
};

// Reads Windows-1252 bytes line by line, checks that the lines follow as a journal's do (a verdict right
// after each check and nowhere else, "Début" first or not at all), and gives each record, with its line
// number and elapsed time, to onRecord once the next line is known: a check whose verdict never comes is
// left out. Stops at the first line that is not a journal's.
LinesRead readLines(QByteArrayView windows1252, const std::function<void(const JournalRecord &)> &onRecord);

// A file's content as a session, its games and summary counted as its lines are read: Windows-1252 as the
// game writes it, or UTF-8 as another program may have saved it again. The file's own fields (path, name,
// number, date, size) are the caller's.
JournalSession parse(const QByteArray &bytes);

} // namespace JournalReader
