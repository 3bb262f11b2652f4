// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up figure's own build of the four-object program: the same library and the same runProgram as
// `classer`, with the first-paint probe installed on its main window. It quits without saving once painted.
// The shipped programs hold no probe and read no variable of their own.

#include "first_paint_probe.h"
#include "game/edition.h"
#include "shell/entry.h"
#include "shell/form1.h"

#include <QApplication>
#include <memory>

int main(int, char **argv)
{
    std::unique_ptr<bench::FirstPaintProbe> probe;
    return runProgram(argv[0], Edition::fourObjects(), [&probe](QApplication &app, TForm1 &form) {
        probe = std::make_unique<bench::FirstPaintProbe>(&form);
        app.installEventFilter(probe.get());
    });
}
