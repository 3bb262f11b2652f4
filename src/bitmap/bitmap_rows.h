// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bitmap/area_average.h"
#include "bitmap/bitmap_header.h"
#include "bitmap/bitmap_pixels.h"
#include "bitmap/bitmap_sample.h"

#include <QFile>
#include <QImage>
#include <QSize>
#include <optional>
#include <vector>

// The picture a bitmap's rows are decoded into, as they come in the file's order: at the file's own size,
// each row copied into its place, or at a smaller one, each pixel the average of those of the file (or of
// the sample read of them) that fall into it.
class PictureRows
{
public:
    // Pixels are unpacked by `layout` at most this many at a time.
    static constexpr int UnpackPixels = 4096;

    // Refuses (BitmapRefusal) a picture that cannot be made.
    PictureRows(
        const BitmapHeader &header, const PixelLayout &layout, QSize size, const BitmapSample &sample);

    // The next `count` pixels of the current row, packed as the layout has them. Refuses a colour number
    // past the palette.
    void addPacked(const uchar *packed, qint64 count);
    // The pixels of up to UnpackPixels sampled columns of the current row (see PixelLayout::unpackColumns).
    void addColumns(const uchar *bytes, qint64 firstByte, const qint64 *columns, int count);
    void endRow();
    // The picture, once every row has been added.
    QImage result() const { return m_averager ? m_averager->result() : m_image; }

private:
    void take(int count, int wrong);

    const PixelLayout &m_layout;
    bool m_bottomUp;
    int m_rows;
    bool m_premultiply;
    QImage m_image; // at the file's size
    std::optional<AreaAverager> m_averager; // or smaller
    std::vector<QRgb> m_pixels;
    qint64 m_x = 0;
    qint64 m_y = 0;
};

// Decodes an uncompressed bitmap whose first row is at `start` at `size` (the file's own, or smaller: then
// only a sample of a huge file is read, see bitmap_sample.h). Positions are counted in 64 bits: a row may
// be up to 2^31 − 1 pixels long.
QImage decodeUncompressed(QFile &file, const BitmapHeader &header, qint64 start, QSize size);
