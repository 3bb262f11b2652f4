// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

// A picture as a picture box of a given size shows it: scaled to fit keeping its proportions, drawn
// from the top-left corner. The scaled rendering is made once per size, so painting never rescales,
// and copies share the decoded picture.
class ScaledPicture
{
public:
    ScaledPicture() = default;
    static ScaledPicture forBox(const QImage &picture, QSize box);

    bool isNull() const { return m_picture.isNull(); }
    const QImage &picture() const { return m_picture; }
    const QImage &rendering() const { return m_rendering; }
    QSize box() const { return m_box; }

private:
    QImage m_picture;
    QImage m_rendering;
    QSize m_box;
};
