// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/reading_progress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QStatusBar>

namespace {
// At most 25 updates a second: step() shows nothing until 40 ms have passed since the bar last
// changed, unless the reading has reached its end.
constexpr int shownEveryMs = 40;
}

ReadingProgress::ReadingProgress(QStatusBar *statusBar)
    : m_statusBar(statusBar)
    , m_bar(new QProgressBar(statusBar))
{
    m_bar->setFormat(QStringLiteral("Lecture des journaux : %v sur %m"));
    m_bar->setAccessibleName(QStringLiteral("Lecture des journaux"));
    // Half as wide again as the format's text with its placeholders, so the filled-in counts fit.
    m_bar->setMinimumWidth(m_bar->fontMetrics().horizontalAdvance(m_bar->format()) * 3 / 2);
    // A range of 0 to 0 shows a busy bar until the first step() gives the real total.
    m_bar->setRange(0, 0);
    m_statusBar->clearMessage();
    m_statusBar->addPermanentWidget(m_bar);
    m_sinceShown.start();
}

ReadingProgress::~ReadingProgress()
{
    m_statusBar->removeWidget(m_bar);
    delete m_bar;
}

void ReadingProgress::step(int done, int total)
{
    // The last file (done >= total) is always shown, so the bar never stays short of full.
    if (done < total && m_sinceShown.elapsed() < shownEveryMs) {
        return;
    }
    m_sinceShown.restart();
    m_bar->setRange(0, total);
    m_bar->setValue(done);
    // The window repaints here, while user input waits until the reading is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
