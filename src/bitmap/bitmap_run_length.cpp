// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_run_length.h"

#include "bitmap/bitmap_open.h"

#include <QImageReader>

namespace {

[[noreturn]] void refuseColourNumber(int number, qsizetype colours)
{
    throw BitmapRefusal {
        .reason = BitmapRefusal::Reason::ColourPastPalette, .number = number + 1, .colours = colours
    };
}

// Qt's reader keeps pixels whose colour number lies past a short palette, and its smooth scaling then
// reads past the palette's end (the fuzzer found it crash there): such a file is refused.
void checkColourNumbers(const QImage &image)
{
    const int colours = image.colorCount();
    const int depth = image.depth();
    if (!(image.format() == QImage::Format_Indexed8 || depth == 1) || colours >= 1 << depth) {
        return; // not indexed, or every number the depth can hold has a colour
    }
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const int number = depth == 8 ? line[x] : image.pixelIndex(x, y);
            if (number >= colours) {
                refuseColourNumber(number, colours);
            }
        }
    }
}

} // namespace

void checkRunLengths(QFile &file, const BitmapHeader &header)
{
    seekInBitmap(file, header.offset);
    // Sound codes take four bytes a pixel at most (moves of one pixel), an end code a row and one at the
    // end: nothing beyond is read, and codes that go on past it are left to the reader, as a whole file's.
    // Compared by division: the product may not fit.
    const qint64 perRow = 4 * header.width + 2;
    const qint64 remaining = file.size() - header.offset;
    const QByteArray data
        = file.read(header.rows < (remaining - 2) / perRow ? header.rows * perRow + 2 : remaining);
    const bool more = !file.atEnd();
    const auto byte = [&data](qsizetype at) { return quint8(data.at(at)); };
    qsizetype at = 0;
    for (qint64 row = 0; row < header.rows;) {
        if (at + 2 > data.size()) {
            if (more) {
                return;
            }
            throw header.truncated();
        }
        const quint8 count = byte(at);
        const quint8 code = byte(at + 1);
        at += 2;
        if (count > 0) {
            continue; // `count` pixels of one colour
        }
        if (code == 0) {
            ++row; // end of the row
        } else if (code == 1) {
            return; // end of the bitmap: the rest stays the first colour, as the format means it
        } else if (code == 2) {
            if (at + 2 > data.size()) {
                if (more) {
                    return;
                }
                throw header.truncated();
            }
            row += byte(at + 1); // a move right and down
            at += 2;
        } else {
            // `code` pixels given one by one, padded to a whole number of 16-bit words.
            const qsizetype bytes = header.compression == BiRle8 ? code : (code + 1) / 2;
            at += (bytes + 1) / 2 * 2;
        }
    }
}

QImage decodeRunLength(QFile &file, const BitmapHeader &header, QSize size)
{
    seekInBitmap(file, 0);
    // The format is forced: content sniffing would let a PNG renamed ".bmp" through.
    QImageReader reader(&file, QByteArrayLiteral("bmp"));
    reader.setAutoDetectImageFormat(false);
    // Given an image of the size and format it makes, the reader fills that one. It leaves the pixels that
    // codes skip (a move, an early end) as the memory held: cleared, colour 0.
    QImage image(header.size(), QImage::Format_Indexed8);
    image.fill(0);
    if (!reader.read(&image) || image.isNull()) {
        throw BitmapRefusal { .reason = BitmapRefusal::Reason::Unreadable };
    }
    checkColourNumbers(image);
    if (size == image.size()) {
        return image;
    }
    // Qt averages areas only when it scales 32-bit pixels.
    return image.convertToFormat(QImage::Format_RGB32)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
