// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/journal.h"
#include "journal/journal_reader.h"

#include <QByteArrayView>
#include <QtEndian>
#include <array>
#include <cstring>

// The lines in the forms the game writes, read straight from a file's bytes, for journal_scan.cpp (and its
// tables of the journal's texts for parseLine() in journal_lines.cpp). Most lines of a journal are read here
// in a few word operations; any other line is left to parseLine() in journal_lines.h, which reads every form
// and says what a line means: a line read here must read the same there (the reader's tests have both kinds).
namespace JournalUsualLines {

using Kind = JournalRecord::Kind;

// A text of journal.h as a file holds it, made at compile time: they are all Latin-1 outside 0x80-0x9F,
// where Windows-1252 has the same bytes (a text that is not fails to compile). Also as words and masks, so
// that a line is compared in four loads whatever the text's length.
struct FileText
{
    static constexpr qsizetype room = 32;
    std::array<char, room> bytes {};
    qsizetype size = 0;
    std::array<quint64, room / 8> words {}; // little-endian, as loaded from memory
    std::array<quint64, room / 8> masks {};

    constexpr QByteArrayView view() const { return QByteArrayView(bytes.data(), size); }
};

consteval FileText fileText(QStringView text)
{
    FileText out;
    if (text.size() > FileText::room) {
        throw "too long for FileText";
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x100 || (c >= 0x80 && c < 0xA0)) {
            throw "not the same byte in Windows-1252";
        }
        out.bytes[std::size_t(i)] = char(c);
        out.words[std::size_t(i / 8)] |= quint64(c) << (8 * (i % 8));
        out.masks[std::size_t(i / 8)] |= quint64(0xFF) << (8 * (i % 8));
    }
    out.size = text.size();
    return out;
}

// What a byte of a line says of its text: the text most likely there and its size.
struct Guess
{
    qint8 index = -1; // none of the texts has that byte there
    qint8 size = 0;
};

// Texts told apart by their byte at keyAt.
template <typename Value, std::size_t count> struct TextTable
{
    std::array<std::pair<FileText, Value>, count> texts;
    qsizetype keyAt;
    std::array<Guess, 256> guesses {};

    consteval TextTable(std::array<std::pair<FileText, Value>, count> all, qsizetype key)
        : texts(all)
        , keyAt(key)
    {
        for (std::size_t i = count; i-- > 0;) { // of two texts with the same key, the first is guessed
            const FileText &text = texts[i].first;
            guesses[static_cast<unsigned char>(text.bytes[std::size_t(keyAt)])]
                = { qint8(i), qint8(text.size) };
        }
    }
};

// By their first byte ("Vérification" twice: the check, far more frequent, is guessed).
inline constexpr TextTable<Kind, 6> eventTexts { { {
                                                     { fileText(JournalEvent::Help), Kind::Help },
                                                     { fileText(JournalEvent::Check), Kind::Check },
                                                     { fileText(JournalEvent::NewGame), Kind::NewGame },
                                                     { fileText(JournalEvent::FinalCheck), Kind::FinalCheck },
                                                     { fileText(JournalEvent::Start), Kind::Start },
                                                     { fileText(JournalEvent::End), Kind::End },
                                                 } },
    0 };

// By the byte after their four spaces ("correct" is guessed before "correct incomplet").
inline constexpr TextTable<JournalVerdict, 4> verdictTexts {
    { {
        { fileText(VerdictLine::Correct), JournalVerdict::Correct },
        { fileText(VerdictLine::Incorrect), JournalVerdict::Incorrect },
        { fileText(VerdictLine::CorrectIncomplete), JournalVerdict::CorrectIncomplete },
        { fileText(VerdictLine::Empty), JournalVerdict::Empty },
    } },
    4
};

// The bytes a line needs after its start to be read here: an event's text starts at most 11 bytes in and is
// compared 32 bytes at once, and the LF of its line end may follow them. The last line or two of a file are
// left to parseLine().
inline constexpr qsizetype room = 48;
static_assert(11 + FileText::room + 1 <= room);

