// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// A learner's folder keeps, beside the journals whose bytes the game fixes, a small index of the sessions
// started from the chooser: `seances.txt`, UTF-8 text, a header line then one line per session, its fields
// separated by tabs: the date and time it started (ISO 8601, local time), the edition's program
// ("classer" or "classer3"), and the name of the profile file it wrote, empty if it wrote none (the game
// closed without FIN, crashed or was killed). A game that could not be started has no line.
namespace SessionIndex {

QString path(const QString &gameFolder);

// The profile files of a game folder as they are now, to tell afterwards which one the game wrote.
using Snapshot = QHash<QString, QPair<qint64, QDateTime>>;
Snapshot snapshot(const QString &gameFolder);
// The profile file that appeared or changed since `before` (the newest, if several), or an empty text.
QString newJournal(const QString &gameFolder, const Snapshot &before);

// Appends a session's line, writing the header first into a new index. False, with the reason, on failure.
bool append(const QString &gameFolder, const QDateTime &started, const QString &edition,
    const QString &journal, QString *error);

// One session as the index notes it.
struct Entry
{
    QDateTime started;
    QString edition; // the program's name, as written
    QString journal; // a profile file's name, or empty
};

// The sessions of a game folder's index, in the order written; a line that does not read as one, or whose
// journal is not named as a profile file, is passed over (its journal left empty). No index, or one that is
// not a regular file: none.
QList<Entry> read(const QString &gameFolder);

} // namespace SessionIndex
