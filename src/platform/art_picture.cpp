// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/art_picture.h"

#include "platform/scaled_picture.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <cmath>

QImage artPicture(const QString &resource, qreal devicePixelRatio)
{
    // The logical size comes from the plain resource's header without decoding it, and is invalid
    // if that cannot be read.
    const QSize logical = QImageReader(resource).size();
    QImage picture;
    // The scale is the ratio rounded up with a small tolerance, then clamped to 1..3: 1.25 gives
    // 2, 2.0 gives 2 and 1.005 gives 1. The loop tries larger renderings downwards and stops at
    // the first that loads.
    for (int scale = std::clamp(int(std::ceil(devicePixelRatio - 0.01)), 1, 3); scale > 1 && picture.isNull();
         --scale) {
        QString larger = resource;
        larger.insert(resource.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(scale));
        if (QFile::exists(larger)) {
            picture = QImage(larger);
        }
    }
    if (picture.isNull()) {
        picture = QImage(resource);
    }
    if (picture.isNull() || !logical.isValid()) {
        return picture;
    }
    const QSize pixels = ScaledPicture::devicePixels(logical, devicePixelRatio);
    // Whatever rendering was loaded is resized to exactly the device pixels that ScaledPicture
    // gives for the logical size.
    if (picture.size() != pixels) {
        // Qt averages areas only when it scales 32-bit pixels.
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                      .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}
