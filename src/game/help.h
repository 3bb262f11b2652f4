// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"

class Journal;

// The help level one click on the help button leads to: 0 → 1 (guide bars) → 2 (bars and coloured
// boxes) → 0. The adult's reader of the journals follows the same cycle.
constexpr int nextHelpLevel(int level)
{
    return (level + 1) % 3;
}

// One click on the help button: the next level, the boxes coloured or greyed to match, "Aide" journalled.
void stepHelp(Board &board, Journal &journal);

// Every target box green, red or grey from the rank in its slot.
void colourAllTargetBoxes(Board &board);
