// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_quick_forms.h"

#include <algorithm>
#include <bit>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUICK_SCAN_WIDE 1
// GCC's narrowing intrinsics leave the lanes they do not fill undefined on purpose, which it then warns of.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif

namespace JournalQuickScan {

#ifdef QUICK_SCAN_WIDE

// Each function here is built for these instructions, and called only where wideAvailable() says the
// processor has them: the rest of the program is built for any x86-64.
#define WIDE __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,popcnt,bmi,bmi2")))

namespace {

// Finds every line with its form, 64 bytes at a time: one compression packs the places of the block's LFs,
// and the lines that end there, eight at most in a journal, are measured and looked up together. False if
// a block holds more: the text is something else.
WIDE bool findLinesWide(const char *s, qsizetype size, FoundLines &lines)
{
    const std::size_t most = std::size_t(size / 8 + 128);
    lines.starts.resize(std::max(lines.starts.size(), most));
    lines.forms.resize(std::max(lines.forms.size(), most + 64));
    quint32 *startOut = lines.starts.data();
    quint8 *formOut = lines.forms.data();

    alignas(64) std::array<quint8, 64> placeBytes {};
    for (std::size_t i = 0; i < placeBytes.size(); ++i) {
        placeBytes[i] = quint8(i);
    }
    const __m512i places = _mm512_load_si512(placeBytes.data());
    const __m512i slotsLow = _mm512_loadu_si512(formOfSlot.data());
    const __m512i slotsHigh = _mm512_loadu_si512(formOfSlot.data() + 64);
    __m512i before = _mm512_setzero_si512(); // the 64 bytes before the block
    __m256i endBefore = _mm256_set1_epi32(-1); // the LF before the block's first line, in every lane
    alignas(64) std::array<char, 64> last {};
    for (qsizetype at = 0; at < size; at += 64) {
        const char *block = s + at;
        if (at + 64 > size) {
            std::memcpy(last.data(), block, std::size_t(size - at));
            block = last.data();
        }
        const __m512i bytes = _mm512_loadu_si512(block);
        const __mmask64 lineEnds = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('\n'));
        const int count = int(_mm_popcnt_u64(lineEnds));
        if (count > 8) {
            return false;
        }
        const __m512i endPlaces = _mm512_maskz_compress_epi8(lineEnds, places);
        const __m256i ends = _mm256_add_epi32(
            _mm256_cvtepu8_epi32(_mm512_castsi512_si128(endPlaces)), _mm256_set1_epi32(int(at)));
        // Each line's LF and the one before it: the previous block's last, then this block's own.
        const __m256i endsBefore = _mm256_alignr_epi32(ends, endBefore, 7);
        // The two bytes before each LF, from this block or the one before (the first LF is 8 bytes in).
        const __m512i twoBack = _mm512_add_epi8(endPlaces, _mm512_set1_epi8(62));
        const __m512i twoBefore = _mm512_permutex2var_epi8(before, twoBack, bytes);
        const __m512i oneBefore
            = _mm512_permutex2var_epi8(before, _mm512_add_epi8(twoBack, _mm512_set1_epi8(1)), bytes);
        const __m256i keys = _mm256_or_si256(_mm256_sub_epi32(ends, endsBefore),
            _mm256_or_si256(_mm256_slli_epi32(_mm256_cvtepu8_epi32(_mm512_castsi512_si128(twoBefore)), 8),
                _mm256_slli_epi32(_mm256_cvtepu8_epi32(_mm512_castsi512_si128(oneBefore)), 16)));
        const __m256i slotNumbers
            = _mm256_srli_epi32(_mm256_mullo_epi32(keys, _mm256_set1_epi32(int(multiplier))), 32 - slotBits);
        const __m512i formNumbers = _mm512_permutex2var_epi8(
            slotsLow, _mm512_zextsi128_si512(_mm256_cvtepi32_epi8(slotNumbers)), slotsHigh);

        _mm256_storeu_si256(
            reinterpret_cast<__m256i *>(startOut), _mm256_add_epi32(endsBefore, _mm256_set1_epi32(1)));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(formOut), _mm512_castsi512_si128(formNumbers));
        startOut += count;
        formOut += count;
        // The block's last LF, or the one before if it has none.
        endBefore = _mm256_permutex2var_epi32(endBefore, _mm256_set1_epi32(7 + count), ends);
        before = bytes;
    }
    lines.count = std::size_t(startOut - lines.starts.data());
    std::fill_n(formOut, 64, code(FinalCheckLine)); // counted for nothing, and never out of order
    return true;
}

