// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "journal/journal_scan.h"
#include "journal/journal_usual_lines.h"

#include <QByteArrayView>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

// What the quick scan's two ways share: journal_quick_scan.cpp with SSE2, which every x86-64 processor has,
// and journal_quick_scan_wide.cpp with AVX-512, for the processors that have it. The usual forms byte for
// byte, how a line's form is looked up from its last bytes, and how the summary is put together.
namespace JournalQuickScan {

using JournalUsualLines::FileText;
using Kind = JournalRecord::Kind;

// The bytes a line is compared on from its start, and that must be there to be read: the longest form, a
// final check at a two-digit hour with CR LF, is 44 bytes long. The last lines are compared from a copy.
constexpr int room = 64;

// What a line is, as the scan counts it. A form's number is its line kind times four, plus which of its ways
// of being written it is (one or two hour digits, CR LF or LF), so the kind is the number with its two low
// bits cleared.
enum LineKind : quint8 {
    NoKind, // no usual form: the line's number is 0, that of no form
    StartLine, // the event kinds in the order of JournalRecord::Kind
    NewGameLine,
    HelpLine,
    CheckLine,
    FinalCheckLine,
    EndLine,
    CorrectLine, // the verdicts in the order of JournalVerdict
    IncompleteLine,
    IncorrectLine,
    EmptyLine,
    KindCount
};

constexpr quint8 code(LineKind kind)
{
    return quint8(kind * 4);
}

// One way a usual line is written, byte for byte: a byte fits if it is at most `span` above `low`, unsigned.
// Digits span 0 to 9 (0 to 5 for tens of minutes and seconds, 0 to 2 for tens of hours); the line's own bytes
// span 0; the bytes after its LF span everything.
struct Form
{
    alignas(64) std::array<quint8, room> low {};
    alignas(64) std::array<quint8, room> span {};
    int length = 0; // LF included; 0 for no form
    int hourShift = 0; // "H:MM:SS" is read as "0H:MM:SS": its bytes shifted up by one
    quint64 hourFill = 0;
};

class FormWriter
{
public:
    constexpr void exact(char byte) { put(quint8(byte), 0); }
    constexpr void digit(char highest) { put('0', quint8(highest - '0')); }
    constexpr void text(const FileText &text)
    {
        for (qsizetype i = 0; i < text.size; ++i) {
            exact(text.bytes[std::size_t(i)]);
        }
    }
    constexpr Form done(bool crLf)
    {
        if (crLf) {
            exact('\r');
        }
        exact('\n');
        form.length = at;
        for (; at < room; ++at) {
            form.span[std::size_t(at)] = 0xFF;
        }
        return form;
    }

private:
    constexpr void put(quint8 low, quint8 span)
    {
        form.low[std::size_t(at)] = low;
        form.span[std::size_t(at)] = span;
        ++at;
    }
    Form form;
    int at = 0;
};

constexpr Form eventForm(const FileText &text, int hourDigits, bool crLf)
{
    FormWriter writer;
    if (hourDigits == 2) {
        writer.digit('2');
    }
    for (const char byte : { '9', ':', '5', '9', ':', '5', '9', ' ', '-', ' ' }) {
        if (byte >= '0' && byte <= '9') {
            writer.digit(byte);
        } else {
            writer.exact(byte);
        }
    }
    writer.text(text);
    Form form = writer.done(crLf);
    form.hourShift = hourDigits == 1 ? 8 : 0;
    form.hourFill = hourDigits == 1 ? '0' : 0;
    return form;
}

constexpr Form verdictForm(const FileText &text, bool crLf)
{
    FormWriter writer;
    writer.text(text);
    return writer.done(crLf);
}

// Every usual form at its number; the numbers of no form are left empty.
inline constexpr auto forms = [] {
    std::array<Form, KindCount * 4> all {};
    for (const auto &[text, kind] : JournalUsualLines::eventTexts.texts) {
        const int first = code(LineKind(StartLine + int(kind)));
        for (const int hourDigits : { 1, 2 }) {
            all[std::size_t(first + hourDigits - 1)] = eventForm(text, hourDigits, true);
            all[std::size_t(first + hourDigits + 1)] = eventForm(text, hourDigits, false);
        }
    }
    for (const auto &[text, verdict] : JournalUsualLines::verdictTexts.texts) {
        const int first = code(LineKind(CorrectLine + int(verdict)));
        all[std::size_t(first)] = verdictForm(text, true);
        all[std::size_t(first + 1)] = verdictForm(text, false);
    }
    return all;
}();

// A line's form is looked up from its length and the two bytes before its LF, which tell every form apart.
constexpr quint32 lineKey(quint32 length, quint32 twoBytesBeforeLf)
{
    return length | twoBytesBeforeLf << 8;
}

constexpr quint32 formKey(const Form &form)
{
    const auto byte = [&](int at) { return quint32(form.low[std::size_t(at)]); };
    return lineKey(quint32(form.length), byte(form.length - 3) | byte(form.length - 2) << 8);
}

constexpr int slotBits = 7; // 128 slots: one vector permutation looks up the forms of a block's lines

constexpr quint32 slotOf(quint32 key, quint32 multiplier)
{
    return (key * multiplier) >> (32 - slotBits);
}

// The first multiplier that gives each form a slot of its own.
inline constexpr quint32 multiplier = [] {
    for (quint32 candidate = 0x9E3779B1u;; candidate += 2) {
        std::array<bool, 1 << slotBits> taken {};
        bool clash = false;
        for (const Form &form : forms) {
            if (form.length > 0) {
                const quint32 slot = slotOf(formKey(form), candidate);
                clash = clash || taken[slot];
                taken[slot] = true;
            }
        }
        if (!clash) {
            return candidate;
        }
    }
}();

inline constexpr auto formOfSlot = [] {
    std::array<quint8, 1 << slotBits> table {}; // 0: no form
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (forms[i].length > 0) {
            table[slotOf(formKey(forms[i]), multiplier)] = quint8(i);
        }
    }
    return table;
}();

