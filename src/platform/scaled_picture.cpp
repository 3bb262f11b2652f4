// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/scaled_picture.h"

#include "platform/proportional.h"

ScaledPicture ScaledPicture::forBox(const QImage &picture, QSize box)
{
    ScaledPicture scaled;
    scaled.m_pictureKey = picture.cacheKey(); // 0 for a null picture
    scaled.m_box = box;
    const QSize drawn = proportionalSize(picture.size(), box);
    if (!picture.isNull() && !drawn.isEmpty()) {
        scaled.m_rendering = drawn == picture.size()
            ? picture
            : picture.scaled(drawn, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return scaled;
}

ScaledPicture ScaledPicture::atNaturalSize(const QImage &picture)
{
    ScaledPicture natural;
    natural.m_pictureKey = picture.cacheKey();
    natural.m_box = picture.size();
    natural.m_rendering = picture;
    return natural;
}
