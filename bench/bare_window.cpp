// SPDX-License-Identifier: GPL-3.0-or-later
// The baselines of the start-up figure: a bare Qt Widgets window filling the screen, nothing of ours in it.
// Like the benchmark's build of the program (classer_first_paint.cpp), it prints the monotonic clock in
// nanoseconds once its window has been painted the first time, then quits. "--text" adds one line of text,
// which brings the font system in; "--picture FILE" also loads a picture and shows it at four sizes, smoothly
// scaled, as the first game does.

#include "first_paint_probe.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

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
    bench::FirstPaintProbe probe(&window);
    app.installEventFilter(&probe);
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    return app.exec();
}