// Whether s begins with text: the masked words compared all at once, with no loop on the text's length.
Q_ALWAYS_INLINE bool startsWith(const char *s, const FileText &text)
{
    quint64 differ = 0;
    for (std::size_t i = 0; i < text.words.size(); ++i) {
        quint64 word;
        std::memcpy(&word, s + 8 * i, sizeof word);
        differ |= (qFromLittleEndian(word) ^ text.words[i]) & text.masks[i];
    }
    return differ == 0;
}

// The text of the table at s + at, then its line end: the line's length, line end included, or 0.
template <typename Value, std::size_t count>
Q_ALWAYS_INLINE qsizetype matchText(
    const char *s, qsizetype at, const TextTable<Value, count> &table, Value &found)
{
    // Lines are read one after the other, each where the one before ended: the time a line takes is the
    // time to find where it ends. The guess says it from one byte, and the comparison only confirms it.
    const Guess guess = table.guesses[static_cast<unsigned char>(s[at + table.keyAt])];
    if (guess.index < 0) {
        return 0;
    }
    const qsizetype end = at + guess.size;
    const auto &[text, value] = table.texts[std::size_t(guess.index)];
    if (startsWith(s + at, text) && s[end] == '\r' && s[end + 1] == '\n') {
        found = value;
        return end + 2;
    }
    // Another text with the same key ("correct incomplet"), or a line that ends in LF alone.
    for (const auto &[other, otherValue] : table.texts) {
        const qsizetype otherEnd = at + other.size;
        const qsizetype lineEnd = s[otherEnd] == '\n'        ? 1
            : s[otherEnd] == '\r' && s[otherEnd + 1] == '\n' ? 2
                                                             : 0;
        if (lineEnd > 0 && startsWith(s + at, other)) {
            found = otherValue;
            return otherEnd + lineEnd;
        }
    }
    return 0;
}

// "HH:MM:SS" at s, or "H:MM:SS", in seconds from midnight; -1 if it is not one. The eight bytes are checked
// as one word.
Q_ALWAYS_INLINE int timeOfDay(const char *s, qsizetype hourDigits)
{
    quint64 word;
    std::memcpy(&word, s, sizeof word);
    word = qFromLittleEndian(word);
    if (hourDigits == 1) {
        word = word << 8 | '0'; // "0H:MM:SS", the byte after it shifted out
    }
    // '0' taken off the digits and ':' off the colons: each byte is then 0 to 9, and 0 under the colons. A
    // byte that was below what was taken off wraps round to 0x80 or more; one above 9 gets there with 0x76.
    const quint64 d = word - 0x3030'3A30'303A'3030;
    if ((d & 0x0000'FF00'00FF'0000) != 0
        || ((d | (d + 0x7676'7676'7676'7676)) & 0x8080'8080'8080'8080) != 0) {
        return -1;
    }
    const auto digit = [d](int i) { return int(d >> (8 * i) & 0xFF); };
    const int hour = digit(0) * 10 + digit(1);
    const int minutes = digit(3) * 10 + digit(4);
    const int seconds = digit(6) * 10 + digit(7);
    return hour <= 23 && minutes <= 59 && seconds <= 59 ? hour * 3600 + minutes * 60 + seconds : -1;
}

// A line in the form the game writes in France: "HH:MM:SS" or "H:MM:SS", " - " and an event text, or a
// verdict line, then CR LF or LF. Its length, line end included, with its record's kind, time of day and
// verdict; 0 for any other line, `left` being the bytes from s to the end of the text. Every byte of such a
// line is matched against a known one, so it needs no bad-byte check.
Q_ALWAYS_INLINE qsizetype usualLine(const char *s, qsizetype left, JournalRecord &record)
{
    if (left < room) {
        return 0;
    }
    if (std::memcmp(s, "    ", 4) == 0) {
        record.kind = Kind::Verdict;
        return matchText(s, 0, verdictTexts, record.verdict);
    }
    const qsizetype hourDigits = s[1] == ':' ? 1 : 2;
    record.timeOfDay = timeOfDay(s, hourDigits);
    if (record.timeOfDay < 0 || std::memcmp(s + hourDigits + 6, " - ", 3) != 0) {
        return 0;
    }
    return matchText(s, hourDigits + 9, eventTexts, record.kind);
}

} // namespace JournalUsualLines
