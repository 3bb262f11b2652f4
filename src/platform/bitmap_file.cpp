// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bitmap_file.h"

#include "platform/area_average.h"
#include "platform/bitmap_pixels.h"
#include "platform/bitmap_sample.h"
#include "platform/directory_listing.h"
#include "platform/failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <QtGlobal>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr qint64 FileHeaderBytes = 14; // BITMAPFILEHEADER
constexpr qint64 CoreHeaderBytes = 12; // BITMAPCOREHEADER (OS/2)
constexpr qint64 InfoHeaderBytes = 40; // BITMAPINFOHEADER and the larger ones that begin like it

enum Compression : quint32 { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3 };

[[noreturn]] void refuse(const QString &path, const QString &reason)
{
    fail(QStringLiteral("Impossible d'afficher l'image « %1 » : %2.")
             .arg(QDir::toNativeSeparators(path), reason));
}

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

// Opens `path` for reading into `file` and returns its size. On Unix the open does not wait for a writer
// (a named pipe swapped in after the kind check would block an ordinary open) and the opened entry is
// checked again, so a pipe or folder is refused whatever happened in between.
qint64 openForReading(const QString &path, QFile &file)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            refuse(path, QStringLiteral("le fichier est introuvable"));
        }
        if (error == EACCES || error == EPERM) {
            refuse(path, QStringLiteral("la lecture du fichier n'est pas permise"));
        }
        refuse(path, QStringLiteral("le fichier ne peut pas être ouvert (%1)").arg(qt_error_string(error)));
    }
    struct stat info; // filled by a successful call
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        refuse(path, QStringLiteral("ce n'est pas un fichier ordinaire"));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuse(path, QStringLiteral("le fichier ne peut pas être ouvert"));
    }
    return info.st_size;
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(path, QStringLiteral("le fichier ne peut pas être ouvert (%1)").arg(file.errorString()));
    }
    return file.size();
#endif
}

// What the checks found in the header, for the reading that follows.
struct Header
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
    qint64 stride = 0; // bytes a row, padded to 4
    qint64 fileSize = 0;
    QString truncated; // the reason given for a file cut short

    bool runLength() const { return compression == BiRle8 || compression == BiRle4; }
    QSize size() const { return QSize(int(width), int(rows)); }
    qint64 paletteStart() const { return FileHeaderBytes + headerSize; }
    int paletteEntryBytes() const { return headerSize == CoreHeaderBytes ? 3 : 4; }
    qint64 colours() const { return coloursUsed != 0 ? coloursUsed : qint64(1) << bitCount; }
};

