// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/journal_reader.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>

// The reader's lexing, for journal_reader.cpp only: decoding a file's bytes, and reading one line (a time of
// day and an event, or a verdict) from its Windows-1252 bytes without decoding it.
namespace JournalLines {

// Bytes that are not Windows-1252 text: control characters other than tab and CR (LF ends a line), and
// the five undefined ones.
inline constexpr std::array<bool, 256> badBytes = [] {
    std::array<bool, 256> bad {};
    for (int byte = 0; byte < 0x20; ++byte) {
        bad[byte] = byte != '\t' && byte != '\r';
    }
    for (const int byte : { 0x81, 0x8D, 0x8F, 0x90, 0x9D }) {
        bad[byte] = true;
    }
    return bad;
}();

// The bytes as Windows-1252 text; an undefined byte shows as U+FFFD.
QString decodeWindows1252(QByteArrayView bytes);
// Text with bytes of 0x80 and above that is valid UTF-8: a journal saved again by another program.
std::optional<QString> decodeUtf8(QByteArrayView bytes);
// Two upper-case hexadecimal digits.
QString hexByte(unsigned char byte);

inline bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Without the blanks (spaces, tabs, carriage returns) at either end.
QByteArrayView trimmedBlanks(QByteArrayView bytes);

// A line for a note: at most 60 characters, control characters shown as "?".
QString quoted(QByteArrayView line);

// One line as a record of its kind, time of day and verdict (line and elapsed are the caller's); nothing
// if it is not a line of a journal.
std::optional<JournalRecord> parseLine(QByteArrayView line);

} // namespace JournalLines
