// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/reading_progress.h"

#include <QProgressBar>
#include <QStatusBar>

namespace {
// A reading quicker than this shows no bar: adding one and painting it would cost a quick reading more
// than the reading itself.
constexpr int shownAfterMs = 200;
constexpr int shownEveryMs = 40;
} // namespace

ReadingProgress::ReadingProgress(QStatusBar *statusBar)
    : m_statusBar(statusBar)
{
    m_sinceStart.start();
}

ReadingProgress::~ReadingProgress()
{
    if (m_bar) {
        m_statusBar->removeWidget(m_bar);
        delete m_bar;
    }
}

void ReadingProgress::step(int done, int total)
{
    if (!m_bar) {
        if (done >= total || m_sinceStart.elapsed() < shownAfterMs) {
            return;
        }
        m_bar = new QProgressBar(m_statusBar);
        m_bar->setFormat(QStringLiteral("Lecture des journaux : %v sur %m"));
        m_bar->setAccessibleName(QStringLiteral("Lecture des journaux"));
        m_bar->setMinimumWidth(m_bar->fontMetrics().horizontalAdvance(m_bar->format()) * 3 / 2);
        m_statusBar->clearMessage();
        m_statusBar->addPermanentWidget(m_bar);
    } else if (done < total && m_sinceShown.elapsed() < shownEveryMs) {
        return;
    }
    m_sinceShown.restart();
    m_bar->setRange(0, total);
    m_bar->setValue(done);
}
