// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_rows.h"

#include "bitmap/bitmap_open.h"

#include <algorithm>

PictureRows::PictureRows(
    const BitmapHeader &header, const PixelLayout &layout, QSize size, const BitmapSample &sample)
    : m_layout(layout)
    , m_bottomUp(header.bottomUp)
    , m_rows(int(header.rows))
    , m_premultiply(size != header.size() && layout.hasAlpha())
    , m_pixels(size_t(qMin<qint64>(UnpackPixels, header.width)))
{
    if (size == header.size()) {
        // As Qt's reader gives it: alpha, where there is any, not premultiplied.
        m_image = QImage(size, layout.hasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (m_image.isNull()) {
            throw BitmapRefusal { .reason = BitmapRefusal::Reason::Unreadable };
        }
        return;
    }
    m_averager.emplace(sample.grid(header.width, header.rows), size, header.bottomUp, layout.hasAlpha());
    if (m_averager->isNull()) {
        throw BitmapRefusal { .reason = BitmapRefusal::Reason::Unreadable };
    }
}

void PictureRows::take(int count, int wrong)
{
    if (wrong >= 0) {
        throw BitmapRefusal { .reason = BitmapRefusal::Reason::ColourPastPalette,
            .number = wrong + 1,
            .colours = m_layout.colours() };
    }
    if (m_averager) {
        m_averager->addPixels(m_pixels.data(), count);
    } else {
        const int line = int(m_bottomUp ? m_rows - 1 - m_y : m_y);
        std::copy_n(m_pixels.data(), count, reinterpret_cast<QRgb *>(m_image.scanLine(line)) + m_x);
    }
    m_x += count;
}

void PictureRows::addPacked(const uchar *packed, qint64 count)
{
    const int bits = m_layout.bitCount();
    for (qint64 done = 0; done < count; done += UnpackPixels) {
        const int n = int(qMin<qint64>(UnpackPixels, count - done));
        // A whole number of bytes at every depth: UnpackPixels is a multiple of 8.
        take(n, m_layout.unpackRow(packed + done * bits / 8, n, m_pixels.data(), m_premultiply));
    }
}

void PictureRows::addColumns(const uchar *bytes, qint64 firstByte, const qint64 *columns, int count)
{
    take(count, m_layout.unpackColumns(bytes, firstByte, columns, count, m_pixels.data(), m_premultiply));
}

void PictureRows::endRow()
{
    if (m_averager) {
        m_averager->endRow();
    }
    m_x = 0;
    ++m_y;
}

QImage decodeUncompressed(QFile &file, const BitmapHeader &header, qint64 start, QSize size)
{
    // Read in large pieces (Qt's file reads those without copying them through its buffer), unpacked in
    // small ones that stay in the processor's cache. Both are a whole number of bytes at every depth.
    constexpr qint64 ReadPixels = 65536;
    // Sampled columns are read in spans of at most SpanBytes, a new one where the next column lies more
    // than GapBytes past the last: closer ones cost less to read through than to seek to.
    constexpr qint64 SpanBytes = ReadPixels * 4;
    constexpr qint64 GapBytes = 4096;
    const PixelLayout layout = readPixelLayout(file, header);
    const BitmapSample sample = size == header.size()
        ? BitmapSample()
        : bitmapSample(header.width, header.rows, int(header.bitCount), header.bottomUp, size);
    PictureRows picture(header, layout, size, sample);
    const qint64 width = header.width;
    const qint64 bits = header.bitCount;
    const qint64 rowBytes = (width * bits + 7) / 8;
    const qint64 padding = header.stride - rowBytes;
    const qint64 pieceBytes = sample.columns.empty() ? qMin(ReadPixels, width) * bits / 8 : SpanBytes;
    QByteArray bytes(qsizetype(pieceBytes + 8), Qt::Uninitialized);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const auto readWholeRow = [&] {
        for (qint64 x = 0; x < width; x += ReadPixels) {
            const qint64 count = qMin(ReadPixels, width - x);
            const bool last = x + count == width;
            // The last piece of a row takes the row's padding with it.
            readFromBitmap(file, bytes.data(), (count * bits + 7) / 8 + (last ? padding : 0));
            picture.addPacked(data, count);
        }
    };
    const auto readColumns = [&](qint64 rowStart) {
        const std::vector<qint64> &columns = sample.columns;
        const auto firstByte = [bits](qint64 column) { return column * bits / 8; };
        const auto endByte = [bits](qint64 column) { return (column * bits + bits + 7) / 8; };
        for (size_t i = 0; i < columns.size();) {
            const qint64 first = firstByte(columns[i]);
            qint64 end = endByte(columns[i]);
            size_t next = i + 1;
            while (next < columns.size() && next - i < size_t(PictureRows::UnpackPixels)
                && firstByte(columns[next]) - end <= GapBytes
                && endByte(columns[next]) - first <= SpanBytes) {
                end = endByte(columns[next++]);
            }
            seekInBitmap(file, rowStart + first);
            readFromBitmap(file, bytes.data(), end - first);
            picture.addColumns(data, first, &columns[i], int(next - i));
            i = next;
        }
    };
    seekInBitmap(file, start);
    const bool everyRow = sample.rows.empty();
    const qint64 rows = everyRow ? header.rows : qint64(sample.rows.size());
    for (qint64 i = 0; i < rows; ++i) {
        const qint64 rowStart = start + (everyRow ? i : sample.rows[size_t(i)]) * header.stride;
        if (!sample.columns.empty()) {
            readColumns(rowStart);
        } else {
            if (!everyRow) {
                seekInBitmap(file, rowStart);
            }
            readWholeRow();
        }
        picture.endRow();
    }
    return picture.result();
}
