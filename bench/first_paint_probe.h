// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up figure's probe, in the benchmark's executables only: once the watched window has been painted
// the first time, prints the system's monotonic clock in nanoseconds ("first-paint N") and quits.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace bench {
class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(const QWidget *window)
        : m_window(window)
    { }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            m_seen = true;
            // Queued, so it runs once the whole window has been painted and flushed.
            QTimer::singleShot(0, [] {
                timespec now {};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-paint %lld\n", qint64(now.tv_sec) * 1000000000 + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    const QWidget *m_window;
    bool m_seen = false;
};
} // namespace bench
