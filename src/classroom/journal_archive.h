// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_system.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// Before a session, a game folder whose profile folder holds many journals has them all moved into
// `personnalisation/archives/<date and time>/`, so the game's numbering starts again from 1 and never
// reaches the hundredth file, which the game replaces at every run.
namespace JournalArchive {

// From this many profile files on, all of them are archived.
inline constexpr int threshold = 90;

// Moves one file to a path that does not exist yet, keeping its bytes and modification date. On failure
// returns false and sets *error to the reason, in French.
using FileMover = std::function<bool(const QString &from, const QString &to, QString *error)>;

// The machine's own move: a rename where the two paths share a disk; across disks a copy, checked byte for
// byte and for its date, and synced to the disk with its folder, before the original is removed. Never
// replaces a file.
bool moveFile(const QString &from, const QString &to, QString *error);

// Puts a file or a folder's entries on the disk; the failure, if any.
using DiskSync = std::function<std::optional<FileError>(const QString &path)>;
// moveFile with the syncing given: tests see when it is asked for, and make it fail.
bool moveFileSyncing(const QString &from, const QString &to, QString *error, const DiskSync &sync);

// The names of the profile files (regular files named as the game names them) in gameFolder's profile
// folder, in no particular order.
QStringList profileFileNames(const QString &gameFolder);

struct Outcome
{
    int moved = 0; // files now in the archive
    QString archive; // the sub-folder they went to, empty if none
    QString problem; // why nothing was archived after all, in French; empty if all went well
};

// Archives every profile file of gameFolder once there are `threshold` or more, into a new sub-folder named
// for `now` ("2026-12-17 09-30", then "2026-12-17 09-30 (2)" and so on if taken). If a move fails, the
// files already moved go back and the empty sub-folder is removed: nothing is archived, nothing lost.
Outcome archiveIfFull(const QString &gameFolder, const QDateTime &now, const FileMover &move = moveFile);

} // namespace JournalArchive
