// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/photo_reading.h"

#include "suivi/photos/heif_photo.h"
#include "suivi/photos/jpeg_structure.h"

#include "platform/directory_listing.h"
#include "platform/file_system.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>

namespace {

constexpr qint64 maxPhotoBytes = 512 * 1024 * 1024;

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

PhotoRead readPhoto(const QString &path, Framing framing, int largestSide, PhotoBuffers &buffers)
{
    using namespace photo_reasons;
    const EntryStatus entry = entryStatus(path);
    if (entry.kind != EntryKind::RegularFile) { // a folder, or a pipe that would block the reading
        return { {}, notAFile };
    }
    const FileRead file = readWholeFile(path, buffers.fileBytes, entry.size, maxPhotoBytes);
    if (file.error) {
        return { {}, frenchReason(*file.error) };
    }
    if (file.length > maxPhotoBytes) {
        return { {}, tooLarge };
    }
    QByteArray bytes = QByteArray::fromRawData(buffers.fileBytes.constData(), file.length);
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
    // The decoder writes into the previous photo's image when it has the same size.
    if (!reader.read(&buffers.decoded)) {
        return { {}, reader.error() == QImageReader::UnsupportedFormatError ? unknownFormat : damaged };
    }
    return { buffers.decoded, {} };
}
