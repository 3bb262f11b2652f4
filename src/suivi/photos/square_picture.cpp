// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/square_picture.h"

#include <QPainter>
#include <algorithm>

int pictureSide(QSize photo, Framing framing, int largestSide)
{
    const int natural = framing == Framing::Crop ? std::min(photo.width(), photo.height())
                                                 : std::max(photo.width(), photo.height());
    return std::min(natural, largestSide);
}

QImage squarePicture(const QImage &upright, Framing framing, int largestSide)
{
    const int side = pictureSide(upright.size(), framing, largestSide);
    // The photo's size once scaled: its short side (cropping) or long side (padding) becomes the square's.
    const QSize scaled = upright.size().scaled(
        side, side, framing == Framing::Crop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QImage photo = scaled == upright.size()
        ? upright
        : upright.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImage square(side, side, QImage::Format_RGB32); // painted fast, saved as 24 bits
    square.fill(Qt::white);
    QPainter painter(&square);
    painter.drawImage(QPoint((side - photo.width()) / 2, (side - photo.height()) / 2), photo);
    painter.end();
    return square;
}