// Checks what Qt's reader does not: that the header is sound and that the file holds every row it
// announces (the reader accepts a truncated file and paints the missing rows black). `head` holds the
// file's first bytes, up to the end of the masks a version 3 header has.
Header checkHeader(const QString &path, const QByteArray &head, qint64 fileSize)
{
    if (fileSize == 0) {
        refuse(path, QStringLiteral("le fichier est vide"));
    }
    if (!QByteArrayView("BM").startsWith(QByteArrayView(head).first(qMin<qsizetype>(head.size(), 2)))) {
        refuse(path, QStringLiteral("ce n'est pas un fichier BMP"));
    }
    const QString truncatedHeader = QStringLiteral("le fichier est tronqué : son en-tête est incomplet");
    if (head.size() < FileHeaderBytes + 4) {
        refuse(path, truncatedHeader);
    }
    Header header;
    header.offset = u32(head, 10);
    header.headerSize = u32(head, 14);
    qint64 height = 0;
    if (header.headerSize == CoreHeaderBytes) {
        if (head.size() < FileHeaderBytes + CoreHeaderBytes) {
            refuse(path, truncatedHeader);
        }
        header.width = u16(head, 18);
        height = u16(head, 20);
        header.planes = u16(head, 22);
        header.bitCount = u16(head, 24);
    } else if (header.headerSize >= InfoHeaderBytes) {
        if (head.size() < FileHeaderBytes + InfoHeaderBytes) {
            refuse(path, truncatedHeader);
        }
        header.width = i32(head, 18);
        height = i32(head, 22); // negative: rows stored from the top down
        header.planes = u16(head, 26);
        header.bitCount = u16(head, 28);
        header.compression = u32(head, 30);
        header.coloursUsed = u32(head, 46);
    } else {
        refuse(path,
            QStringLiteral("son en-tête BMP est invalide (en-tête de %1 octets)").arg(header.headerSize));
    }
    header.fileSize = fileSize;
    header.rows = qAbs(height);
    header.bottomUp = height > 0;
    const qint64 width = header.width;
    const qint64 rows = header.rows;
    if (width <= 0 || rows == 0) {
        refuse(
            path, QStringLiteral("son en-tête BMP est invalide (dimensions %1 × %2)").arg(width).arg(height));
    }
    if (!QList<quint32> { 1, 4, 8, 16, 24, 32 }.contains(header.bitCount)) {
        refuse(path, QStringLiteral("son en-tête BMP est invalide (%1 bits par pixel)").arg(header.bitCount));
    }
    if (header.compression > BiBitfields) {
        refuse(path,
            QStringLiteral("sa compression (type %1) n'est pas prise en charge").arg(header.compression));
    }
    if (header.offset < header.paletteStart()) {
        refuse(
            path, QStringLiteral("son en-tête BMP est invalide (les pixels commenceraient dans l'en-tête)"));
    }
    // Bit fields follow a 40-byte header, and sit at the same place inside the larger ones; alpha has a
    // mask from version 3 (56 bytes) on, which Qt also heeds for plain 32-bit pixels in version 4 and 5.
    if (header.compression == BiBitfields) {
        if (head.size() < FileHeaderBytes + InfoHeaderBytes + 12) {
            refuse(path, truncatedHeader);
        }
        for (int i = 0; i < 3; ++i) {
            header.masks[i] = u32(head, FileHeaderBytes + InfoHeaderBytes + 4 * i);
        }
    }
    const bool alphaMask = header.headerSize >= 56
        && (header.compression == BiBitfields || (header.headerSize >= 108 && header.bitCount == 32));
    if (alphaMask && head.size() >= FileHeaderBytes + InfoHeaderBytes + 16) {
        header.masks[3] = u32(head, FileHeaderBytes + InfoHeaderBytes + 12);
    }
    header.truncated = QStringLiteral("le fichier est tronqué ou son en-tête est faux "
                                      "(%1 × %2 pixels annoncés, %3 octets en tout)")
                           .arg(width)
                           .arg(rows)
                           .arg(fileSize);
    if (header.offset >= fileSize) {
        refuse(path, header.truncated);
    }
    if (header.runLength()) {
        // Qt counts at least 32 bits a pixel against its limit, whatever the file's depth.
        const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        if (limitBytes > 0 && rows > limitBytes / (width * 4)) {
            refuse(path,
                QStringLiteral("l'image est trop grande (%1 × %2 pixels, plus que les %3 Mo permis)")
                    .arg(width)
                    .arg(rows)
                    .arg(QImageReader::allocationLimit()));
        }
    } else {
        header.stride = (width * header.bitCount + 31) / 32 * 4; // rows are padded to 4 bytes
        if (rows > (fileSize - header.offset) / header.stride) {
            refuse(path, header.truncated);
        }
    }
    if (rows > INT_MAX) {
        refuse(
            path, QStringLiteral("son en-tête BMP est invalide (dimensions %1 × %2)").arg(width).arg(height));
    }
    return header;
}

[[noreturn]] void refuseRereading(const QString &path)
{
    refuse(path, QStringLiteral("le fichier ne peut pas être relu"));
}

