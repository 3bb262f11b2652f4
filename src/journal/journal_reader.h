// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/journal_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

// Reading saved profile files back into sessions, for the adult's follow-up window. Only reads: nothing
// here opens a file for writing. The sessions' figures as text (formatDuration, exportCsv...) are in
// journal_export.h, included here.

enum class JournalVerdict : quint8 { Correct, CorrectIncomplete, Incorrect, Empty };

// One line of a journal as understood.
struct JournalRecord
{
    enum class Kind : quint8 { Start, NewGame, Help, Check, FinalCheck, End, Verdict };
    int line = 0; // 1-based line number in the file
    // Time of day as written, in seconds from midnight; -1 on a verdict line.
    int timeOfDay = -1;
    // Seconds since the session's first timed line, counting across midnight; a verdict line carries the
    // time of its check.
    int elapsed = 0;
    Kind kind = Kind::Start;
    JournalVerdict verdict = JournalVerdict::Correct; // verdict lines only
};

struct CheckCounts
{
    int correct = 0;
    int incomplete = 0;
    int incorrect = 0;
    int empty = 0;

    // The neutral face: partly correct or empty.
    int partial() const { return incomplete + empty; }
    int total() const { return correct + incomplete + incorrect + empty; }
    // Inline: the reader calls it for every verdict line.
    void add(JournalVerdict verdict)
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
    CheckCounts &operator+=(const CheckCounts &other)
    {
        correct += other.correct;
        incomplete += other.incomplete;
        incorrect += other.incorrect;
        empty += other.empty;
        return *this;
    }
    bool operator==(const CheckCounts &) const = default;
};

// A game runs from "Début" (the first game's deal is not journalled) or a "Nouvelle partie" line to the
// next one, or to the end of the journal.
struct JournalGame
{
    int number = 0; // 1-based within the session
    int firstLine = 0; // the line that began it
    int startTime = -1; // time of day of that line, seconds from midnight
    int startElapsed = 0;
    // Its correct check for a finished game, else the last timed line before the next game or the end.
    int endElapsed = 0;
    bool finished = false; // ended by a correct check
    CheckCounts checks;
    int helpClicks = 0;
    int highestHelpLevel = 0; // 0, 1 (guide bars) or 2 (coloured boxes)

    int seconds() const { return endElapsed - startElapsed; }
    bool operator==(const JournalGame &) const = default;
};

// The figures of one session, shown as one row of the table.
struct SessionSummary
{
    int startTime = -1; // time of day of the first timed line, seconds from midnight; -1 if none
    int endTime = -1; // of the last timed line
    int duration = 0; // seconds
    int midnights = 0; // how many times the clock went past midnight
    int gamesFinished = 0;
    CheckCounts checks;
    int helpClicks = 0;
    int highestHelpLevel = 0;
    bool ended = false; // a "Fin" line is present

    // Sums of several sessions; startTime, endTime and midnights are left out.
    SessionSummary &operator+=(const SessionSummary &other);
    bool operator==(const SessionSummary &) const = default;
};

// One profile file, read as a journal or not.
struct JournalSession
{
    QString path;
    QString fileName;
    int profileNumber = 0;
    QDateTime modified; // the files carry no date: their modification time stands for the end of the session
    qint64 size = 0;

    bool readable = false; // false: not a journal, `note` says why and the figures are empty
    QString note; // French; may also be set on a readable session (a cut last line, UTF-8 text)
    QByteArray bytes; // the content, from parse() only: readText() reads a file's again
    bool utf8 = false; // the content was read as UTF-8 rather than Windows-1252

    std::vector<JournalRecord> records; // from parse() only: 16 bytes a line
    QList<JournalGame> games; // from parse() only: readGames() reads a file's again
    SessionSummary summary;

    // The day the session began: the modification day, less the midnights it crossed.
    QDate startDate() const;
    // `bytes` as text, to read it as written (a byte that is no character shows as U+FFFD).
    QString text() const;
};

namespace JournalReader {

// Files larger than this are listed with a note and not read.
inline constexpr qint64 defaultMaxBytes = 50 * 1024 * 1024;

// Parses the content of one profile file, records included (the file fields are left empty).
JournalSession parse(const QByteArray &bytes);

// Reads one file, never more than maxBytes; anything that goes wrong becomes the session's note. The
// session keeps its summary but not its games, bytes or records, which parse() gives: a folder of long
// journals would hold them all at once.
JournalSession readFile(const QString &path, qint64 maxBytes = defaultMaxBytes);

// The session's games: its own, or else its file read again (never more than maxBytes), as the file now
// is. Empty for a session that is not a journal, or if the file can no longer be read as one.
QList<JournalGame> readGames(const JournalSession &session, qint64 maxBytes = defaultMaxBytes);

// The session's content as text: its bytes, or else its file read again (never more than maxBytes). If
// that fails, an empty text and the reason in problem.
QString readText(
    const JournalSession &session, QString *problem = nullptr, qint64 maxBytes = defaultMaxBytes);

// The profile number n of a name "kolVUS-profil-<n>.txt", or 0 for any other name.
int profileNumber(QStringView fileName);

// All files of a folder together: beyond this the older ones are listed with a note and not read.
inline constexpr qint64 defaultFolderBytes = 100 * 1024 * 1024;

// Every profile file of folder, oldest modification first (equal times: by number). Each session keeps what
// readFile() keeps, but the newest, which keeps its games too: the window shows them first.
QList<JournalSession> readFolder(
    const QString &folder, qint64 maxBytes = defaultMaxBytes, qint64 folderBytes = defaultFolderBytes);

} // namespace JournalReader
