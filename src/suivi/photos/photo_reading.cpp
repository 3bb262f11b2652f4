// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/photo_reading.h"

#include "suivi/photos/heif_photo.h"
#include "suivi/photos/jpeg_structure.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace {

// The size to decode a JPEG at: the stored size brought down by one factor, so that the side the square
// is made from still reaches `side`.
QSize reducedSize(QSize stored, Framing framing, int largestSide)
{
    const int needed = pictureSide(stored, framing, largestSide);
    const int from = framing == Framing::Crop ? std::min(stored.width(), stored.height())
                                              : std::max(stored.width(), stored.height());
    if (needed >= from) {
        return stored;
    }
    const double factor = double(needed) / from;
    return QSize(std::max(1, int(std::ceil(stored.width() * factor))),
        std::max(1, int(std::ceil(stored.height() * factor))));
}

} // namespace

PhotoRead readPhoto(const QString &path, Framing framing, int largestSide)
{
    using namespace photo_reasons;
    if (!QFileInfo(path).isFile()) { // a folder, or a pipe that would block the reading
        return { {}, notAFile };
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return { {}, unreadable };
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return { {}, unreadable };
    }
    file.close();
    if (looksLikeHeif(bytes)) {
        return readHeifPhoto(bytes);
    }

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer); // by content: the extension may lie
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return { {}, unknownFormat };
    }
    const QByteArray format = reader.format();
    if (format == "jpeg") {
        if (!jpegReachesEnd(bytes)) {
            return { {}, damaged };
        }
        const QSize stored = reader.size();
        if (stored.isValid()) {
            // The decoder scales down by powers of two as it decodes, then smoothly to the size asked.
            reader.setScaledSize(reducedSize(stored, framing, largestSide));
            reader.setQuality(100);
        }
    } else {
        const QSize stored = reader.size();
        if (stored.isValid()
            && double(stored.width()) * stored.height() * 4 > QImageReader::allocationLimit() * 1048576.0) {
            return { {}, tooLarge };
        }
    }
    PhotoRead read;
    if (!reader.read(&read.upright)) {
        read.reason = reader.error() == QImageReader::UnsupportedFormatError ? unknownFormat : damaged;
    }
    return read;
}
