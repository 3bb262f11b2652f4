// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bitmap_pixels.h"

#include <QtEndian>
#include <bit>

PixelLayout::Field PixelLayout::Field::of(quint32 mask)
{
    Field field;
    field.mask = mask;
    if (mask != 0) {
        // The shift is the count of trailing zeros and the width is the length of the shifted run:
        // 0x03E0 gives shift 5 and width 5. A zero mask keeps the defaults.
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
        // At 4 bits, perByte is 2 and topShift is 4, so pixel 0 takes shift 4 and pixel 1 takes
        // shift 0.
        const int perByte = 8 / m_bitCount;
        const int topShift = 8 - m_bitCount;
        const uint lowBits = (1u << m_bitCount) - 1;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel of a byte is in its highest bits.
            const int shift = topShift - (x % perByte) * m_bitCount;
            const int number = int((row[x / perByte] >> shift) & lowBits);
            // The first colour number past the palette is returned so that the caller can refuse
            // the file; pixels before it are already written. A return of -1 means every number
            // had a colour.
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
            // Each pixel's bytes are stored as blue, green, red.
            pixels[x] = qRgb(bytes[2], bytes[1], bytes[0]);
        }
        return -1;
    default:
        break;
    }
    // At 16 and 32 bits each pixel is a little-endian word whose channels come out through their
    // fields. Without an alpha mask a pixel is opaque, and only this path premultiplies.
    const bool wide = m_bitCount == 32;
    for (int x = 0; x < width; ++x) {
        const quint32 value = wide ? qFromLittleEndian<quint32>(row + 4 * qsizetype(x))
                                   : qFromLittleEndian<quint16>(row + 2 * qsizetype(x));
        const int alpha = m_alpha.mask != 0 ? m_alpha.value(value) : 255;
        const QRgb pixel = qRgba(m_red.value(value), m_green.value(value), m_blue.value(value), alpha);
        pixels[x] = premultiply ? qPremultiply(pixel) : pixel;
    }
    return -1;
}