// Follows run-length codes (two bytes at a time: a run, or a code after a zero byte) up to the end of the
// bitmap, or to the end of its last row: codes that stop before come from a file cut short, whose missing
// rows the reader would leave blank.
void checkRunLengths(const QString &path, QFile &file, const Header &header)
{
    if (!file.seek(header.offset)) {
        refuseRereading(path);
    }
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
            refuse(path, header.truncated);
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
                refuse(path, header.truncated);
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

[[noreturn]] void refuseColourNumber(const QString &path, int number, qsizetype colours)
{
    refuse(path,
        QStringLiteral("le fichier est abîmé : un pixel a la couleur n° %1, sa palette n'en a que %2")
            .arg(number + 1)
            .arg(colours));
}

// Qt's reader keeps pixels whose colour number lies past a short palette, and its smooth scaling then
// reads past the palette's end (the fuzzer found it crash there): such a file is refused.
void checkColourNumbers(const QString &path, const QImage &image)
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
                refuseColourNumber(path, number, colours);
            }
        }
    }
}

[[noreturn]] void refuseUnreadable(const QString &path)
{
    refuse(path, QStringLiteral("son contenu ne se lit pas comme une image BMP"));
}

void readExactly(const QString &path, QFile &file, char *into, qint64 bytes)
{
    if (file.read(into, bytes) != bytes) {
        refuseRereading(path);
    }
}

// What Qt's reader refuses once it reads the pixels (a compression that does not go with the depth,
// several planes, a palette of more than 256 colours), and where the first row is: at the offset, or where
// the masks and the palette end if that lies beyond it, as Qt's reader takes it.
qint64 checkTables(const QString &path, const Header &header)
{
    const bool fitting = header.compression == BiRgb || (header.compression == BiRle8 && header.bitCount == 8)
        || (header.compression == BiRle4 && header.bitCount == 4)
        || (header.compression == BiBitfields && (header.bitCount == 16 || header.bitCount == 32));
    if (!fitting || header.planes != 1 || (header.bitCount <= 8 && header.colours() > 256)) {
        refuseUnreadable(path);
    }
    qint64 tablesEnd = header.paletteStart();
    if (header.compression == BiBitfields) {
        tablesEnd = qMax(tablesEnd, FileHeaderBytes + InfoHeaderBytes + 12);
    }
    if (header.bitCount <= 8) {
        tablesEnd += header.colours() * header.paletteEntryBytes();
    }
    if (tablesEnd > header.fileSize) {
        refuseUnreadable(path);
    }
    const qint64 start = qMax<qint64>(header.offset, tablesEnd);
    if (!header.runLength() && header.rows > (header.fileSize - start) / header.stride) {
        refuse(path, header.truncated);
    }
    return start;
}

PixelLayout pixelLayout(const QString &path, QFile &file, const Header &header)
{
    if (header.bitCount <= 8) {
        const int entryBytes = header.paletteEntryBytes();
        QByteArray table(qsizetype(header.colours() * entryBytes), Qt::Uninitialized);
        if (!file.seek(header.paletteStart())) {
            refuseRereading(path);
        }
        readExactly(path, file, table.data(), table.size());
        QList<QRgb> palette;
        for (qsizetype at = 0; at < table.size(); at += entryBytes) {
            palette.append(qRgb(quint8(table[at + 2]), quint8(table[at + 1]), quint8(table[at])));
        }
        return PixelLayout::withPalette(int(header.bitCount), palette);
    }
    if (header.bitCount == 24) {
        return PixelLayout::trueColour();
    }
    if (header.compression == BiBitfields) {
        const quint32 *m = header.masks;
        return PixelLayout::withMasks(int(header.bitCount), m[0], m[1], m[2], m[3]);
    }
    if (header.bitCount == 16) {
        return PixelLayout::withMasks(16, 0x7C00, 0x03E0, 0x001F, 0);
    }
    return PixelLayout::withMasks(32, 0x00FF0000, 0x0000FF00, 0x000000FF, header.masks[3]);
}

