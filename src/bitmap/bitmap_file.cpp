// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_file.h"

#include "bitmap/bitmap_header.h"
#include "bitmap/bitmap_open.h"
#include "bitmap/bitmap_rows.h"
#include "bitmap/bitmap_run_length.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The size to decode at: the one asked for where it is smaller, else the file's own.
QSize decodedSize(QSize fileSize, QSize asked)
{
    // Either side zero or less means no request. Otherwise each side is capped on its own: a
    // 4000×3000 file asked for 1920×1080 decodes at 1920×1080, and an 800×600 one stays 800×600.
    if (asked.isEmpty()) {
        return fileSize;
    }
    return fileSize.boundedTo(asked);
}

} // namespace

bool hasBitmapExtension(const QString &name)
{
    // Only the text after the last dot counts: "a.tar.BMP" passes, while "bmp" with no dot does
    // not.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && QStringView(name).mid(dot + 1).compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
}

bool isBitmapFile(const QString &path)
{
    // Only the file name is tested, so a dot in a folder's name is ignored. The cheap name test
    // runs first, and the file system is asked only when it passes.
    return hasBitmapExtension(QFileInfo(path).fileName()) && leadsToRegularFile(path);
}

BitmapPicture loadBitmap(const QString &path, const PrepareDecoding &prepare)
{
    QFile file;
    const qint64 fileSize = openBitmapFile(path, file);
    const BitmapHeader header = checkBitmapHeader(file.read(HeadBytes), fileSize);
    // prepare runs after checkBitmapHeader and before checkBitmapTables, so it sees the header's
    // width and height once they have passed the dimension checks.
    const QSize size = decodedSize(header.size(), prepare ? prepare(header.size()) : QSize());
    const qint64 start = checkBitmapTables(header);
    QImage image = header.runLength() ? decodeRunLength(file, header, start, size)
                                      : decodeUncompressed(file, header, start, size);
    return BitmapPicture { std::move(image), header.size() };
}
