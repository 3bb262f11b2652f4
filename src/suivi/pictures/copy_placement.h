// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/deal.h"

#include <QRect>
#include <QString>
#include <vector>

// One copy of a picture as a deal places it in its box, and what of it the box will not show.
struct PreviewCopy
{
    int rank = 0; // 1 the smallest
    QRect slot; // the picture box, in its box
    QSize drawn; // the picture as the box draws it, from the slot's top-left corner
    int hiddenBelow = 0; // rows of the drawn picture past the box's bottom edge
};

// The N copies of a picture of `picture` pixels, smallest first, as the deal sizes and places them in
// boxes of `geometry.box`; `slotLefts` holds each slot's left offset, which a deal never changes.
std::vector<PreviewCopy> copiesAsDealt(
    QSize picture, int objectCount, const DealGeometry &geometry, const std::vector<int> &slotLefts);

// A line for the adult about what the copies will look like: cut at the bottom, a gap below, or whole.
QString cutHint(QSize picture, const std::vector<PreviewCopy> &copies);
