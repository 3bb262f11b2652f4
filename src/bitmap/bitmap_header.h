// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bitmap/bitmap_pixels.h"
#include "bitmap/bitmap_refusal.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRgb>
#include <QSize>

constexpr qint64 FileHeaderBytes = 14; // BITMAPFILEHEADER
constexpr qint64 CoreHeaderBytes = 12; // BITMAPCOREHEADER (OS/2)
constexpr qint64 InfoHeaderBytes = 40; // BITMAPINFOHEADER and the larger ones that begin like it
// What the header checks read of a file's start: up to the end of the masks a version 3 header has.
constexpr qint64 HeadBytes = FileHeaderBytes + InfoHeaderBytes + 16;

enum BitmapCompression : quint32 { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3 };

// What the checks found in a bitmap's header, for the reading that follows.
struct BitmapHeader
{
    quint32 headerSize = 0;
    quint32 offset = 0; // of the pixel data, as the header gives it
    qint64 width = 0;
    qint64 rows = 0;
    bool bottomUp = true;
    quint32 compression = BiRgb;
    quint32 bitCount = 0;
    quint32 planes = 1;
    quint32 coloursUsed = 0;
    quint32 masks[4] = {}; // red, green, blue, alpha: bit fields, or alpha in a version 4 or 5 header
    qint64 stride = 0; // bytes a row, padded to 4; uncompressed files only
    qint64 fileSize = 0;

    bool runLength() const { return compression == BiRle8 || compression == BiRle4; }
    QSize size() const { return QSize(int(width), int(rows)); }
    qint64 paletteStart() const { return FileHeaderBytes + headerSize; }
    int paletteEntryBytes() const { return headerSize == CoreHeaderBytes ? 3 : 4; }
    qint64 colours() const { return coloursUsed != 0 ? coloursUsed : qint64(1) << bitCount; }
    // The refusal of a file that holds fewer pixels than its header announces.
    BitmapRefusal truncated() const
    {
        return {
            .reason = BitmapRefusal::Reason::Truncated, .width = width, .height = rows, .bytes = fileSize
        };
    }
};

// Checks that the header in `head` (the file's first HeadBytes bytes, or all of a shorter file) is sound
// and that the file can hold every row it announces (an uncompressed one: all their bytes). Throws
// BitmapRefusal.
BitmapHeader checkBitmapHeader(const QByteArray &head, qint64 fileSize);

// Checks the tables that follow the header (a compression that goes with the depth, one plane, a palette
// of up to 256 colours, all inside the file) and returns where the first row is: at the offset, or where
// the masks and the palette end if that lies beyond it. Throws BitmapRefusal.
qint64 checkBitmapTables(const BitmapHeader &header);

// The palette of a bitmap of up to 8 bits a pixel, read from `file`.
QList<QRgb> readBitmapPalette(QFile &file, const BitmapHeader &header);

// How the file stores a pixel, its palette read from `file` where it has one.
PixelLayout readPixelLayout(QFile &file, const BitmapHeader &header);
