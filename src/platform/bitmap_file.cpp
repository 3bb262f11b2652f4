// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bitmap_file.h"

#include "platform/directory_listing.h"
#include "platform/failure.h"
#include "platform/picture_memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <QtGlobal>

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
    quint32 offset = 0; // of the pixel data
    qint64 width = 0;
    qint64 rows = 0;
    quint32 compression = BiRgb;
    quint32 bitCount = 0;
    QString truncated; // the reason given for a file cut short
};

// Checks what Qt's reader does not: that the header is sound and that the file holds every row it
// announces (the reader accepts a truncated file and paints the missing rows black).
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
    const quint32 offset = u32(head, 10);
    const quint32 headerSize = u32(head, 14);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bitCount = 0;
    quint32 compression = BiRgb;
    if (headerSize == CoreHeaderBytes) {
        if (head.size() < FileHeaderBytes + CoreHeaderBytes) {
            refuse(path, truncatedHeader);
        }
        width = u16(head, 18);
        height = u16(head, 20);
        bitCount = u16(head, 24);
    } else if (headerSize >= InfoHeaderBytes) {
        if (head.size() < FileHeaderBytes + InfoHeaderBytes) {
            refuse(path, truncatedHeader);
        }
        width = i32(head, 18);
        height = i32(head, 22); // negative: rows stored from the top down
        bitCount = u16(head, 28);
        compression = u32(head, 30);
    } else {
        refuse(path, QStringLiteral("son en-tête BMP est invalide (en-tête de %1 octets)").arg(headerSize));
    }
    const qint64 rows = qAbs(height);
    if (width <= 0 || rows == 0) {
        refuse(
            path, QStringLiteral("son en-tête BMP est invalide (dimensions %1 × %2)").arg(width).arg(height));
    }
    if (!QList<quint32> { 1, 4, 8, 16, 24, 32 }.contains(bitCount)) {
        refuse(path, QStringLiteral("son en-tête BMP est invalide (%1 bits par pixel)").arg(bitCount));
    }
    if (compression > BiBitfields) {
        refuse(path, QStringLiteral("sa compression (type %1) n'est pas prise en charge").arg(compression));
    }
    if (offset < FileHeaderBytes + headerSize) {
        refuse(
            path, QStringLiteral("son en-tête BMP est invalide (les pixels commenceraient dans l'en-tête)"));
    }
    // Qt counts at least 32 bits a pixel against its limit, whatever the file's depth.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limitBytes > 0 && rows > limitBytes / (width * 4)) {
        refuse(path,
            QStringLiteral("l'image est trop grande (%1 × %2 pixels, plus que les %3 Mo permis)")
                .arg(width)
                .arg(rows)
                .arg(QImageReader::allocationLimit()));
    }
    const QString truncated = QStringLiteral("le fichier est tronqué ou son en-tête est faux "
                                             "(%1 × %2 pixels annoncés, %3 octets en tout)")
                                  .arg(width)
                                  .arg(rows)
                                  .arg(fileSize);
    if (offset >= fileSize) {
        refuse(path, truncated);
    }
    if (compression == BiRgb || compression == BiBitfields) {
        const qint64 stride = (width * bitCount + 31) / 32 * 4; // rows are padded to 4 bytes
        if (rows > (fileSize - offset) / stride) {
            refuse(path, truncated);
        }
    }
    return Header { offset, width, rows, compression, bitCount, truncated };
}

// Follows run-length codes (two bytes at a time: a run, or a code after a zero byte) up to the end of the
// bitmap, or to the end of its last row: codes that stop before come from a file cut short, whose missing
// rows the reader would leave blank.
void checkRunLengths(const QString &path, QFile &file, const Header &header)
{
    if (!file.seek(header.offset)) {
        refuse(path, QStringLiteral("le fichier ne peut pas être relu"));
    }
    const QByteArray data = file.readAll();
    const auto byte = [&data](qsizetype at) { return quint8(data.at(at)); };
    qsizetype at = 0;
    for (qint64 row = 0; row < header.rows;) {
        if (at + 2 > data.size()) {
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
                refuse(path,
                    QStringLiteral(
                        "le fichier est abîmé : un pixel a la couleur n° %1, sa palette n'en a que %2")
                        .arg(number + 1)
                        .arg(colours));
            }
        }
    }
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

QImage loadBitmap(const QString &path, const std::function<void()> &beforeDecoding)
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
    const qint64 size = openForReading(path, file);
    const Header header = checkHeader(path, file.read(FileHeaderBytes + InfoHeaderBytes), size);
    if (header.compression == BiRle8 || header.compression == BiRle4) {
        checkRunLengths(path, file, header);
    }
    if (!file.seek(0)) {
        refuse(path, QStringLiteral("le fichier ne peut pas être relu"));
    }
    // The format is forced: content sniffing would let a PNG renamed ".bmp" through.
    QImageReader reader(&file, QByteArrayLiteral("bmp"));
    reader.setAutoDetectImageFormat(false);
    if (beforeDecoding) {
        beforeDecoding();
    }
    // Given an image of the size and format it makes, the reader fills that one. The run-length reader
    // leaves the pixels that codes skip (a move, an early end) as the memory held: zero, colour 0.
    const QSize pixels(int(header.width), int(header.rows));
    QImage image;
    if (header.compression == BiRle8 || header.compression == BiRle4) {
        image = preparedImage(pixels, QImage::Format_Indexed8);
        image.fill(0);
    } else if (header.bitCount == 24) {
        image = preparedImage(pixels, QImage::Format_RGB32);
    }
    if (!reader.read(&image) || image.isNull()) {
        refuse(path, QStringLiteral("son contenu ne se lit pas comme une image BMP"));
    }
    checkColourNumbers(path, image);
    return image;
}
