// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/entry.h"

#include "game/reponse.h"
#include "shell/form1.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {
// Benchmark hook, for bench/startup.cpp only: with CLASSER_BENCH_FIRST_PAINT set, the program prints the
// system's monotonic clock in nanoseconds once its main window has been painted and shown for the first
// time, then quits without saving. The bench's bare window does the same.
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
} // namespace

int runProgram(int argc, char **argv, const Edition &edition)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(edition.title);
    QApplication::setApplicationDisplayName(edition.title);
    QGuiApplication::setDesktopFileName(edition.desktopId);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/mainicon.png")));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    FormOptions options;
    options.edition = edition;
    options.screenSize = screen.size();
    TForm1 Form1(std::move(options));
    TReponse Reponse;
    Form1.setReponse(&Reponse);
    FirstPaintProbe probe(&Form1);
    if (qEnvironmentVariableIsSet("CLASSER_BENCH_FIRST_PAINT")) {
        app.installEventFilter(&probe);
    }
    Form1.showOnScreen(screen);
    return app.exec();
}
