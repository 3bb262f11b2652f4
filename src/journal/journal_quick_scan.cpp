// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_quick_scan.h"

#include "journal/journal_quick_forms.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUICK_SCAN_SSE2 1
#endif

namespace JournalQuickScan {

#ifdef QUICK_SCAN_SSE2

namespace {

// One bit for each LF among the 64 bytes at p.
inline quint64 lineEndBits(const char *p)
{
    const __m128i lf = _mm_set1_epi8('\n');
    quint64 bits = 0;
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * k));
        bits |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))) << (16 * k);
    }
    return bits;
}

// Finds every line of the text, with its form; false if there are far more than a journal has (no form is
// shorter than 9 bytes). The text's first LF is 8 bytes in or more.
bool findLines(const char *s, qsizetype size, FoundLines &lines)
{
    const std::size_t most = std::size_t(size / 8 + 128);
    lines.starts.resize(std::max(lines.starts.size(), most));
    lines.forms.resize(std::max(lines.forms.size(), most + 64));
    quint32 *startOut = lines.starts.data();
    quint8 *formOut = lines.forms.data();
    const quint32 *const full = startOut + most - 64;
    quint32 start = 0;
    const auto add = [&](quint64 bits, quint32 at) {
        for (; bits != 0; bits &= bits - 1) {
            const quint32 end = at + quint32(std::countr_zero(bits));
            quint16 lastTwo;
            std::memcpy(&lastTwo, s + end - 2, sizeof lastTwo);
            *startOut++ = start;
            *formOut++ = formOfSlot[slotOf(lineKey(end + 1 - start, qFromLittleEndian(lastTwo)), multiplier)];
            start = end + 1;
        }
    };
    qsizetype at = 0;
    for (; at + 64 <= size; at += 64) {
        add(lineEndBits(s + at), quint32(at));
        if (startOut > full) [[unlikely]] {
            return false;
        }
    }
    alignas(16) std::array<char, 64> last {};
    std::memcpy(last.data(), s + at, std::size_t(size - at));
    add(lineEndBits(last.data()), quint32(at));
    lines.count = std::size_t(startOut - lines.starts.data());
    std::fill_n(formOut, 64, code(FinalCheckLine)); // counted for nothing, and never out of order
    return true;
}

std::optional<KindTally> tallyKinds(const quint8 *forms, std::size_t count)
{
    const auto kindIs
        = [](__m128i kinds, LineKind kind) { return _mm_cmpeq_epi8(kinds, _mm_set1_epi8(char(code(kind)))); };
    static constexpr std::array counted { HelpLine, EndLine, CorrectLine, IncompleteLine, IncorrectLine,
        EmptyLine };
    KindTally tally;
    __m128i byteCounts[counted.size()] = {}; // each byte a count of up to 255
    __m128i wrong = _mm_setzero_si128();
    __m128i checks = _mm_setzero_si128(); // the sixteen lines before, where they were checks
    quint32 helpPending = 0; // the last help or game start so far was a help
    quint32 twoHelps = 0;
    // One line more than there are: a check last, with no verdict after it, is out of order.
    const std::size_t chunks = count / 16 + 1;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        const __m128i kinds
            = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(forms + 16 * chunk)),
                _mm_set1_epi8(char(0xFC)));
        // A verdict right after each check, and nowhere else; no line without a form; "Début" first or not at
        // all.
        const __m128i verdicts
            = _mm_cmpeq_epi8(_mm_max_epu8(kinds, _mm_set1_epi8(char(code(CorrectLine)))), kinds);
        const __m128i checkLines = kindIs(kinds, CheckLine);
        const __m128i checkBefore = _mm_or_si128(_mm_slli_si128(checkLines, 1), _mm_srli_si128(checks, 15));
        checks = checkLines;
        wrong = _mm_or_si128(wrong, _mm_xor_si128(verdicts, checkBefore));
        wrong = _mm_or_si128(wrong, kindIs(kinds, NoKind));
        __m128i starts = kindIs(kinds, StartLine);
        if (chunk == 0) {
            starts = _mm_and_si128(
                starts, _mm_set_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0));
        }
        wrong = _mm_or_si128(wrong, starts);

        for (std::size_t k = 0; k < counted.size(); ++k) {
            byteCounts[k] = _mm_sub_epi8(byteCounts[k], kindIs(kinds, counted[k]));
        }
        if (chunk % 255 == 254 || chunk + 1 == chunks) {
            for (std::size_t k = 0; k < counted.size(); ++k) {
                const __m128i sums = _mm_sad_epu8(byteCounts[k], _mm_setzero_si128());
                tally.counts[counted[k]]
                    += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
                byteCounts[k] = _mm_setzero_si128();
            }
        }

        // Two helps with no game started between them. Adding each help's bit one line up, to the lines that
        // are neither a help nor a game start, carries it up to the next line that is one, and leaves it
        // there.
        const quint32 helps = quint32(_mm_movemask_epi8(kindIs(kinds, HelpLine)));
        const quint32 gameStarts
            = quint32(_mm_movemask_epi8(_mm_or_si128(kindIs(kinds, StartLine), kindIs(kinds, NewGameLine))));
        const quint32 events = helps | gameStarts;
        const quint32 reached = (~events & 0xFFFF) + (helps << 1) + helpPending;
        twoHelps |= reached & helps;
        if (events != 0) {
            helpPending = helps >> (std::bit_width(events) - 1) & 1;
        }
    }
    if (_mm_movemask_epi8(wrong) != 0) {
        return std::nullopt;
    }
    tally.twoHelpsInAGame = twoHelps != 0;
    return tally;
}

