// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/area_average.h"

#include <algorithm>
#include <cmath>

AreaAverager::AreaAverager(QSize source, QSize target, bool bottomUp, bool premultiplied)
    : m_source(source)
    , m_target(target)
    , m_bottomUp(bottomUp)
    , m_image(target, premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
    , m_boundary(source.width())
{
    if (m_image.isNull()) {
        return;
    }
    m_rowSums.assign(4 * size_t(target.width()), 0);
    m_current.assign(4 * size_t(target.width()), 0);
    m_next.assign(4 * size_t(target.width()), 0);
}

void AreaAverager::addWeighted(int column, QRgb pixel, quint64 weight)
{
    quint64 *sums = &m_rowSums[4 * size_t(column)];
    sums[0] += quint64(qBlue(pixel)) * weight;
    sums[1] += quint64(qGreen(pixel)) * weight;
    sums[2] += quint64(qRed(pixel)) * weight;
    sums[3] += quint64(qAlpha(pixel)) * weight;
}

void AreaAverager::addPixels(const QRgb *pixels, int count)
{
    if (m_image.isNull()) {
        return;
    }
    // Held in locals, which the compiler keeps in registers through the loop.
    const qint64 span = m_target.width(); // of one source pixel
    qint64 position = m_position;
    qint64 boundary = m_boundary;
    int column = m_column;
    quint64 blue = m_run[0], green = m_run[1], red = m_run[2], alpha = m_run[3];
    int i = 0;
    while (i < count && column < m_target.width()) {
        // The pixels that lie wholly inside the target pixel, as most do: summed as they are, weighed once.
        const qint64 inside = std::min<qint64>((boundary - position - 1) / span, count - i);
        for (const int last = i + int(inside); i < last; ++i) {
            const QRgb pixel = pixels[i];
            blue += qBlue(pixel);
            green += qGreen(pixel);
            red += qRed(pixel);
            alpha += qAlpha(pixel);
        }
        position += inside * span;
        if (i == count) {
            break;
        }
        // The last one in it, which may straddle into the next: a source pixel is never wider than a
        // target one.
        const QRgb pixel = pixels[i++];
        const qint64 end = position + span;
        position = end;
        quint64 *sums = &m_rowSums[4 * size_t(column)];
        sums[0] += blue * quint64(span);
        sums[1] += green * quint64(span);
        sums[2] += red * quint64(span);
        sums[3] += alpha * quint64(span);
        blue = green = red = alpha = 0;
        addWeighted(column, pixel, quint64(span - (end - boundary)));
        if (end > boundary) {
            addWeighted(column + 1, pixel, quint64(end - boundary));
        }
        ++column;
        boundary += m_source.width();
    }
    m_position = position;
    m_boundary = boundary;
    m_column = column;
    m_run[0] = blue;
    m_run[1] = green;
    m_run[2] = red;
    m_run[3] = alpha;
}

void AreaAverager::endRow()
{
    if (m_image.isNull() || m_rowsIn >= m_source.height()) {
        return;
    }
    // Down the picture, the same split as along a row: a source row spans target-height units.
    const qint64 start = m_rowsIn * m_target.height();
    const qint64 end = start + m_target.height();
    const qint64 row = start / m_source.height();
    const qint64 boundary = (row + 1) * m_source.height();
    while (m_rowsOut < row) {
        finishTargetRow();
    }
    const double first = double(std::min(end, boundary) - start);
    const double second = double(m_target.height()) - first;
    for (size_t i = 0; i < m_current.size(); ++i) {
        const double sum = double(m_rowSums[i]);
        m_current[i] += sum * first;
        m_next[i] += sum * second;
    }
    std::fill(m_rowSums.begin(), m_rowSums.end(), 0);
    m_position = 0;
    m_boundary = m_source.width();
    m_column = 0;
    if (++m_rowsIn == m_source.height()) {
        while (m_rowsOut < m_target.height()) {
            finishTargetRow();
        }
    }
}

void AreaAverager::finishTargetRow()
{
    const int y = m_bottomUp ? m_target.height() - 1 - m_rowsOut : m_rowsOut;
    auto *line = reinterpret_cast<QRgb *>(m_image.scanLine(y));
    // Every target pixel gathers source width × source height units of weight in all.
    const double whole = double(m_source.width()) * double(m_source.height());
    const auto channel = [whole](double sum) { return int(std::min(255.0, std::floor(sum / whole + 0.5))); };
    for (int x = 0; x < m_target.width(); ++x) {
        const double *sums = &m_current[4 * size_t(x)];
        line[x] = qRgba(channel(sums[2]), channel(sums[1]), channel(sums[0]), channel(sums[3]));
    }
    std::swap(m_current, m_next);
    std::fill(m_next.begin(), m_next.end(), 0);
    ++m_rowsOut;
}
