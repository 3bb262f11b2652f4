// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/text_width_estimate.h"

#include <algorithm>

// The tolerance is fixed when the estimate is made: the font's average character width.
TextWidthEstimate::TextWidthEstimate(const QFont &font)
    : m_metrics(font)
    , m_tolerance(m_metrics.averageCharWidth())
{ }

qreal TextWidthEstimate::width(QStringView text)
{
    if (text.isEmpty()) {
        return 0;
    }
    qreal sum = 0;
    for (const QChar c : text) {
        sum += glyph(c).advance;
    }
    // The advances are summed, and only the last character's overhang is added. For "ab" the width
    // is advance(a) + advance(b) + overhang(b).
    return sum + glyph(text.back()).overhang;
}

TextWidthEstimate::Glyph TextWidthEstimate::glyph(QChar c)
{
    const auto measure = [this](QChar c) {
        return Glyph { m_metrics.horizontalAdvance(c), std::max<qreal>(0, -m_metrics.rightBearing(c)) };
    };
    // Characters past Latin-1 are measured again every time; they are never kept.
    if (c.unicode() >= m_latin1.size()) {
        return measure(c);
    }
    Glyph &kept = m_latin1[c.unicode()];
    // A negative advance marks an entry not yet measured, so each Latin-1 character is measured
    // once.
    if (kept.advance < 0) {
        kept = measure(c);
    }
    return kept;
}
