// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/journal_session.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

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

// Reading one line of a journal from its Windows-1252 bytes, and the texts a reader shows of them.
namespace JournalLines {

// Text with bytes of 0x80 and above that is valid UTF-8: a journal saved again by another program.
std::optional<QString> decodeUtf8(QByteArrayView bytes);

// Spaces and tabs, and a carriage return that does not end a line.
inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}
// Without the blanks at either end.
QByteArrayView trimmedBlanks(QByteArrayView bytes);
// A line for a note: at most 60 characters, control characters shown as "?".
QString quoted(QByteArrayView line);
// Where the line that starts at `from` stops: at its LF, at the first byte that is not Windows-1252 text (a
// control character other than tab and CR, or one of the five bytes the code page leaves undefined), or at
// the end of the text. Finding both in one pass keeps the reading of a large folder short.
qsizetype lineStop(QByteArrayView text, qsizetype from);
// The note for the first byte of a line that is not Windows-1252 text, or an empty text.
QString badByteProblem(QByteArrayView line, int lineNumber);

// One line, without its line end, as a record of its kind, time of day and verdict (line and elapsed are
// the caller's); nothing if it is not a line of a journal. The times may be in any regional long form.
std::optional<JournalRecord> parseLine(QByteArrayView line);

} // namespace JournalLines
