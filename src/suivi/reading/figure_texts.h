// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How the follow-up window and the spreadsheet export write a session's figures.
namespace JournalReader {

// "1 h 02 min 05 s", "12 min 04 s", "45 s".
QString formatDuration(int seconds);
// "09:05:03", or an empty text for -1.
QString formatTimeOfDay(int secondsFromMidnight);
// How the window and the export name a help level: "aucune", "barres", "couleurs".
QString helpLevelName(int level);

} // namespace JournalReader
