// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>

class QProgressBar;
class QStatusBar;

// A progress bar in a window's status bar while its journals are read beside it, once the reading has lasted
// a moment; it moves a few dozen times a second at most.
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
