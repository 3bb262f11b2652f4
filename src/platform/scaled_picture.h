// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

// A picture as a picture box of a given size shows it: scaled to fit keeping its proportions, drawn
// from the top-left corner. The scaled rendering is made once per size, so painting never rescales; it has
// as many pixels as the screen shows there (the logical size times the device pixel ratio, which it
// carries), so it stays sharp on a dense screen. Only the rendering is kept, not the picture it came from:
// a large photo is held once, by whoever decoded it, and can be let go before the next one is read.
class ScaledPicture
{
public:
    ScaledPicture() = default;
    static ScaledPicture forBox(const QImage &picture, QSize box);
    // `pixels` shows a picture of `pictureSize` (the file's own, by which it is laid out), decoded at
    // whatever size: the rendering is fitted by `pictureSize`, and made from `pixels`.
    static ScaledPicture forBox(const QImage &pixels, QSize pictureSize, QSize box, qreal devicePixelRatio);
    // Drawn as it is, for a box that sizes itself to its picture and neither stretches nor shrinks it.
    static ScaledPicture atNaturalSize(const QImage &picture);

    // How many pixels a screen of that device pixel ratio shows over `logical` (each side at least one).
    static QSize devicePixels(QSize logical, qreal devicePixelRatio);

    bool isNull() const { return m_pictureKey == 0; }
    // The cache key of the picture it was made from (0: none), to tell which picture it shows.
    qint64 pictureKey() const { return m_pictureKey; }
    const QImage &rendering() const { return m_rendering; }
    // The size it is drawn at, in logical pixels.
    QSize drawnSize() const { return m_drawn; }
    QSize box() const { return m_box; }

private:
    qint64 m_pictureKey = 0;
    QImage m_rendering;
    QSize m_drawn;
    QSize m_box;
};
