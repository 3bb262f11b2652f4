// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/chooser_grid.h"

#include <algorithm>

ChooserGrid fitChooserGrid(int count, QSize area, int gap, int minimumSide, int maximumSide)
{
    ChooserGrid best;
    best.gap = gap;
    best.side = -1;
    // At least one cell, so an empty list still gets a grid and the divisions by rows and columns
    // stay valid.
    count = std::max(count, 1);
    for (int columns = 1; columns <= count; ++columns) {
        const int rows = (count + columns - 1) / columns;
        const int side = std::min(
            (area.width() - (columns + 1) * gap) / columns, (area.height() - (rows + 1) * gap) / rows);
        // Strict comparison keeps the fewest columns on a tie. For 5 buttons in 400×300 with a gap
        // of 10, 3 columns by 2 rows give a side of min(120, 135) = 120, the largest.
        if (side > best.side) {
            best.columns = columns;
            best.rows = rows;
            best.side = side;
        }
    }
    // The upper bound is raised to minimumSide if needed, as std::clamp requires lo ≤ hi.
    best.side = std::clamp(best.side, minimumSide, std::max(minimumSide, maximumSide));
    // Raising the side to its minimum can make the grid wider than the area.
    if (best.size().width() > area.width()) {
        // Buttons at their smallest that still overflow: as many columns as fit, and rows that scroll.
        best.columns = std::max(1, (area.width() - gap) / (best.side + gap));
        best.rows = (count + best.columns - 1) / best.columns;
    }
    return best;
}
