// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"

class Journal;

// One click on the help button: 0 → 1 (guide bars) → 2 (bars and coloured boxes) → 0.
void stepHelp(Board &board, Journal &journal);

// Every target box green, red or grey from the rank in its slot.
void colourAllTargetBoxes(Board &board);
