// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"

#include <QSize>

// A slot accepts a drop exactly when it is empty.
bool acceptsDrop(const Board &board, SlotRef target);

// Moves picture, size, top offset and rank from `source` to an empty `target`; the emptied slot
// takes the box size less 2 and top 0. At help level 2 the target boxes are recoloured.
void dropOnto(Board &board, SlotRef target, SlotRef source, QSize box);
