// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/photo_reading.h"

#include "suivi/photos/heif_photo.h"
#include "suivi/photos/jpeg_structure.h"

#include "platform/file_system.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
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

// libjpeg's size for a decode at `eighths` / 8, rounded up as it rounds.
QSize eighthsSize(QSize stored, int eighths)
{
    return QSize(
        int((qint64(stored.width()) * eighths + 7) / 8), int((qint64(stored.height()) * eighths + 7) / 8));
}

// The eighths Qt's JPEG reader has libjpeg decode at for a size asked; it scales smoothly from there to
// that size.
int qtEighths(QSize stored, QSize asked)
{
    const double f
        = std::min(double(stored.width()) / asked.width(), double(stored.height()) / asked.height());
    return std::clamp(int(std::ceil(8 / f)), 1, 8);
}

} // namespace

int jpegEighths(QSize stored, Framing framing, int largestSide)
{
    const int needed = pictureSide(stored, framing, largestSide);
    const qint64 from = framing == Framing::Crop ? std::min(stored.width(), stored.height())
                                                 : std::max(stored.width(), stored.height());
    int eighths = 1;
    while (eighths < 8 && (from * eighths + 7) / 8 < needed) {
        ++eighths;
    }
    return eighths;
}

PhotoRead readPhoto(const QString &path, Framing framing, int largestSide, PhotoBuffers &buffers)
{
    using namespace photo_reasons;
    const QFileInfo entry(path);
    if (!entry.isFile()) { // a folder, or a pipe that would block the reading
        return { {}, notAFile };
    }
    if (entry.size() > maxPhotoBytes) {
        return { {}, tooLarge };
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        return { {}, frenchReason(FileError { errno, file.errorString() }) };
    }
    // One byte more than listed, to see a file that grew past the limit since.
    buffers.fileBytes.resize(std::min(entry.size(), maxPhotoBytes) + 1);
    const qint64 length = file.read(buffers.fileBytes.data(), buffers.fileBytes.size());
    if (length < 0) {
        return { {}, frenchReason(FileError { errno, file.errorString() }) };
    }
    if (length > maxPhotoBytes) {
        return { {}, tooLarge };
    }
    if (length == 0) {
        return { {}, empty };
    }
    QByteArray bytes = QByteArray::fromRawData(buffers.fileBytes.constData(), length);
    if (looksLikeHeif(bytes)) {
        return readHeifPhoto(bytes, framing, largestSide);
    }

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer); // by content: the extension may lie
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        return { {}, unknownFormat };
    }
    const QByteArray format = reader.format();
    // The size the file declares is judged before any decoding: a small file may declare billions of
    // pixels, and libjpeg's buffers for a progressive one lie outside Qt's allocation limit.
    const QSize stored = reader.size();
    if (stored.isValid() && !withinPhotoBudget(stored.width(), stored.height())) {
        return { {}, tooLarge };
    }
    if (format == "jpeg") {
        if (!jpegReachesEnd(bytes)) {
            return { {}, damaged };
        }
        const QSize frame = jpegFrameSize(bytes);
        if (!frame.isValid()) {
            return { {}, damaged };
        }
        if (!withinPhotoBudget(frame.width(), frame.height())) {
            return { {}, tooLarge };
        }
        if (stored.isValid()) {
            // Asked for the size libjpeg decodes to, the reader leaves the one smooth scaling to the square;
            // where it would pick other eighths for it (a side not a multiple of 8), it scales once itself.
            const int eighths = jpegEighths(stored, framing, largestSide);
            const QSize exact = eighthsSize(stored, eighths);
            reader.setScaledSize(
                qtEighths(stored, exact) == eighths ? exact : reducedSize(stored, framing, largestSide));
            reader.setQuality(100);
        }
    } else if (stored.isValid()
        && double(stored.width()) * stored.height() * 4 > QImageReader::allocationLimit() * 1048576.0) {
        return { {}, tooLarge };
    }
    // The decoder writes into the previous photo's image when it has the same size.
    if (!reader.read(&buffers.decoded)) {
        return { {}, reader.error() == QImageReader::UnsupportedFormatError ? unknownFormat : damaged };
    }
    return { buffers.decoded, {} };
}
