// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small photos that declare far more pixels than they hold, made here from a tiny encoded picture: a JPEG
// whose frame header is made larger, a HEIC grid whose tiles all refer to one coded picture. Shared by the
// photo import's tests and its benchmark.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QtEndian>

namespace photo_bombs {

inline QByteArray bigEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i) {
        out += char(value >> (8 * i) & 0xFF);
    }
    return out;
}

// A JPEG of 16 × 16 whose frame header declares `declared`.
inline QByteArray jpegDeclaring(QSize declared, bool progressive)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image)) {
        return {};
    }
    const qsizetype frame = bytes.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
    if (frame < 0) {
        return {};
    }
    bytes.replace(frame + 5, 2, bigEndian(declared.height(), 2));
    bytes.replace(frame + 7, 2, bigEndian(declared.width(), 2));
    return bytes;
}

inline QByteArray box(const char *type, const QByteArray &body)
{
    return bigEndian(quint32(8 + body.size()), 4) + QByteArray(type, 4) + body;
}

inline QByteArray fullBox(const char *type, int version, int flags, const QByteArray &body)
{
    return box(type, char(version) + bigEndian(flags, 3) + body);
}

// The body of the top-level box `type`, walking the top level only.
inline QByteArray topBox(const QByteArray &file, const char *type)
{
    qsizetype at = 0;
    while (at + 8 <= file.size()) {
        const quint32 size = qFromBigEndian<quint32>(file.constData() + at);
        if (size < 8 || at + size > file.size()) {
            return {};
        }
        if (file.mid(at + 4, 4) == type) {
            return file.mid(at + 8, size - 8);
        }
        at += size;
    }
    return {};
}

// A HEIC grid of rows × columns references to the one picture `tile` holds (a file heif-enc made, of
// `tileSize`), declaring `output`: its primary item a grid, the tile's coded data stored once.
inline QByteArray heifGrid(const QByteArray &tile, QSize tileSize, int rows, int columns, QSize output)
{
    const qsizetype hvcC = tile.indexOf("hvcC");
    const QByteArray coded = topBox(tile, "mdat");
    if (hvcC < 4 || coded.isEmpty()) {
        return {};
    }
    const QByteArray hvcCBox = tile.mid(hvcC - 4, qFromBigEndian<quint32>(tile.constData() + hvcC - 4));
    const bool wide = output.width() > 0xFFFF || output.height() > 0xFFFF;
    const QByteArray grid = QByteArray(1, 0) + char(wide ? 1 : 0) + char(rows - 1) + char(columns - 1)
        + bigEndian(output.width(), wide ? 4 : 2) + bigEndian(output.height(), wide ? 4 : 2);
    const auto ispe = [](QSize size) {
        return fullBox("ispe", 0, 0, bigEndian(size.width(), 4) + bigEndian(size.height(), 4));
    };
    const auto infe = [](int id, const char *type, bool hidden) {
        return fullBox(
            "infe", 2, hidden ? 1 : 0, bigEndian(id, 2) + bigEndian(0, 2) + QByteArray(type, 4) + '\0');
    };
    QByteArray references = bigEndian(2, 2) + bigEndian(rows * columns, 2);
    for (int i = 0; i < rows * columns; ++i) {
        references += bigEndian(1, 2);
    }
    const QByteArray ftyp = box("ftyp", QByteArray("heic") + bigEndian(0, 4) + "mif1heic");
    const auto meta = [&](quint32 codedAt) {
        const QByteArray iloc = bigEndian(0x4400, 2) + bigEndian(2, 2) // 4-byte offsets and lengths
            + bigEndian(1, 2) + bigEndian(0, 2) + bigEndian(0, 2) + bigEndian(1, 2) + bigEndian(codedAt, 4)
            + bigEndian(quint32(coded.size()), 4) // the tile, in the file
            + bigEndian(2, 2) + bigEndian(1, 2) + bigEndian(0, 2) + bigEndian(1, 2) + bigEndian(0, 4)
            + bigEndian(quint32(grid.size()), 4); // the grid, in the item data box
        const QByteArray ipma = bigEndian(2, 4) + bigEndian(1, 2) + char(2) + char(0x81) + char(2)
            + bigEndian(2, 2) + char(1) + char(3);
        return fullBox("meta", 0, 0,
            fullBox("hdlr", 0, 0, bigEndian(0, 4) + "pict" + QByteArray(13, 0))
                + fullBox("pitm", 0, 0, bigEndian(2, 2))
                + fullBox("iinf", 0, 0, bigEndian(2, 2) + infe(1, "hvc1", true) + infe(2, "grid", false))
                + fullBox("iref", 0, 0, box("dimg", references)) + fullBox("iloc", 1, 0, iloc)
                + box("idat", grid)
                + box("iprp",
                    box("ipco", hvcCBox + ispe(tileSize) + ispe(output)) + fullBox("ipma", 0, 0, ipma)));
    };
    const quint32 codedAt = quint32(ftyp.size() + meta(0).size() + 8);
    return ftyp + meta(codedAt) + box("mdat", coded);
}

} // namespace photo_bombs
