// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>

class QProgressBar;
class QStatusBar;

// A progress bar in a window's status bar while its journals are read on its thread, once the reading has
// lasted a moment. Between files it moves and lets the window repaint, a few dozen times a second at most;
// the person's clicks and keys wait until the reading is done, so that nothing starts a second reading inside
// the first.
class ReadingProgress
{
public:
    explicit ReadingProgress(QStatusBar *statusBar);
    ~ReadingProgress();
    ReadingProgress(const ReadingProgress &) = delete;
    ReadingProgress &operator=(const ReadingProgress &) = delete;

    // done files read of total.
    void step(int done, int total);

private:
    QStatusBar *m_statusBar;
    QProgressBar *m_bar = nullptr;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceShown;
};
