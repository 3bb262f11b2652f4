// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_run_length.h"

#include "bitmap/bitmap_open.h"
#include "bitmap/bitmap_rows.h"

#include <algorithm>

namespace {

// The codes' bytes, read from the file a piece at a time.
class CodeBytes
{
public:
    CodeBytes(QFile &file, const BitmapHeader &header)
        : m_file(file)
        , m_header(header)
        , m_buffer(65536, Qt::Uninitialized)
    { }

    // The next byte; past the end of the file, the file was cut short.
    quint8 next()
    {
        if (m_at == m_size) {
            m_size = qMax<qint64>(0, m_file.read(m_buffer.data(), m_buffer.size()));
            m_at = 0;
            if (m_size == 0) {
                throw m_header.truncated();
            }
        }
        return quint8(m_buffer[m_at++]);
    }

private:
    QFile &m_file;
    const BitmapHeader &m_header;
    QByteArray m_buffer;
    qint64 m_at = 0;
    qint64 m_size = 0;
};

// The colour numbers of the row being decoded, handed to the picture a piece at a time.
class RowOfNumbers
{
public:
    RowOfNumbers(PictureRows &picture, qint64 width)
        : m_picture(picture)
        , m_width(width)
    { }

    qint64 x() const { return m_x; }

    void put(quint8 number)
    {
        if (m_x < m_width) {
            m_piece[m_count++] = number;
            if (m_count == PictureRows::UnpackPixels) {
                flush();
            }
        }
        ++m_x;
    }

    // `pixels` pixels of colour `number`.
    void fill(quint8 number, qint64 pixels)
    {
        while (pixels > 0 && m_x < m_width) {
            const int n
                = int(std::min({ pixels, m_width - m_x, qint64(PictureRows::UnpackPixels - m_count) }));
            std::fill_n(m_piece + m_count, n, number);
            m_count += n;
            m_x += n;
            pixels -= n;
            if (m_count == PictureRows::UnpackPixels) {
                flush();
            }
        }
        m_x += pixels; // past the row's end
    }

    // Moves right by `pixels`, over pixels of the first colour.
    void skip(qint64 pixels) { fill(0, pixels); }

    // The rest of the row is of the first colour.
    void end()
    {
        skip(m_width - m_x);
        flush();
        m_picture.endRow();
        m_x = 0;
    }

private:
    void flush()
    {
        m_picture.addPacked(m_piece, m_count);
        m_count = 0;
    }

    PictureRows &m_picture;
    qint64 m_width;
    qint64 m_x = 0;
    uchar m_piece[PictureRows::UnpackPixels];
    int m_count = 0;
};

} // namespace

QImage decodeRunLength(QFile &file, const BitmapHeader &header, qint64 start, QSize size)
{
    // Colour numbers are held a byte each, at either depth.
    const PixelLayout layout = PixelLayout::withPalette(8, readBitmapPalette(file, header));
    // Every pixel is decoded: the header's check bounds their number.
    PictureRows picture(header, layout, size, BitmapSample());
    RowOfNumbers row(picture, header.width);
    seekInBitmap(file, start);
    CodeBytes bytes(file, header);
    const bool fourBits = header.compression == BiRle4;
    // The pixels a byte gives, for 4 bits one in each half, the high one first.
    const auto pixel = [fourBits](quint8 byte, int i) {
        return !fourBits ? byte : i % 2 == 0 ? byte >> 4 : byte & 0x0f;
    };
    qint64 y = 0;
    while (y < header.rows) {
        const quint8 count = bytes.next();
        const quint8 code = bytes.next();
        if (count > 0) {
            // `count` pixels of one colour, or for 4 bits of two taking turns.
            if (pixel(code, 0) == pixel(code, 1)) {
                row.fill(code & (fourBits ? 0x0f : 0xff), count);
            } else {
                for (int i = 0; i < count; ++i) {
                    row.put(pixel(code, i));
                }
            }
        } else if (code == 0) {
            row.end(); // end of the row
            ++y;
        } else if (code == 1) {
            break; // end of the bitmap
        } else if (code == 2) {
            const quint8 right = bytes.next();
            const quint8 down = bytes.next();
            row.skip(right);
            const qint64 x = row.x();
            for (int i = 0; i < down && y < header.rows; ++i) {
                row.end();
                ++y;
            }
            if (down > 0 && y < header.rows) {
                row.skip(x); // the same column, further down
            }
        } else {
            // `code` pixels given one by one, padded to a whole number of 16-bit words.
            quint8 byte = 0;
            for (int i = 0; i < code; ++i) {
                if (!fourBits || i % 2 == 0) {
                    byte = bytes.next();
                }
                row.put(pixel(byte, i));
            }
            if ((fourBits ? (code + 1) / 2 : code) % 2 != 0) {
                bytes.next();
            }
        }
    }
    for (; y < header.rows; ++y) {
        row.end();
    }
    return picture.result();
}