// Reads an uncompressed bitmap's rows (those of `sample`) in the order the file holds them, a bounded piece
// at a time, and hands each piece to `take(pixels, x, count)`, then `endRow()` after each row. Positions
// are counted in 64 bits: a row may be up to 2^31 − 1 pixels long.
template <typename Take, typename EndRow>
void readRows(const QString &path, QFile &file, const Header &header, qint64 start, const PixelLayout &layout,
    bool premultiply, const BitmapSample &sample, Take take, EndRow endRow)
{
    // Read in large pieces (Qt's file reads those without copying them through its buffer), unpacked in
    // small ones that stay in the processor's cache. Both are a whole number of bytes at every depth.
    constexpr qint64 ReadPixels = 65536;
    constexpr int UnpackPixels = 4096;
    // Sampled columns are read in spans of at most SpanBytes, a new one where the next column lies more
    // than GapBytes past the last: closer ones cost less to read through than to seek to.
    constexpr qint64 SpanBytes = ReadPixels * 4;
    constexpr qint64 GapBytes = 4096;
    const qint64 width = header.width;
    const qint64 bits = header.bitCount;
    const qint64 rowBytes = (width * bits + 7) / 8;
    const qint64 padding = header.stride - rowBytes;
    const qint64 pieceBytes = sample.columns.empty() ? qMin(ReadPixels, width) * bits / 8 : SpanBytes;
    QByteArray bytes(qsizetype(pieceBytes + 8), Qt::Uninitialized);
    std::vector<QRgb> pixels(size_t(qMin<qint64>(UnpackPixels, width)));
    const auto unpacked = [&](int wrong) {
        if (wrong >= 0) {
            refuseColourNumber(path, wrong, qsizetype(header.colours()));
        }
    };
    const auto readWholeRow = [&] {
        for (qint64 x = 0; x < width; x += ReadPixels) {
            const qint64 count = qMin(ReadPixels, width - x);
            const bool last = x + count == width;
            // The last piece of a row takes the row's padding with it.
            readExactly(path, file, bytes.data(), (count * bits + 7) / 8 + (last ? padding : 0));
            for (qint64 done = 0; done < count; done += UnpackPixels) {
                const int n = int(qMin<qint64>(UnpackPixels, count - done));
                const auto *from = reinterpret_cast<const uchar *>(bytes.constData()) + done * bits / 8;
                unpacked(layout.unpackRow(from, n, pixels.data(), premultiply));
                take(pixels.data(), x + done, n);
            }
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
            while (next < columns.size() && next - i < size_t(UnpackPixels)
                && firstByte(columns[next]) - end <= GapBytes
                && endByte(columns[next]) - first <= SpanBytes) {
                end = endByte(columns[next++]);
            }
            if (!file.seek(rowStart + first)) {
                refuseRereading(path);
            }
            readExactly(path, file, bytes.data(), end - first);
            const int n = int(next - i);
            unpacked(layout.unpackColumns(reinterpret_cast<const uchar *>(bytes.constData()), first,
                &columns[i], n, pixels.data(), premultiply));
            take(pixels.data(), qint64(i), n);
            i = next;
        }
    };
    if (!file.seek(start)) {
        refuseRereading(path);
    }
    const bool everyRow = sample.rows.empty();
    const qint64 rows = everyRow ? header.rows : qint64(sample.rows.size());
    for (qint64 i = 0; i < rows; ++i) {
        const qint64 rowStart = start + (everyRow ? i : sample.rows[size_t(i)]) * header.stride;
        if (!sample.columns.empty()) {
            readColumns(rowStart);
        } else {
            if (!everyRow && !file.seek(rowStart)) {
                refuseRereading(path);
            }
            readWholeRow();
        }
        endRow();
    }
}