// The lines of a text: where each starts, and the form its length and last bytes give it. Reused from one
// text to the next, and never shrunk, as growing them again would zero them again.
struct FoundLines
{
    std::vector<quint32> starts;
    std::vector<quint8> forms; // padded with final checks to a multiple of 64, for the tally
    std::size_t count = 0;
};

// The kinds of the lines as the summary counts them, sixteen lines at a time; nothing if they do not follow
// one another as in a journal.
struct KindTally
{
    std::array<int, KindCount> counts {};
    bool twoHelpsInAGame = false;
};

// A line's time of day as a key that sorts as the time does: "HH:MM:SS" read big-endian.
inline quint64 timeKey(const char *line, const Form &form)
{
    quint64 word;
    std::memcpy(&word, line, sizeof word);
    return qbswap((qFromLittleEndian(word) << form.hourShift) | form.hourFill);
}

inline int secondsOf(quint64 key)
{
    const auto digit = [key](int i) { return int(key >> (56 - 8 * i) & 0xFF) - '0'; };
    return (digit(0) * 10 + digit(1)) * 3600 + (digit(3) * 10 + digit(4)) * 60 + digit(6) * 10 + digit(7);
}

// The elapsed time across the lines, from their time keys. Within a run of times that do not go back, the
// steps add up to the last time less the first; only where the clock goes back is a step worked out.
struct Clock
{
    static constexpr quint64 latest = 0x32333A35393A3539; // "23:59:59"

    void stepBack(quint64 before, quint64 after)
    {
        bad |= before > latest;
        const int from = secondsOf(before);
        const int to = secondsOf(after);
        int step = to - from;
        if (step < -JournalScan::midnightThreshold) {
            step += JournalScan::secondsPerDay; // past midnight
            ++midnights;
        } else {
            step = 0; // the clock set back
        }
        elapsed += from - runStart + step;
        runStart = to;
    }

    int runStart = 0;
    int elapsed = 0;
    int midnights = 0;
    bool bad = false;
};

// Whether the text can be read by the quick scan at all: the game ends every line with an LF, and no form is
// shorter than 9 bytes, so that with the first LF 8 bytes in or more, each LF has two bytes before it.
inline bool worthScanning(QByteArrayView text)
{
    const qsizetype size = text.size();
    return size >= 9 && size <= (qsizetype(1) << 30) && text.back() == '\n'
        && !std::memchr(text.data(), '\n', 8);
}

// Where each line's bytes are read from: the text itself, or for the last lines, a copy with room after them.
class LineBytes
{
public:
    explicit LineBytes(QByteArrayView text)
        : m_text(text.data())
        , m_size(text.size())
        , m_tailAt(std::max<qsizetype>(0, text.size() - room))
    {
        std::memcpy(m_tail.data(), m_text + m_tailAt, std::size_t(m_size - m_tailAt));
    }

    const char *at(quint32 start) const
    {
        return start + room <= m_size ? m_text + start : m_tail.data() + (start - m_tailAt);
    }

private:
    const char *m_text;
    qsizetype m_size;
    qsizetype m_tailAt;
    alignas(64) std::array<char, 2 * room> m_tail {};
};

// The times of day of the lines, one after the other, as time keys.
class TimeOrder
{
public:
    explicit TimeOrder(quint64 firstKey)
        : m_first(firstKey)
        , m_previous(firstKey)
    {
        m_clock.runStart = secondsOf(firstKey);
    }

    // The next line's time, or none for a verdict, which carries its check's.
    void next(const char *line, const Form &form, bool verdict)
    {
        const quint64 key = verdict ? m_previous : timeKey(line, form);
        if (key < m_previous) [[unlikely]] {
            m_clock.stepBack(m_previous, key);
        }
        m_previous = key;
    }

    // Every time a time of day, and every step back worked out.
    bool fine() const { return !m_clock.bad && m_previous <= Clock::latest; }
    quint64 first() const { return m_first; }
    quint64 last() const { return m_previous; }
    const Clock &clock() const { return m_clock; }

private:
    quint64 m_first;
    quint64 m_previous;
    Clock m_clock;
};

// The summary once every line is read and found in order.
JournalScan::Result summaryOf(std::size_t lineCount, const KindTally &kinds, const TimeOrder &times);

std::optional<JournalScan::Result> summarySse2(QByteArrayView text);
// Nothing where the processor or the build has no AVX-512.
std::optional<JournalScan::Result> summaryWide(QByteArrayView text);
bool wideAvailable();

} // namespace JournalQuickScan
