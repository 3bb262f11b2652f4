// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFontMetricsF>
#include <QStringView>
#include <array>

// A text's width as the sum of its characters' advances, kept per character, and the ink of the last one that
// hangs over its advance, as a laid-out line counts it: a few nanoseconds a text where laying it out takes
// microseconds. Kerning and ligatures are left out, so the estimate may differ from the laid-out width by a
// little; where the exact width matters, measure exactly the few texts the estimate singles out.
class TextWidthEstimate
{
public:
    explicit TextWidthEstimate(const QFont &font);

    qreal width(QStringView text);
    // What kerning may take from or add to a short text (a cell, a label): an average character's width.
    qreal tolerance() const { return m_tolerance; }

private:
    struct Glyph
    {
        qreal advance = -1; // negative until asked for
        qreal overhang = 0;
    };
    Glyph glyph(QChar c);

    QFontMetricsF m_metrics;
    qreal m_tolerance;
    std::array<Glyph, 256> m_latin1;
};