// The size to decode at: the one asked for where it is smaller, else the file's own.
QSize decodedSize(QSize fileSize, QSize asked)
{
    if (asked.isEmpty()) {
        return fileSize;
    }
    return fileSize.boundedTo(asked);
}

QImage decodeUncompressed(const QString &path, QFile &file, const Header &header, QSize size)
{
    const qint64 start = checkTables(path, header);
    const PixelLayout layout = pixelLayout(path, file, header);
    const int rows = int(header.rows);
    if (size == header.size()) {
        // As Qt's reader gives it: alpha, where there is any, not premultiplied.
        QImage image(size, layout.hasAlpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull()) {
            refuseUnreadable(path);
        }
        qint64 y = 0;
        readRows(
            path, file, header, start, layout, false, BitmapSample(),
            [&](const QRgb *pixels, qint64 x, int count) {
                const int line = int(header.bottomUp ? rows - 1 - y : y);
                std::copy(pixels, pixels + count, reinterpret_cast<QRgb *>(image.scanLine(line)) + x);
            },
            [&] { ++y; });
        return image;
    }
    const BitmapSample sample
        = bitmapSample(header.width, header.rows, int(header.bitCount), header.bottomUp, size);
    AreaAverager averager(sample.grid(header.width, header.rows), size, header.bottomUp, layout.hasAlpha());
    if (averager.isNull()) {
        refuseUnreadable(path);
    }
    readRows(
        path, file, header, start, layout, layout.hasAlpha(), sample,
        [&](const QRgb *pixels, qint64, int count) { averager.addPixels(pixels, count); },
        [&] { averager.endRow(); });
    return averager.result();
}

QImage decodeRunLength(const QString &path, QFile &file, const Header &header, QSize size)
{
    checkTables(path, header);
    if (!file.seek(0)) {
        refuseRereading(path);
    }
    // The format is forced: content sniffing would let a PNG renamed ".bmp" through.
    QImageReader reader(&file, QByteArrayLiteral("bmp"));
    reader.setAutoDetectImageFormat(false);
    // Given an image of the size and format it makes, the reader fills that one. It leaves the pixels that
    // codes skip (a move, an early end) as the memory held: cleared, colour 0.
    QImage image(header.size(), QImage::Format_Indexed8);
    image.fill(0);
    if (!reader.read(&image) || image.isNull()) {
        refuseUnreadable(path);
    }
    checkColourNumbers(path, image);
    if (size == image.size()) {
        return image;
    }
    // Qt averages areas only when it scales 32-bit pixels.
    return image.convertToFormat(QImage::Format_RGB32)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

bool hasBitmapExtension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && QStringView(name).mid(dot + 1).compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
}

bool isBitmapFile(const QString &path)
{
    return hasBitmapExtension(QFileInfo(path).fileName()) && entryKind(path) == EntryKind::RegularFile;
}

BitmapPicture loadBitmap(const QString &path, const PrepareDecoding &prepare)
{
    // Checked again here, just before the open: the entry may have changed since it was listed.
    switch (entryKind(path)) {
    case EntryKind::Missing:
        refuse(path, QStringLiteral("le fichier est introuvable"));
    case EntryKind::Folder:
        refuse(path, QStringLiteral("c'est un dossier, pas un fichier"));
    case EntryKind::Other:
        refuse(path, QStringLiteral("ce n'est pas un fichier ordinaire"));
    case EntryKind::RegularFile:
        break;
    }
    QFile file;
    const qint64 fileSize = openForReading(path, file);
    const Header header = checkHeader(path, file.read(FileHeaderBytes + InfoHeaderBytes + 16), fileSize);
    if (header.runLength()) {
        checkRunLengths(path, file, header);
    }
    const QSize size = decodedSize(header.size(), prepare ? prepare(header.size()) : QSize());
    QImage image = header.runLength() ? decodeRunLength(path, file, header, size)
                                      : decodeUncompressed(path, file, header, size);
    return BitmapPicture { std::move(image), header.size() };
}
