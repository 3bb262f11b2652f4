// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board.h"

// Holds a game's state without widgets: a source and a target row of ObjectCount slots each,
// reached through SlotRef, plus per-rank and per-target-box vectors of that same size.
Board::Board(const Edition &edition)
    : RankTaken(edition.ObjectCount, false)
    , targetBoxColours(edition.ObjectCount, BoxColour::Grey)
    , m_edition(edition)
    , m_source(edition.ObjectCount)
    , m_target(edition.ObjectCount)
{ }

Slot &Board::slot(SlotRef ref)
{
    return (ref.row == Row::Source ? m_source : m_target).at(ref.index);
}

const Slot &Board::slot(SlotRef ref) const
{
    return (ref.row == Row::Source ? m_source : m_target).at(ref.index);
}

std::vector<SlotRef> Board::allSlots() const
{
    std::vector<SlotRef> refs;
    for (Row row : { Row::Source, Row::Target }) {
        for (int i = 0; i < objectCount(); ++i) {
            refs.push_back({ row, i });
        }
    }
    return refs;
}

// For box 3: rank 0 gives Grey, rank 3 gives Green, and rank 2 gives Red.
BoxColour TargetColour(int i, int r)
{
    if (r == 0) {
        return BoxColour::Grey;
    }
    return r == i ? BoxColour::Green : BoxColour::Red;
}
