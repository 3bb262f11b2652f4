// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_header.h"

#include "bitmap/bitmap_open.h"

#include <QImageReader>
#include <QtEndian>

namespace {

using Reason = BitmapRefusal::Reason;

[[noreturn]] void refuse(BitmapRefusal refusal)
{
    throw refusal;
}

[[noreturn]] void refuse(Reason reason)
{
    throw BitmapRefusal { .reason = reason };
}

// Each reader expects the caller to have checked that `at` plus the field's width lies inside
// `bytes`.
quint16 u16(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

qint32 i32(const QByteArray &bytes, qint64 at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// Reads the fields of the file header and of whichever info header follows it.
BitmapHeader readFields(const QByteArray &head, qint64 &height)
{
    // The 14-byte file header plus the 4-byte header size are needed before the two layouts can be
    // told apart.
    if (head.size() < FileHeaderBytes + 4) {
        refuse(Reason::HeaderCut);
    }
    BitmapHeader header;
    header.offset = u32(head, 10);
    header.headerSize = u32(head, 14);
    // The 12-byte core header has unsigned 16-bit sides, so its height is never negative and its
    // rows are always bottom-up.
    if (header.headerSize == CoreHeaderBytes) {
        if (head.size() < FileHeaderBytes + CoreHeaderBytes) {
            refuse(Reason::HeaderCut);
        }
        header.width = u16(head, 18);
        height = u16(head, 20);
        header.planes = u16(head, 22);
        header.bitCount = u16(head, 24);
    } else if (header.headerSize >= InfoHeaderBytes) {
        if (head.size() < FileHeaderBytes + InfoHeaderBytes) {
            refuse(Reason::HeaderCut);
        }
        header.width = i32(head, 18);
        height = i32(head, 22); // negative: rows stored from the top down
        header.planes = u16(head, 26);
        header.bitCount = u16(head, 28);
        header.compression = u32(head, 30);
        header.coloursUsed = u32(head, 46);
    } else {
        refuse({ .reason = Reason::HeaderSize, .bytes = header.headerSize });
    }
    return header;
}

// Bit fields follow a 40-byte header, and sit at the same place inside the larger ones; alpha has a mask
// from version 3 (56 bytes) on, which also holds for plain 32-bit pixels in versions 4 and 5.
void readMasks(const QByteArray &head, BitmapHeader &header)
{
    if (header.compression == BiBitfields) {
        // The three masks fill bytes 54 to 65, so 66 bytes are needed.
        if (head.size() < FileHeaderBytes + InfoHeaderBytes + 12) {
            refuse(Reason::HeaderCut);
        }
        for (int i = 0; i < 3; ++i) {
            header.masks[i] = u32(head, FileHeaderBytes + InfoHeaderBytes + 4 * i);
        }
    }
    const bool alphaMask = header.headerSize >= 56
        && (header.compression == BiBitfields || (header.headerSize >= 108 && header.bitCount == 32));
    // The alpha mask fills bytes 66 to 69. A shorter head leaves it at zero, which counts as
    // opaque.
    if (alphaMask && head.size() >= FileHeaderBytes + InfoHeaderBytes + 16) {
        header.masks[3] = u32(head, FileHeaderBytes + InfoHeaderBytes + 12);
    }
}

} // namespace

BitmapHeader checkBitmapHeader(const QByteArray &head, qint64 fileSize)
{
    if (fileSize == 0) {
        refuse(Reason::Empty);
    }
    // Only what the head holds of its first two bytes is compared. A one-byte file holding "B"
    // passes here and is then refused as HeaderCut by readFields.
    if (!QByteArrayView("BM").startsWith(QByteArrayView(head).first(qMin<qsizetype>(head.size(), 2)))) {
        refuse(Reason::NotBitmap);
    }
    qint64 height = 0;
    BitmapHeader header = readFields(head, height);
    header.fileSize = fileSize;
    header.rows = qAbs(height);
    header.bottomUp = height > 0;
    const qint64 width = header.width;
    const qint64 rows = header.rows;
    const BitmapRefusal badDimensions { .reason = Reason::Dimensions, .width = width, .height = height };
    if (width <= 0 || rows == 0) {
        refuse(badDimensions);
    }
    if (!QList<quint32> { 1, 4, 8, 16, 24, 32 }.contains(header.bitCount)) {
        refuse({ .reason = Reason::BitsPerPixel, .number = header.bitCount });
    }
    if (header.compression > BiBitfields) {
        refuse({ .reason = Reason::Compression, .number = header.compression });
    }
    // Pixels may not begin before the palette's place, 14 plus headerSize: 54 for a 40-byte
    // header.
    if (header.offset < header.paletteStart()) {
        refuse(Reason::PixelsInHeader);
    }
    readMasks(head, header);
    if (header.offset >= fileSize) {
        refuse(header.truncated());
    }
    if (header.runLength()) {
        // Every pixel of a run-length picture is decoded, at any reduction: its size is bounded as Qt's
        // reader bounds the pictures it makes, counting 4 bytes a pixel.
        const int megabytes = QImageReader::allocationLimit();
        // A limit of zero turns the check off. With 256 MB and a width of 10 000, at most 268 435
        // 456 / 40 000 = 6 710 rows pass.
        const qint64 limitBytes = qint64(megabytes) * 1024 * 1024;
        if (limitBytes > 0 && rows > limitBytes / (width * 4)) {
            refuse({ .reason = Reason::TooLarge, .width = width, .height = rows, .number = megabytes });
        }
    } else {
        // Width 5 at 24 bits: (120 + 31) / 32 × 4 = 16 bytes, which is 15 of pixels and 1 of
        // padding.
        header.stride = (width * header.bitCount + 31) / 32 * 4; // rows are padded to 4 bytes
        // Dividing rather than multiplying rows by stride keeps huge headers from overflowing.
        if (rows > (fileSize - header.offset) / header.stride) {
            refuse(header.truncated());
        }
    }
    // The absolute height can reach 2 147 483 648, one more than QSize's int can hold.
    if (rows > INT_MAX) {
        refuse(badDimensions);
    }
    return header;
}

qint64 checkBitmapTables(const BitmapHeader &header)
{
    const quint32 compression = header.compression;
    const quint32 bits = header.bitCount;
    // Run-length codes go only with their own depth, bit fields only with 16 or 32 bits, and plain
    // pixels with any depth.
    const bool fitting = compression == BiRgb || (compression == BiRle8 && bits == 8)
        || (compression == BiRle4 && bits == 4) || (compression == BiBitfields && (bits == 16 || bits == 32));
    // For 8 bits or fewer, a count above 256 can only come from coloursUsed.
    if (!fitting || header.planes != 1 || (bits <= 8 && header.colours() > 256)) {
        refuse(Reason::Unreadable);
    }
    qint64 tablesEnd = header.paletteStart();
    if (compression == BiBitfields) {
        // Masks after a 40-byte header end at byte 66. Larger headers already hold them, and their
        // paletteStart lies past 66.
        tablesEnd = qMax(tablesEnd, FileHeaderBytes + InfoHeaderBytes + 12);
    }
    if (bits <= 8) {
        // Example: an 8-bit file with a 40-byte header and coloursUsed 0 gives 54 + 256 × 4 = 1
        // 078.
        tablesEnd += header.colours() * header.paletteEntryBytes();
    }
    if (tablesEnd > header.fileSize) {
        refuse(Reason::Unreadable);
    }
    // An offset that points inside the masks or the palette is moved past them. The row check is
    // therefore repeated from this start, which may lie beyond the offset checked earlier.
    const qint64 start = qMax<qint64>(header.offset, tablesEnd);
    if (!header.runLength() && header.rows > (header.fileSize - start) / header.stride) {
        refuse(header.truncated());
    }
    return start;
}

QList<QRgb> readBitmapPalette(QFile &file, const BitmapHeader &header)
{
    const int entryBytes = header.paletteEntryBytes();
    QByteArray table(qsizetype(header.colours() * entryBytes), Qt::Uninitialized);
    seekInBitmap(file, header.paletteStart());
    readFromBitmap(file, table.data(), table.size());
    QList<QRgb> palette;
    for (qsizetype at = 0; at < table.size(); at += entryBytes) {
        // Entries are stored blue, green, red. The fourth byte of a 4-byte entry is skipped, and
        // every colour is opaque.
        palette.append(qRgb(quint8(table[at + 2]), quint8(table[at + 1]), quint8(table[at])));
    }
    return palette;
}

PixelLayout readPixelLayout(QFile &file, const BitmapHeader &header)
{
    if (header.bitCount <= 8) {
        return PixelLayout::withPalette(int(header.bitCount), readBitmapPalette(file, header));
    }
    if (header.bitCount == 24) {
        return PixelLayout::trueColour();
    }
    if (header.compression == BiBitfields) {
        const quint32 *m = header.masks;
        return PixelLayout::withMasks(int(header.bitCount), m[0], m[1], m[2], m[3]);
    }
    if (header.bitCount == 16) {
        // Plain 16-bit pixels take five bits each for red, green and blue, with the top bit
        // unused.
        return PixelLayout::withMasks(16, 0x7C00, 0x03E0, 0x001F, 0);
    }
    // Plain 32 bits take one byte each for blue, green and red. Alpha is read only where a header
    // of 108 bytes or more gave a mask.
    return PixelLayout::withMasks(32, 0x00FF0000, 0x0000FF00, 0x000000FF, header.masks[3]);
}
