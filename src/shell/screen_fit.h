// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/deal.h"
#include "game/edition.h"
#include "shell/layout.h"

#include <QSize>
#include <memory>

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
    // The sizes a deal takes from the game's window once fitted: the hidden Image box, Panel1, the factors.
    DealGeometry dealGeometry(const FormLayout &layout, qreal devicePixelRatio = 1) const;

private:
    int scaledFont(int points) const;
};

// The largest screen in common use, for which the pictures are made.
inline constexpr QSize largestScreen { 3840, 2160 };

// The game's window of an edition, built from its layout data and fitted to a screen as the game fits it,
// never shown, with the sizes a deal takes from it. Builds widgets, so make it on the window's thread.
struct FittedGameWindow
{
    std::unique_ptr<QWidget> form;
    FormLayout layout;
    DealGeometry geometry;
};
FittedGameWindow fitGameWindow(const Edition &edition, QSize screen);

// The largest copy either edition deals on `screen`, in logical pixels: no picture needs more. Builds
// widgets, so call it on the window's thread.
QSize largestCopy(QSize screen);
