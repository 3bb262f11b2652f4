// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/reading/journal_lines.h"

#include "journal/journal_format.h"
#include "journal/windows1252.h"

#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace JournalLines {

namespace {

using Kind = JournalRecord::Kind;

// Table shared by lineStop and badByteProblem. It is true for each control byte except tab and CR,
// and for each byte from 0x80 to 0x9F that Windows1252::highCharacters maps to 0. LF stays false,
// so badByteProblem never flags a line's own end; lineStop adds LF to its copy.
constexpr std::array<bool, 256> badBytes = [] {
    std::array<bool, 256> bad {};
    for (int byte = 0; byte < 0x20; ++byte) {
        bad[byte] = byte != '\t' && byte != '\r'; // LF ends a line
    }
    // Only 0x80 to 0x9F are checked against the code page's table; every byte from 0xA0 up counts
    // as text.
    for (int byte = 0x80; byte < 0xA0; ++byte) {
        bad[byte] = Windows1252::highCharacters[byte - 0x80] == 0;
    }
    return bad;
}();

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

QString hexByte(unsigned char byte)
{
    // Two upper-case hex digits, zero-padded: byte 7 gives "07", byte 0xAB gives "AB".
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// A text of the journal as the game writes it in a file.
QByteArray fileBytes(QStringView text)
{
    // Encoded once so that lines are compared byte for byte with the file, and no line is decoded
    // just to be matched.
    QByteArray bytes;
    Windows1252::append(bytes, text);
    return bytes;
}

// The check first: it is the most frequent line.
const std::array<std::pair<QByteArray, Kind>, 6> &eventTexts()
{
    // Built on the first call only. eventKind walks it in this order, so its exact-match loop
    // usually stops at the first entry.
    static const std::array<std::pair<QByteArray, Kind>, 6> texts { {
        { fileBytes(JournalEvent::Check), Kind::Check },
        { fileBytes(JournalEvent::Help), Kind::Help },
        { fileBytes(JournalEvent::NewGame), Kind::NewGame },
        { fileBytes(JournalEvent::Start), Kind::Start },
        { fileBytes(JournalEvent::FinalCheck), Kind::FinalCheck },
        { fileBytes(JournalEvent::End), Kind::End },
    } };
    return texts;
}

const std::array<std::pair<QByteArray, JournalVerdict>, 4> &verdictTexts()
{
    // Each text is compared with the whole line, including the four spaces verdictOf requires in
    // front.
    static const std::array<std::pair<QByteArray, JournalVerdict>, 4> texts { {
        { fileBytes(VerdictLine::Correct), JournalVerdict::Correct },
        { fileBytes(VerdictLine::CorrectIncomplete), JournalVerdict::CorrectIncomplete },
        { fileBytes(VerdictLine::Incorrect), JournalVerdict::Incorrect },
        { fileBytes(VerdictLine::Empty), JournalVerdict::Empty },
    } };
    return texts;
}

// Dots and whitespace are dropped and case is lowered, so "A.M.", "a. m." and "am" all become
// "am".
QString normalisedDesignator(QStringView text)
{
    QString out;
    for (const QChar c : text) {
        if (c != QLatin1Char('.') && !c.isSpace()) {
            out += c.toLower();
        }
    }
    return out;
}

enum class Designator { None, Morning, Afternoon, Unknown };

Designator designatorOf(QByteArrayView bytes)
{
    if (bytes.isEmpty()) {
        return Designator::None;
    }
    // Cached on the first call, so a change of system locale while running is not seen. An empty
    // system text is skipped below, so a word that normalises to nothing (a lone ".") cannot match
    // it.
    static const QString systemAm = normalisedDesignator(QLocale::system().amText());
    static const QString systemPm = normalisedDesignator(QLocale::system().pmText());
    const QString word = normalisedDesignator(Windows1252::decode(bytes));
    if (word == u"am" || (!systemAm.isEmpty() && word == systemAm)) {
        return Designator::Morning;
    }
    if (word == u"pm" || (!systemPm.isEmpty() && word == systemPm)) {
        return Designator::Afternoon;
    }
    return Designator::Unknown;
}

// "08:05:03", the form most systems write, read without the general search.
std::optional<int> plainTimeOfDay(QByteArrayView text)
{
    // Example: "08:05:03" gives 8*3600 + 5*60 + 3 = 29103. An out-of-range value such as
    // "24:00:00" gives nothing here and goes on to the general search.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') {
        return std::nullopt;
    }
    for (const int at : { 0, 1, 3, 4, 6, 7 }) {
        if (!isAsciiDigit(text[at])) {
            return std::nullopt;
        }
    }
    const auto twoDigits = [&](int at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const int hour = twoDigits(0);
    const int minute = twoDigits(3);
    const int second = twoDigits(6);
    if (hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return hour * 3600 + minute * 60 + second;
}

// A time of day in any regional long form: hour of one or two digits, minutes and seconds of two, short
// separators, and a morning or afternoon word before or after. Words we do not know (a designator that
// Windows-1252 could only write as "??") leave the hour as written.
std::optional<int> parseTimeOfDay(QByteArrayView text)
{
    if (const auto plain = plainTimeOfDay(text)) {
        return plain;
    }
    text = trimmedBlanks(text);
    std::array<int, 3> values {};
    std::array<qsizetype, 3> lengths {};
    int count = 0;
    qsizetype firstDigit = -1;
    qsizetype previousEnd = -1;
    // Collects digit runs and skips other bytes. A run is read to at most three digits, so a
    // three-digit run is rejected at once. A fourth run also rejects the text.
    for (qsizetype i = 0; i < text.size();) {
        if (!isAsciiDigit(text.at(i))) {
            ++i;
            continue;
        }
        if (count == 3) {
            return std::nullopt;
        }
        const qsizetype start = i;
        int value = 0;
        while (i < text.size() && isAsciiDigit(text.at(i)) && i - start < 3) {
            value = value * 10 + (text.at(i) - '0');
            ++i;
        }
        if (i - start > 2) {
            return std::nullopt;
        }
        if (count == 0) {
            firstDigit = start;
        } else if (start - previousEnd > 3) {
            return std::nullopt; // a separator is one to three characters
        }
        values[count] = value;
        lengths[count] = i - start;
        previousEnd = i;
        ++count;
    }
    // The hour may have one or two digits; minutes and seconds need exactly two.
    if (count != 3 || lengths[1] != 2 || lengths[2] != 2 || values[1] > 59 || values[2] > 59) {
        return std::nullopt;
    }
    const QByteArrayView before = trimmedBlanks(text.first(firstDigit));
    const QByteArrayView after = trimmedBlanks(text.sliced(previousEnd));
    // A designator may stand on one side only; text both before and after the digits is refused.
    if (!before.isEmpty() && !after.isEmpty()) {
        return std::nullopt;
    }
    int hour = values[0];
    const Designator designator = designatorOf(before.isEmpty() ? after : before);
    if (designator == Designator::Morning || designator == Designator::Afternoon) {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        // Example: "2:05:03 PM" gives hour 2 % 12 + 12 = 14 and the result 50703. "12:00:00 AM"
        // gives 12 % 12 = 0, midnight. With no designator or an unknown one, the hour must be 0 to
        // 23.
        hour = hour % 12 + (designator == Designator::Afternoon ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    return hour * 3600 + values[1] * 60 + values[2];
}

std::optional<Kind> eventKind(QByteArrayView text)
{
    for (const auto &[eventText, kind] : eventTexts()) {
        // The exact match comes first; the trimmed comparison below runs only when no exact match
        // is found.
        if (text.size() == eventText.size() && std::memcmp(text.data(), eventText.data(), text.size()) == 0) {
            return kind;
        }
    }
    // Spaces at the end are forgiven: an editor may have trimmed the one that ends "Vérification : ".
    const QByteArrayView trimmed = trimmedBlanks(text);
    for (const auto &[eventText, kind] : eventTexts()) {
        if (trimmed == trimmedBlanks(eventText)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<JournalVerdict> verdictOf(QByteArrayView line)
{
    // A verdict line starts with four spaces. Its trailing blanks are chopped, but never into
    // those four.
    if (line.size() < 4 || line[0] != ' ' || line[1] != ' ' || line[2] != ' ' || line[3] != ' ') {
        return std::nullopt;
    }
    while (line.size() > 4 && isBlank(line.back())) {
        line.chop(1);
    }
    for (const auto &[verdictText, verdict] : verdictTexts()) {
        if (line.size() == verdictText.size()
            && std::memcmp(line.data(), verdictText.data(), line.size()) == 0) {
            return verdict;
        }
    }
    return std::nullopt;
}

} // namespace

// Pure ASCII gives nothing: it reads the same in Windows-1252, so that reading is enough. Any
// invalid sequence also gives nothing. A leading U+FEFF mark is dropped.
std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    if (std::all_of(
            bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::nullopt;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

// Narrows the view without copying. An all-blank input gives an empty view.
QByteArrayView trimmedBlanks(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && isBlank(bytes.front())) {
        bytes = bytes.sliced(1);
    }
    while (!bytes.isEmpty() && isBlank(bytes.back())) {
        bytes.chop(1);
    }
    return bytes;
}

QString quoted(QByteArrayView line)
{
    // Decodes only the first 60 bytes; an ellipsis marks a longer line. The text is wrapped in
    // French quotation marks.
    QString shown = Windows1252::decode(line.first(std::min<qsizetype>(line.size(), 60)));
    for (QChar &c : shown) {
        if (c.unicode() < 0x20) {
            c = QLatin1Char('?');
        }
    }
    if (line.size() > 60) {
        shown += QChar(0x2026);
    }
    return QStringLiteral("« %1 »").arg(shown);
}

qsizetype lineStop(QByteArrayView text, qsizetype from)
{
    // Built at compile time from badBytes plus LF. The caller tells an LF from a bad byte by
    // reading the byte at the returned index, which equals text.size() when neither is found.
    static constexpr std::array<bool, 256> stops = [] {
        std::array<bool, 256> stop = badBytes;
        stop['\n'] = true;
        return stop;
    }();
    // Read as unsigned bytes, so bytes of 0x80 and above index entries 128 to 255 and not negative
    // positions.
    const auto *const data = reinterpret_cast<const unsigned char *>(text.data());
    qsizetype at = from;
    while (at < text.size() && !stops[data[at]]) {
        ++at;
    }
    return at;
}

QString badByteProblem(QByteArrayView line, int lineNumber)
{
    const auto bad = std::find_if(
        line.begin(), line.end(), [](char c) { return badBytes[static_cast<unsigned char>(c)]; });
    // An empty text means every byte is acceptable.
    if (bad == line.end()) {
        return {};
    }
    const auto byte = static_cast<unsigned char>(*bad);
    return byte < 0x20
        ? QStringLiteral("Ce n'est pas un fichier texte : octet de contrôle 0x%1 à la ligne %2.")
              .arg(hexByte(byte))
              .arg(lineNumber)
        : QStringLiteral("L'octet 0x%1 de la ligne %2 n'est pas un caractère Windows-1252 : ce n'est pas un "
                         "journal du jeu.")
              .arg(hexByte(byte))
              .arg(lineNumber);
}

std::optional<JournalRecord> parseLine(QByteArrayView line)
{
    JournalRecord record;
    // Verdicts are tried first: they carry no time and no " - ".
    if (const auto verdict = verdictOf(line)) {
        record.kind = Kind::Verdict;
        record.verdict = *verdict;
        return record;
    }
    // Where " - " follows the time: first where the usual time of 8 bytes puts it (no time of 8 bytes
    // holds " - " itself), else the first; a plain loop, as the time before it is a few bytes.
    const auto dashAt
        = [&](qsizetype at) { return line[at] == ' ' && line[at + 1] == '-' && line[at + 2] == ' '; };
    // size > 10 keeps index 10 in range for dashAt(8). Example: "8:05:03 PM - Début" has "PM " at
    // 8, so the search restarts at 0 and finds " - " at 10.
    qsizetype dash = line.size() > 10 && dashAt(8) ? 8 : 0;
    while (dash + 2 < line.size() && !dashAt(dash)) {
        ++dash;
    }
    if (dash + 2 >= line.size()) {
        return std::nullopt;
    }
    const auto kind = eventKind(line.sliced(dash + 3));
    // The time is parsed only once the event text matches; either failure gives nothing.
    const auto time = kind ? parseTimeOfDay(line.first(dash)) : std::nullopt;
    if (!time) {
        return std::nullopt;
    }
    record.kind = *kind;
    record.timeOfDay = *time;
    return record;
}

} // namespace JournalLines
