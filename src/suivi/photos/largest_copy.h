// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/deal.h"
#include "game/edition.h"
#include "shell/layout.h"

#include <QSize>
#include <QWidget>
#include <memory>

// The screen the pictures are made for: the largest in common use.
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

// The width of the largest copy the game deals on `screen`: the game's window laid out and fitted to it,
// then the deal's own sizes. Builds widgets, so call it on the window's thread.
int largestCopyWidth(QSize screen = largestScreen);
