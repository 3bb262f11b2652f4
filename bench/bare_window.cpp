// SPDX-License-Identifier: GPL-3.0-or-later
// The baselines of the start-up figure: a bare Qt Widgets window filling the screen, nothing of ours in it.
// Like the programs with CLASSER_BENCH_FIRST_PAINT set, it prints the monotonic clock in nanoseconds once
// its window has been painted the first time, then quits. "--text" adds one line of text, which brings the
// font system in; "--picture FILE" also loads a picture and shows it at four sizes, smoothly scaled, as the
// first game does.

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {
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

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    const QStringList arguments = app.arguments();
    if (arguments.contains(QStringLiteral("--text"))) {
        auto *label = new QLabel(QStringLiteral("  Classe du plus petit au plus grand"), &window);
        label->setGeometry(0, 0, 600, 57);
    }
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--picture"));
        at > 0 && at + 1 < arguments.size()) {
        const QImage picture(arguments.at(at + 1));
        for (int k = 1; k <= 4; ++k) {
            auto *copy = new QLabel(&window);
            copy->setPixmap(QPixmap::fromImage(
                picture.scaled(QSize(50 * k, 75 * k), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            copy->setGeometry(160 * k - 136, 73, 200, 300);
        }
    }
    FirstPaintProbe probe(&window);
    app.installEventFilter(&probe);
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    return app.exec();
}
