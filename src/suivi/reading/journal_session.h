// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What the follow-up window knows of one profile file once it is read: its games and its summary.

enum class JournalVerdict : quint8 { Correct, CorrectIncomplete, Incorrect, Empty };

struct CheckCounts
{
    int correct = 0;
    int incomplete = 0;
    int incorrect = 0;
    int empty = 0;

    // The neutral face: partly correct or empty.
    int partial() const { return incomplete + empty; }
    int total() const { return correct + incomplete + incorrect + empty; }
    void add(JournalVerdict verdict);
    CheckCounts &operator+=(const CheckCounts &other);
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
    QString archive; // the archive sub-folder it lies in ("2026-12-17 09-30"); empty for a current journal
    QString learner; // the learner whose folder it lies in; empty for a folder chosen by hand
    QString learnerPictogram; // theirs, which tells two learners of the same name apart
    QString edition; // "Classer des objets" or "Classer 3 objets" where the learner's index says; else empty

    bool readable = false; // false: not a journal, `note` says why and the figures are empty
    QString note; // French; may also be set on a readable session (a cut last line, UTF-8 text)
    QByteArray bytes; // the content as read, for the journal as written
    bool utf8 = false; // the content was read as UTF-8 rather than Windows-1252

    QList<JournalGame> games;
    SessionSummary summary;

    // The day the session began: the modification day, less the midnights it crossed.
    QDate startDate() const;
    // `bytes` as text, to read it as written (a byte that is no character shows as U+FFFD).
    QString text() const;
};
