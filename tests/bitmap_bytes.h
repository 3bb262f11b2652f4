// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Windows bitmaps written byte by byte, in layouts that neither Qt's writer nor ImageMagick make: every
// header version, depth and mask, both row orders, short palettes.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRgb>
#include <QString>
#include <QtEndian>
#include <functional>

namespace bitmap_bytes {

enum class Header { Core = 12, Info = 40, V4 = 108, V5 = 124 };
enum Compression : quint32 { Rgb = 0, Bitfields = 3 };

struct Layout
{
    int width = 1;
    int height = 1;
    bool topDown = false;
    int bitCount = 24;
    Header header = Header::Info;
    Compression compression = Rgb;
    QList<QRgb> palette; // 1, 4 and 8 bits; as many colours as the header says it uses
    quint32 masks[4] = {}; // red, green, blue, alpha: after an info header with bit fields, inside V4 and V5
};

inline void put(QByteArray &bytes, quint32 value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes.append(char((value >> (8 * i)) & 0xff));
    }
}

// Everything before the pixels.
inline QByteArray head(const Layout &layout)
{
    const int headerBytes = int(layout.header);
    const bool core = layout.header == Header::Core;
    QByteArray info;
    put(info, quint32(headerBytes), 4);
    const int height = layout.topDown ? -layout.height : layout.height;
    if (core) {
        put(info, quint32(layout.width), 2);
        put(info, quint32(height), 2);
        put(info, 1, 2);
        put(info, quint32(layout.bitCount), 2);
    } else {
        put(info, quint32(layout.width), 4);
        put(info, quint32(height), 4);
        put(info, 1, 2);
        put(info, quint32(layout.bitCount), 2);
        put(info, layout.compression, 4);
        put(info, 0, 4); // image size: may be left at zero without compression
        put(info, 2835, 4); // 72 dpi
        put(info, 2835, 4);
        put(info, quint32(layout.palette.size()), 4);
        put(info, 0, 4);
        if (headerBytes > 40) {
            for (quint32 mask : layout.masks) {
                put(info, mask, 4);
            }
            info.append(QByteArray(headerBytes - info.size(), '\0')); // colour space and the rest: zeros
        } else if (layout.compression == Bitfields) {
            for (int i = 0; i < 3; ++i) {
                put(info, layout.masks[i], 4);
            }
        }
    }
    for (QRgb colour : layout.palette) {
        info.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour)));
        if (!core) {
            info.append('\0');
        }
    }
    QByteArray bytes("BM");
    const qint64 stride = (qint64(layout.width) * layout.bitCount + 31) / 32 * 4;
    put(bytes, quint32(14 + info.size() + stride * layout.height), 4);
    put(bytes, 0, 4);
    put(bytes, quint32(14 + info.size()), 4);
    return bytes + info;
}

// Row `y` of the picture (0 at the top), each pixel's stored value (a colour number, or the packed bits)
// given by `value`, padded to 4 bytes.
inline QByteArray row(const Layout &layout, int y, const std::function<quint32(int x, int y)> &value)
{
    const qint64 stride = (qint64(layout.width) * layout.bitCount + 31) / 32 * 4;
    QByteArray bytes(stride, '\0');
    auto *data = reinterpret_cast<uchar *>(bytes.data());
    for (int x = 0; x < layout.width; ++x) {
        const quint32 v = value(x, y);
        if (layout.bitCount < 8) {
            const int bit = x * layout.bitCount;
            data[bit / 8] |= uchar(v << (8 - layout.bitCount - bit % 8));
        } else {
            for (int i = 0; i < layout.bitCount / 8; ++i) {
                data[qsizetype(x) * layout.bitCount / 8 + i] = uchar(v >> (8 * i));
            }
        }
    }
    return bytes;
}

// The whole file, row by row in the order the layout stores them.
inline bool write(
    const QString &path, const Layout &layout, const std::function<quint32(int x, int y)> &value)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head(layout)) < 0) {
        return false;
    }
    for (int i = 0; i < layout.height; ++i) {
        if (file.write(row(layout, layout.topDown ? i : layout.height - 1 - i, value)) < 0) {
            return false;
        }
    }
    return file.flush();
}

} // namespace bitmap_bytes
