// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What tells the two programs apart; each program's main picks one.
struct Edition
{
    QString title; // application title, shown by the task bar
    int ObjectCount = 4; // N: pictures per game, boxes per row
    QString ExpectedOrder; // "1234" or "123": the target row read left to right when solved
    QString layoutResource; // the window's layout data
    bool seedBeforeEveryDraw = false; // three objects: seeded inside every draw; four: once per deal
    QString desktopId; // its menu entry, so desktops match the window to its icon

    static const Edition &fourObjects();
    static const Edition &threeObjects();
};
