// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scaled_picture.h"

#include "platform/proportional.h"

#include <cmath>

ScaledPicture ScaledPicture::forBox(const QImage &picture, QSize box)
{
    // The pixels are the picture's own size, on a screen of ratio 1.
    return forBox(picture, picture.size(), box, 1);
}

ScaledPicture ScaledPicture::forBox(
    const QImage &pixels, QSize pictureSize, QSize box, qreal devicePixelRatio)
{
    ScaledPicture scaled;
    scaled.m_pictureKey = pixels.cacheKey(); // 0 for a null picture
    scaled.m_box = box;
    const QSize drawn = proportionalSize(pictureSize, box);
    // A null picture or an empty fit leaves the drawn size and the rendering empty, while the key
    // and the box are kept.
    if (!pixels.isNull() && !drawn.isEmpty()) {
        scaled.m_drawn = drawn;
        const QSize size = devicePixels(drawn, devicePixelRatio);
        // Example: 800×600 in a 400×400 box at ratio 2 is drawn at 400×300, which is 800×600
        // device pixels, the pixels' own size, so they are used unscaled.
        scaled.m_rendering = size == pixels.size()
            ? pixels
            : pixels.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Painted at its logical size. Set only where it differs: setting it would copy shared pixels.
        if (scaled.m_rendering.devicePixelRatio() != devicePixelRatio) {
            scaled.m_rendering.setDevicePixelRatio(devicePixelRatio);
        }
    }
    return scaled;
}

ScaledPicture ScaledPicture::atNaturalSize(const QImage &picture)
{
    ScaledPicture natural;
    natural.m_pictureKey = picture.cacheKey();
    // The picture's pixel size divided by its own device pixel ratio; the rendering is the picture
    // itself, unscaled.
    natural.m_box = picture.deviceIndependentSize().toSize();
    natural.m_drawn = natural.m_box;
    natural.m_rendering = picture;
    return natural;
}

QSize ScaledPicture::devicePixels(QSize logical, qreal devicePixelRatio)
{
    const auto side = [devicePixelRatio](int length) {
        // Each positive side is rounded to the nearest pixel and kept at 1 or more: 1 at ratio
        // 0.25 rounds to 0 and becomes 1. Zero or negative sides give 0.
        return length <= 0 ? 0 : std::max(1, int(std::lround(length * devicePixelRatio)));
    };
    return QSize(side(logical.width()), side(logical.height()));
}
