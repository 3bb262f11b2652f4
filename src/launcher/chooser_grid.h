// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

// How the chooser lays out its square learner buttons: the grid that gives the largest buttons in the
// area, never smaller than minimumSide (then the grid is taller than the area and scrolls) nor larger
// than maximumSide.
struct ChooserGrid
{
    int columns = 1;
    int rows = 1;
    int side = 0;
    int gap = 0;
    // The size the grid takes, gaps around it included.
    QSize size() const { return QSize(columns * side + (columns + 1) * gap, rows * side + (rows + 1) * gap); }
};

ChooserGrid fitChooserGrid(int count, QSize area, int gap, int minimumSide, int maximumSide);
