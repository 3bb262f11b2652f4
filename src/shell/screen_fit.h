// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWidget;

// Stretches the 650 × 500 design to the screen. The factors are measured once and kept, since the
// deal sizes its pictures with them again.
class ScreenFit
{
public:
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    double ScaleX = 0;
    double ScaleY = 0;
    bool ScaleReady = false;

    void ComputeScreenScale(QSize screen);
    // Returns whether the form is to be maximized (its outer height near 600) rather than resized.
    bool FitFormToScreen(QWidget *form);
    void ScaleChildControls(QWidget *container);

private:
    int scaledFont(int points) const;
};
