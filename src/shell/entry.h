// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QApplication;
class TForm1;
struct Edition;

// The program: application title, the main window (its creation runs the start-up sequence), the
// hidden verdict window, the event loop until the main window closes. The programs take no command line:
// Qt is given the program's name only, so none of its own options (-reverse, -style, -platform...) applies.
// `beforeShow`, for the benchmark's own executable only, runs once the main window is made, before it shows.
int runProgram(char *programName, const Edition &edition,
    const std::function<void(QApplication &, TForm1 &)> &beforeShow = {});
