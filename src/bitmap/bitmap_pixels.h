// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRgb>
#include <QtGlobal>

// How an uncompressed bitmap stores one pixel: a colour number into its palette (1, 4 or 8 bits), bit
// fields under four masks (16 and 32 bits), or blue, green and red bytes (24 bits).
class PixelLayout
{
public:
    static PixelLayout withPalette(int bitCount, QList<QRgb> palette);
    // Masks of any width and place; a zero alpha mask: opaque.
    static PixelLayout withMasks(int bitCount, quint32 red, quint32 green, quint32 blue, quint32 alpha);
    static PixelLayout trueColour(); // 24 bits

    int bitCount() const { return m_bitCount; }
    int colours() const { return int(m_palette.size()); }
    bool hasAlpha() const { return m_alpha.mask != 0; }
    // Unpacks `width` pixels from one row of the file into `pixels`, premultiplied when `premultiply`.
    // Returns -1, or the first colour number that lies past the palette.
    int unpackRow(const uchar *row, int width, QRgb *pixels, bool premultiply) const;
    // Unpacks the pixels of `count` columns of a row, given in increasing order, from `bytes`, which hold the
    // row's bytes from its byte number `firstByte` on. Returns as unpackRow does.
    int unpackColumns(const uchar *bytes, qint64 firstByte, const qint64 *columns, int count, QRgb *pixels,
        bool premultiply) const;

private:
    // One channel of a bit field, widened or narrowed to 8 bits: a field of n < 8 bits is widened by
    // repeating its bits (5 bits give 0 … 255, as a full field must be full), a wider one keeps its top 8
    // bits.
    struct Field
    {
        quint32 mask = 0;
        int shift = 0; // of the mask's lowest bit
        int width = 0; // from its lowest bit to its highest
        static Field of(quint32 mask);
        int value(quint32 pixel) const
        {
            const quint32 bits = (pixel & mask) >> shift;
            if (width >= 8 || width == 0) {
                return int(bits >> qMax(0, width - 8)); // an empty mask: 0
            }
            quint32 widened = bits << (8 - width);
            for (int filled = width; filled < 8; filled += width) {
                widened |= widened >> width;
            }
            return int(widened & 0xff);
        }
    };

    QRgb fromFields(quint32 value, bool premultiply) const
    {
        const int alpha = m_alpha.mask != 0 ? m_alpha.value(value) : 255;
        const QRgb pixel = qRgba(m_red.value(value), m_green.value(value), m_blue.value(value), alpha);
        return premultiply ? qPremultiply(pixel) : pixel;
    }

    int m_bitCount = 24;
    bool m_bytesInOrder = false; // 32 bits under the usual masks: each pixel as Qt holds one
    QList<QRgb> m_palette;
    Field m_red, m_green, m_blue, m_alpha;
};
