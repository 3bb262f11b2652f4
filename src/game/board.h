// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/edition.h"
#include "platform/scaled_picture.h"

#include <QImage>
#include <vector>

enum class Row { Source, Target };

// One of the 2N slots: debut1… (source) or fin1… (target), counted from 0 here.
struct SlotRef
{
    Row row = Row::Source;
    int index = 0;
    friend bool operator==(const SlotRef &, const SlotRef &) = default;
};

// A picture box in its square box. Its left offset never changes, so the layout keeps it.
struct Slot
{
    ScaledPicture picture;
    int width = 0;
    int height = 0;
    int top = 0;
    int SlotRank = 0; // 0 empty, else 1 (smallest) … N (largest)
};

enum class BoxColour { Grey, Green, Red };

enum Verdict { VerdictNone = 0, VerdictCorrect = 1, VerdictWrong = 2, VerdictPartial = 3 };

// The whole game state, with no widget in it; the window mirrors it.
class Board
{
public:
    explicit Board(const Edition &edition);

    const Edition &edition() const { return m_edition; }
    int objectCount() const { return m_edition.ObjectCount; }

    Slot &slot(SlotRef ref);
    const Slot &slot(SlotRef ref) const;
    std::vector<SlotRef> allSlots() const; // source row then target row, left to right

    int HelpLevel = 0; // 0 none, 1 guide bars, 2 bars and coloured target boxes
    int Verdict = VerdictNone;
    std::vector<bool> RankTaken; // ranks already drawn in the deal under way
    std::vector<BoxColour> targetBoxColours; // PanelFin1 … as shown
    QImage currentPicture; // the hidden Image box's picture

    bool guideBarsVisible() const { return HelpLevel != 0; }

private:
    Edition m_edition;
    std::vector<Slot> m_source;
    std::vector<Slot> m_target;
};

// Feedback colour of target box i (1 … N) holding rank r.
BoxColour TargetColour(int i, int r);
