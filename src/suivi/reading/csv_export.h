// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_session.h"

#include "platform/file_system.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The sessions as the adult takes them away: in a spreadsheet.
namespace JournalReader {

// The sessions as a table for a spreadsheet: UTF-8 with a byte-order mark (so that spreadsheets on
// Windows take it as UTF-8), fields separated by semicolons, CR LF line ends, one header line, one line per
// session in the order given. Columns are only ever added at the end, so that a spreadsheet made for an
// earlier export still finds its own.
QByteArray exportCsv(const QList<JournalSession> &sessions);
// Writes that table to `path`, whole or not at all: a full disk leaves what was there before.
std::optional<FileError> saveCsv(const QString &path, const QList<JournalSession> &sessions);

} // namespace JournalReader
