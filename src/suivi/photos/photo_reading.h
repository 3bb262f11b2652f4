// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/photos/square_picture.h"

#include <QImage>
#include <QString>

// A photo as it was meant to be seen, or why it cannot be read (in French, for the adult).
struct PhotoRead
{
    QImage upright; // null when the photo could not be read
    QString reason;
};

namespace photo_reasons {
inline const QString unknownFormat = QStringLiteral("format non reconnu");
inline const QString damaged = QStringLiteral("fichier abîmé");
inline const QString noHeifDecoder
    = QStringLiteral("les photos HEIC ne peuvent pas être lues sur cet ordinateur");
inline const QString notAFile = QStringLiteral("ce n'est pas un fichier");
inline const QString tooLarge = QStringLiteral("image trop grande");
inline const QString empty = QStringLiteral("le fichier est vide");
} // namespace photo_reasons

// The most pixels a photo may declare: above the 200-megapixel modes of phones (16384 × 12288 at most) and
// medium-format cameras, and bounding what a crafted file of a few kilobytes can have the decoders allocate
// and work through.
constexpr qint64 largestPhotoPixels = 250'000'000;

inline bool withinPhotoBudget(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width * height <= largestPhotoPixels;
}

// Memory kept from one photo to the next of a batch: fresh blocks of several megabytes for every photo
// would be paid again in page faults.
struct PhotoBuffers
{
    QByteArray fileBytes;
    QImage decoded;
};

// The eighths of its stored size a JPEG is decoded at (libjpeg decodes at 1/8 to 8/8 as cheaply as it
// shrinks): the fewest that still give the square made from it its side.
int jpegEighths(QSize stored, Framing framing, int largestSide);

// Reads a photo in any format Qt reads here, or HEIC/HEIF, turned upright by its orientation. A JPEG is
// decoded at a reduced size where the square picture made from it (see pictureSide) needs no more.
PhotoRead readPhoto(const QString &path, Framing framing, int largestSide, PhotoBuffers &buffers);
