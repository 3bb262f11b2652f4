// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QtGlobal>
#include <vector>

// The rows and columns of an uncompressed bitmap that a reduction reads: all of them, or for a huge
// picture a sample, so that the work follows the size shown rather than the file.
struct BitmapSample
{
    std::vector<qint64> columns; // from left to right; empty: every column
    std::vector<qint64> rows; // in the file's order; empty: every row

    // The grid of pixels read (`width` × `height`: the file's), which is averaged as if it were the picture.
    QSize grid(qint64 width, qint64 height) const
    {
        return QSize(int(columns.empty() ? width : qint64(columns.size())),
            int(rows.empty() ? height : qint64(rows.size())));
    }
};

// A picture of up to 72 million pixels (an A3 page scanned at 600 dpi has 69.6, read in a few tenths of a
// second) is read whole at any size. Past that, a direction reduced more than 8 times across is read 8
// columns a target column, and one reduced down is read 2 rows a target row where a row holds up to 32 kB,
// else 1: reading the rows is most of the cost. Each sampled line sits at a place in its share of the
// picture that a hash of its number gives: evenly spaced ones would meet a fine regular pattern (a dithered
// scan) always at the same phase and show it as a flat tone of one of its colours.
BitmapSample bitmapSample(qint64 width, qint64 height, int bitCount, bool bottomUp, QSize target);