// As tallyKinds() with SSE2, 64 lines at a time, each kind a mask of the lines that have it.
WIDE std::optional<KindTally> tallyKindsWide(const quint8 *forms, std::size_t count)
{
    static constexpr std::array counted { HelpLine, EndLine, CorrectLine, IncompleteLine, IncorrectLine,
        EmptyLine };
    KindTally tally;
    quint64 wrong = 0;
    quint64 checkBefore = 0; // the line before these 64 was a check
    quint64 helpPending = 0;
    quint64 twoHelps = 0;
    const std::size_t chunks = count / 64 + 1; // one line more than there are, as with SSE2
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        const __m512i kinds
            = _mm512_and_si512(_mm512_loadu_si512(forms + 64 * chunk), _mm512_set1_epi8(char(0xFC)));
        const auto kindIs = [kinds](LineKind kind) WIDE {
            return quint64(_mm512_cmpeq_epi8_mask(kinds, _mm512_set1_epi8(char(code(kind)))));
        };
        const quint64 verdicts = _mm512_cmpge_epu8_mask(kinds, _mm512_set1_epi8(char(code(CorrectLine))));
        const quint64 checks = kindIs(CheckLine);
        wrong |= verdicts ^ (checks << 1 | checkBefore);
        checkBefore = checks >> 63;
        wrong |= kindIs(NoKind);
        const quint64 starts = kindIs(StartLine);
        wrong |= chunk == 0 ? starts & ~quint64(1) : starts;
        for (const LineKind kind : counted) {
            tally.counts[kind] += int(_mm_popcnt_u64(kindIs(kind)));
        }
        const quint64 helps = kindIs(HelpLine);
        const quint64 events = helps | starts | kindIs(NewGameLine);
        twoHelps |= (~events + (helps << 1) + helpPending) & helps;
        if (events != 0) {
            helpPending = helps >> (63 - std::countl_zero(events)) & 1;
        }
    }
    if (wrong != 0) {
        return std::nullopt;
    }
    tally.twoHelpsInAGame = twoHelps != 0;
    return tally;
}

} // namespace

WIDE std::optional<JournalScan::Result> summaryWide(QByteArrayView text)
{
    thread_local FoundLines lines;
    if (!worthScanning(text) || !findLinesWide(text.data(), text.size(), lines)) {
        return std::nullopt;
    }
    const std::optional<KindTally> kinds = tallyKindsWide(lines.forms.data(), lines.count);
    if (!kinds) {
        return std::nullopt;
    }
    const LineBytes bytes(text);
    TimeOrder times(timeKey(bytes.at(0), forms[lines.forms[0]]));
    __mmask64 misfits = 0;
    for (std::size_t n = 0; n < lines.count; ++n) {
        const char *const line = bytes.at(lines.starts[n]);
        const quint32 formNumber = lines.forms[n];
        const Form &form = forms[formNumber];
        // Every byte against its form at once: a byte fits if it is at most its span above its low.
        const __m512i above = _mm512_sub_epi8(_mm512_loadu_si512(line), _mm512_load_si512(form.low.data()));
        misfits |= _mm512_cmpgt_epu8_mask(above, _mm512_load_si512(form.span.data()));
        times.next(line, form, formNumber >= code(CorrectLine));
    }
    if (misfits != 0 || !times.fine()) {
        return std::nullopt;
    }
    return summaryOf(lines.count, *kinds, times);
}

bool wideAvailable()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi")
        && __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("popcnt")
        && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}

#else

std::optional<JournalScan::Result> summaryWide(QByteArrayView)
{
    return std::nullopt;
}

bool wideAvailable()
{
    return false;
}

#endif

} // namespace JournalQuickScan
