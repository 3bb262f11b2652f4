// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QThreadPool;

// The threads that read and convert pictures beside the window's: one for every core but one, so that
// the window's own thread always finds a core to paint on. The photo import and the thumbnails share it.
QThreadPool &picturePool();

// Runs `task` on the picture pool, its thread made nicer than the window's first.
void startPictureTask(std::function<void()> task);
