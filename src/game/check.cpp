// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check.h"

#include "journal/journal.h"

// Each slot contributes its rank as decimal digits, so character comparison below matches numeric
// order while every rank and filler is one digit, as with N = 3 or 4.
CheckResult judgeTargetRow(const Board &board)
{
    const int n = board.objectCount();
    CheckResult result;
    int placed = 0;
    for (int i = 0; i < n; ++i) {
        // Rank 0 marks an empty slot; it is skipped, so the string closes up. For example, ranks
        // 0, 3, 0, 1 give "31".
        const int rank = board.slot({ Row::Target, i }).SlotRank;
        if (rank != 0) {
            result.PlacementString += QString::number(rank);
            ++placed;
        }
    }
    // The fillers continue from N+1 up to length N: with N = 4, "31" becomes "3156", which is not
    // increasing, so the verdict is wrong.
    for (int filler = n + 1; result.PlacementString.size() < n; ++filler) {
        result.PlacementString += QString::number(filler);
    }
    result.PlacementString.truncate(n);

    bool increasing = true;
    // The check is strict; a string of zero or one character counts as increasing.
    for (qsizetype i = 1; i < result.PlacementString.size(); ++i) {
        increasing = increasing && result.PlacementString.at(i - 1) < result.PlacementString.at(i);
    }
    // The solved row is tested first, since it is increasing too.
    if (result.PlacementString == board.edition().ExpectedOrder) {
        result.verdict = VerdictCorrect;
        result.journalLine = VerdictLine::Correct.toString();
    } else if (increasing) {
        result.verdict = VerdictPartial;
        // An empty row with N = 4 reads "5678", which is increasing, so it lands here with placed
        // 0.
        result.journalLine
            = placed == 0 ? VerdictLine::Empty.toString() : VerdictLine::CorrectIncomplete.toString();
    } else {
        result.verdict = VerdictWrong;
        result.journalLine = VerdictLine::Incorrect.toString();
    }
    return result;
}
