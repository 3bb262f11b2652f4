// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Edition;

// The program: application title, the main window (its creation runs the start-up sequence), the
// hidden verdict window, the event loop until the main window closes.
int runProgram(int argc, char **argv, const Edition &edition);
