// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_pixels.h"

#include <QtEndian>
#include <bit>

// Example: mask 0x7C00 gives shift 10, and 0x1F then gives width 5. A zero mask leaves both at 0,
// which value() reads as 0.
PixelLayout::Field PixelLayout::Field::of(quint32 mask)
{
    Field field;
    field.mask = mask;
    if (mask != 0) {
        field.shift = std::countr_zero(mask);
        field.width = std::bit_width(mask >> field.shift);
    }
    return field;
}

PixelLayout PixelLayout::withPalette(int bitCount, QList<QRgb> palette)
{
    PixelLayout layout;
    layout.m_bitCount = bitCount;
    layout.m_palette = std::move(palette);
    return layout;
}

PixelLayout PixelLayout::withMasks(int bitCount, quint32 red, quint32 green, quint32 blue, quint32 alpha)
{
    PixelLayout layout;
    layout.m_bitCount = bitCount;
    layout.m_red = Field::of(red);
    layout.m_green = Field::of(green);
    layout.m_blue = Field::of(blue);
    layout.m_alpha = Field::of(alpha);
    // In that case a little-endian word already reads as Qt's 0xAARRGGBB, so unpackRow can take it
    // whole.
    layout.m_bytesInOrder = bitCount == 32 && red == 0xFF0000 && green == 0xFF00 && blue == 0xFF
        && (alpha == 0 || alpha == 0xFF000000);
    return layout;
}

PixelLayout PixelLayout::trueColour()
{
    return PixelLayout();
}

int PixelLayout::unpackRow(const uchar *row, int width, QRgb *pixels, bool premultiply) const
{
    switch (m_bitCount) {
    case 1:
    case 4:
    case 8: {
        const int perByte = 8 / m_bitCount;
        const int topShift = 8 - m_bitCount;
        const uint lowBits = (1u << m_bitCount) - 1;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel of a byte is in its highest bits.
            const int shift = topShift - (x % perByte) * m_bitCount;
            // At 4 bits a byte holds two pixels: x = 0 is shifted by 4 (the high half) and x = 1
            // by 0. At 1 bit, x = 0 is shifted by 7.
            const int number = int((row[x / perByte] >> shift) & lowBits);
            // It stops at the first such number. The pixels before it are already written.
            if (number >= m_palette.size()) {
                return number;
            }
            pixels[x] = m_palette[number];
        }
        return -1;
    }
    case 24:
        for (int x = 0; x < width; ++x) {
            const uchar *bytes = row + 3 * qsizetype(x);
            // The bytes are stored blue, green, red, and the pixel is always opaque.
            pixels[x] = qRgb(bytes[2], bytes[1], bytes[0]);
        }
        return -1;
    default:
        break;
    }
    if (m_bytesInOrder) {
        // The common case, a third of the time of the fields taken apart.
        for (int x = 0; x < width; ++x) {
            const quint32 value = qFromLittleEndian<quint32>(row + 4 * qsizetype(x));
            // A zero alpha mask forces opacity, so the fourth byte is ignored. Otherwise alpha is
            // kept as stored and premultiplied only on request.
            pixels[x] = m_alpha.mask == 0 ? value | 0xFF000000 : premultiply ? qPremultiply(value) : value;
        }
        return -1;
    }
    const bool wide = m_bitCount == 32;
    for (int x = 0; x < width; ++x) {
        const quint32 value = wide ? qFromLittleEndian<quint32>(row + 4 * qsizetype(x))
                                   : qFromLittleEndian<quint16>(row + 2 * qsizetype(x));
        pixels[x] = fromFields(value, premultiply);
    }
    return -1;
}

int PixelLayout::unpackColumns(const uchar *bytes, qint64 firstByte, const qint64 *columns, int count,
    QRgb *pixels, bool premultiply) const
{
    const qint64 firstBit = firstByte * 8;
    switch (m_bitCount) {
    case 1:
    case 4:
    case 8: {
        const uint lowBits = (1u << m_bitCount) - 1;
        for (int i = 0; i < count; ++i) {
            // The bit position is counted within `bytes`. Example at 4 bits, with firstByte 10 and
            // column 21: bit 84 − 80 = 4, so byte 0 and shift 8 − 4 − 4 = 0, the low half.
            const qint64 bit = columns[i] * m_bitCount - firstBit;
            // The leftmost pixel of a byte is in its highest bits.
            const int number = int((bytes[bit / 8] >> (8 - m_bitCount - bit % 8)) & lowBits);
            if (number >= m_palette.size()) {
                return number;
            }
            pixels[i] = m_palette[number];
        }
        return -1;
    }
    case 24:
        for (int i = 0; i < count; ++i) {
            // Offsets are counted from firstByte, because `bytes` begins there.
            const uchar *at = bytes + (columns[i] * 3 - firstByte);
            pixels[i] = qRgb(at[2], at[1], at[0]);
        }
        return -1;
    // 32 bits always go through the fields here, without unpackRow's whole-word shortcut.
    case 32:
        for (int i = 0; i < count; ++i) {
            pixels[i]
                = fromFields(qFromLittleEndian<quint32>(bytes + (columns[i] * 4 - firstByte)), premultiply);
        }
        return -1;
    default:
        // Any remaining depth is read as two-byte little-endian words.
        for (int i = 0; i < count; ++i) {
            pixels[i]
                = fromFields(qFromLittleEndian<quint16>(bytes + (columns[i] * 2 - firstByte)), premultiply);
        }
        return -1;
    }
}
