// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/moves.h"

#include "game/help.h"

bool acceptsDrop(const Board &board, SlotRef target)
{
    return board.slot(target).SlotRank == 0;
}

void dropOnto(Board &board, SlotRef target, SlotRef source, QSize box)
{
    if (board.slot(target).SlotRank == 0) {
        // Copied before the source is emptied: a slot dropped onto itself ends up empty, as it was.
        const Slot moved = board.slot(source);
        Slot &to = board.slot(target);
        to.picture = moved.picture;
        to.height = moved.height;
        to.width = moved.width;
        to.top = moved.top;
        to.SlotRank = moved.SlotRank;
        Slot &from = board.slot(source);
        from.picture = {};
        from.SlotRank = 0;
        from.width = box.width() - 2;
        from.height = box.height() - 2;
        from.top = 0;
    }
    if (board.HelpLevel == 2) {
        colourAllTargetBoxes(board);
    }
}
