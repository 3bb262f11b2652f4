// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/help.h"

#include "journal/journal.h"

#include <algorithm>

void colourAllTargetBoxes(Board &board)
{
    for (int i = 0; i < board.objectCount(); ++i) {
        board.targetBoxColours[i] = TargetColour(i + 1, board.slot({ Row::Target, i }).SlotRank);
    }
}

void stepHelp(Board &board, Journal &journal)
{
    journal.AddEvent(JournalEvent::Help);
    switch (board.HelpLevel) {
    case 0:
        board.HelpLevel = 1;
        break;
    case 1:
        board.HelpLevel = 2;
        // Empty boxes keep the grey they have.
        for (int i = 0; i < board.objectCount(); ++i) {
            const int rank = board.slot({ Row::Target, i }).SlotRank;
            if (rank != 0) {
                board.targetBoxColours[i] = TargetColour(i + 1, rank);
            }
        }
        break;
    default:
        board.HelpLevel = 0;
        std::ranges::fill(board.targetBoxColours, BoxColour::Grey);
        break;
    }
}