// The 16 bytes of line from `at` on, each set where it fits the form.
inline __m128i fits(const char *line, const Form &form, int at)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + at));
    const __m128i above
        = _mm_sub_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i *>(&form.low[at])));
    const __m128i span = _mm_load_si128(reinterpret_cast<const __m128i *>(&form.span[at]));
    return _mm_cmpeq_epi8(_mm_min_epu8(above, span), above);
}

} // namespace

std::optional<JournalScan::Result> summarySse2(QByteArrayView text)
{
    thread_local FoundLines lines;
    if (!worthScanning(text) || !findLines(text.data(), text.size(), lines)) {
        return std::nullopt;
    }
    const std::optional<KindTally> kinds = tallyKinds(lines.forms.data(), lines.count);
    if (!kinds) {
        return std::nullopt;
    }
    // Every byte of every line against its form, and the times in order.
    const LineBytes bytes(text);
    TimeOrder times(timeKey(bytes.at(0), forms[lines.forms[0]]));
    quint32 misfits = 0;
    for (std::size_t n = 0; n < lines.count; ++n) {
        const char *const line = bytes.at(lines.starts[n]);
        const quint32 formNumber = lines.forms[n];
        const Form &form = forms[formNumber];
        __m128i fit = _mm_and_si128(fits(line, form, 0), fits(line, form, 16));
        if (form.length > 32) [[unlikely]] {
            fit = _mm_and_si128(fit, fits(line, form, 32));
        }
        misfits |= quint32(_mm_movemask_epi8(fit)) ^ 0xFFFF;
        times.next(line, form, formNumber >= code(CorrectLine));
    }
    if (misfits != 0 || !times.fine()) {
        return std::nullopt;
    }
    return summaryOf(lines.count, *kinds, times);
}

#else

std::optional<JournalScan::Result> summarySse2(QByteArrayView)
{
    return std::nullopt;
}

#endif

JournalScan::Result summaryOf(std::size_t lineCount, const KindTally &kinds, const TimeOrder &times)
{
    JournalScan::Result out;
    out.recordCount = int(lineCount);
    SessionSummary &summary = out.summary;
    summary.startTime = secondsOf(times.first());
    summary.endTime = secondsOf(times.last());
    summary.duration = times.clock().elapsed + summary.endTime - times.clock().runStart;
    summary.midnights = times.clock().midnights;
    summary.checks.correct = kinds.counts[CorrectLine];
    summary.checks.incomplete = kinds.counts[IncompleteLine];
    summary.checks.incorrect = kinds.counts[IncorrectLine];
    summary.checks.empty = kinds.counts[EmptyLine];
    summary.helpClicks = kinds.counts[HelpLine];
    summary.highestHelpLevel = kinds.twoHelpsInAGame ? 2 : summary.helpClicks > 0 ? 1 : 0;
    summary.ended = kinds.counts[EndLine] > 0;
    summary.gamesFinished = summary.checks.correct;
    return out;
}

std::optional<JournalScan::Result> summary(QByteArrayView text, Lanes lanes)
{
    static const bool wide = wideAvailable();
    return wide && lanes == Lanes::Widest ? summaryWide(text) : summarySse2(text);
}

} // namespace JournalQuickScan
