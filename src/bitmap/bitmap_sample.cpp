// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_sample.h"

#include <algorithm>

namespace {

constexpr qint64 OrdinaryPixels = 72'000'000;
constexpr int SampledColumns = 8;
// Rows a target row, fewer for long rows: reading them is most of the cost.
constexpr qint64 ShortRowBytes = 32768;
constexpr int ShortRowsSampled = 2;
constexpr int LongRowsSampled = 1;

// `target` × `perTarget` of `length` lines, one in each even stretch of them.
std::vector<qint64> sampledLines(qint64 length, int target, int perTarget, quint64 seed)
{
    const qint64 count = qint64(target) * perTarget;
    std::vector<qint64> lines(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 first = i * length / count; // i < count < length ≤ 2^31: no overflow
        const qint64 end = (i + 1) * length / count;
        quint64 hash = (quint64(i) + seed) * 0x9E3779B97F4A7C15ULL;
        hash ^= hash >> 29;
        lines[size_t(i)] = first + qint64(hash % quint64(end - first));
    }
    return lines;
}

} // namespace

BitmapSample bitmapSample(qint64 width, qint64 height, int bitCount, bool bottomUp, QSize target)
{
    BitmapSample sample;
    if (width * height <= OrdinaryPixels) {
        return sample;
    }
    if (width > qint64(target.width()) * SampledColumns) {
        sample.columns = sampledLines(width, target.width(), SampledColumns, 0);
    }
    const int rowsSampled = (width * bitCount + 7) / 8 <= ShortRowBytes ? ShortRowsSampled : LongRowsSampled;
    if (height > qint64(target.height()) * rowsSampled) {
        // Taken from the top down, as the target's rows are; read in the file's order.
        sample.rows = sampledLines(height, target.height(), rowsSampled, 0x5EED);
        if (bottomUp) {
            for (qint64 &row : sample.rows) {
                row = height - 1 - row;
            }
            std::reverse(sample.rows.begin(), sample.rows.end());
        }
    }
    return sample;
}
