// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

// The screen the pictures are made for: the largest in common use.
inline constexpr QSize largestScreen { 3840, 2160 };

// The width of the largest copy the game deals on `screen`: the game's window laid out and fitted to it,
// then the deal's own sizes. Builds widgets, so call it on the window's thread.
int largestCopyWidth(QSize screen = largestScreen);
