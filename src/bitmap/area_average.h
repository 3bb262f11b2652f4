// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <vector>

// Shrinks a picture whose rows arrive one at a time, as a file is read: each target pixel is the average of
// the source pixels that fall into it, each weighed by the part of it that falls in (area averaging, as
// smooth scaling does for reductions). Holds the target and the sums of a few of its rows, never the source.
class AreaAverager
{
public:
    // `target` is no larger than `source` either way and not empty. `bottomUp`: the rows come from the
    // bottom one up. `premultiplied`: the pixels carry alpha and come premultiplied, as the result holds
    // them.
    AreaAverager(QSize source, QSize target, bool bottomUp, bool premultiplied);

    bool isNull() const { return m_image.isNull(); }
    // The next pixels of the current source row, from left to right, in as many pieces as suits the caller.
    void addPixels(const QRgb *pixels, int count);
    // Ends the current source row, once all its pixels have been added.
    void endRow();
    // The target, once every source row has been added.
    QImage result() const { return m_image; }

private:
    void addWeighted(int column, QRgb pixel, quint64 weight);
    void finishTargetRow();

    QSize m_source;
    QSize m_target;
    bool m_bottomUp;
    QImage m_image;
    // Along a row, a source pixel spans target-width units and a target pixel source-width units.
    qint64 m_position = 0; // where the next source pixel starts
    qint64 m_boundary = 0; // where the target pixel it starts in ends
    int m_column = 0; // that target pixel
    quint64 m_run[4] = {}; // the source pixels wholly inside it so far, unweighed
    std::vector<quint64> m_rowSums; // the current source row, 4 channels a target column
    std::vector<double> m_current; // the target row being filled, 4 channels a column
    std::vector<double> m_next; // the one below it, which the same source row may reach
    qint64 m_rowsIn = 0;
    int m_rowsOut = 0;
};
