// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_session.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

// Reading folders of profile files into sessions. Only reads: nothing here opens a file for writing.
namespace JournalReader {

// Files larger than this are listed with a note and not read.
inline constexpr qint64 defaultMaxBytes = 50 * 1024 * 1024;
// All files of one reading together (a folder and its archives, or every learner's): beyond this the older
// ones are listed with a note and not read. A class's year of journals is some tens of megabytes; this
// leaves room for several, and bounds what the window holds in memory.
inline constexpr qint64 defaultReadingBytes = 256 * 1024 * 1024;

// A folder whose profile files one reading takes in, and how its sessions are marked.
struct JournalPlace
{
    QString folder;
    QString archive; // copied to each session's `archive`
    QString learner; // copied to each session's `learner`
};

// Told after each file of a reading how many of them are done, of how many.
using ReadProgress = std::function<void(int done, int total)>;

// Every profile file of the places, oldest modification first (equal times: by number, then in the order
// of the places), each read once with its games and its bytes. Anything that keeps a file from being read as
// a journal becomes its session's note; only regular files are opened, as a named pipe would block its
// reader. Where the files hold more than readingBytes together, the oldest let their bytes and games go until
// the rest fit, and are listed with a note.
QList<JournalSession> readPlaces(const QList<JournalPlace> &places, qint64 maxBytes = defaultMaxBytes,
    qint64 readingBytes = defaultReadingBytes, const ReadProgress &progress = {});

// The profile files of one folder, as readPlaces reads them.
QList<JournalSession> readFolder(
    const QString &folder, qint64 maxBytes = defaultMaxBytes, qint64 readingBytes = defaultReadingBytes);

} // namespace JournalReader
