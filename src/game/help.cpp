// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/help.h"

#include "journal/journal.h"

#include <algorithm>

void colourAllTargetBoxes(Board &board)
{
    for (int i = 0; i < board.objectCount(); ++i) {
        // Empty slots pass rank 0 to TargetColour here too, unlike stepHelp's level 2.
        board.targetBoxColours[i] = TargetColour(i + 1, board.slot({ Row::Target, i }).SlotRank);
    }
}

void stepHelp(Board &board, Journal &journal)
{
    journal.AddEvent(JournalEvent::Help);
    // Level 1 changes no colour, so the boxes keep the grey left by the deal or by level 0.
    board.HelpLevel = nextHelpLevel(board.HelpLevel);
    if (board.HelpLevel == 2) {
        // Empty boxes keep the grey they have.
        for (int i = 0; i < board.objectCount(); ++i) {
            const int rank = board.slot({ Row::Target, i }).SlotRank;
            if (rank != 0) {
                // Filled boxes are coloured from their position (1-based) and their rank.
                board.targetBoxColours[i] = TargetColour(i + 1, rank);
            }
        }
    } else if (board.HelpLevel == 0) {
        // Going back to level 0 greys every box, including any that dropOnto coloured at level 2.
        std::ranges::fill(board.targetBoxColours, BoxColour::Grey);
    }
}
