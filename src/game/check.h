// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"

#include <QString>

// The target row judged: its ranks read left to right, empty slots skipped, filled up with the
// digits N+1, N+2, … Those fillers exceed every rank, so a row whose placed pictures grow is
// partly correct wherever they stand.
struct CheckResult
{
    QString PlacementString;
    int verdict = VerdictNone;
    QString journalLine;
    bool correct() const { return verdict == VerdictCorrect; }
};

CheckResult judgeTargetRow(const Board &board);
