// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_session.h"

#include <QList>
#include <QString>
#include <QStringView>

// Reading a folder of profile files into sessions. Only reads: nothing here opens a file for writing.
namespace JournalReader {

// Files larger than this are listed with a note and not read.
inline constexpr qint64 defaultMaxBytes = 50 * 1024 * 1024;
// All files of a folder together: beyond this the older ones are listed with a note and not read.
inline constexpr qint64 defaultFolderBytes = 100 * 1024 * 1024;

// Every profile file of folder, oldest modification first (equal times: by number), each read once with its
// games and its bytes. Anything that keeps a file from being read as a journal becomes its session's note;
// only regular files are opened, as a named pipe would block its reader.
QList<JournalSession> readFolder(
    const QString &folder, qint64 maxBytes = defaultMaxBytes, qint64 folderBytes = defaultFolderBytes);

} // namespace JournalReader
