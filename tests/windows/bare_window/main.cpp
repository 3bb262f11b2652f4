// SPDX-License-Identifier: GPL-3.0-or-later
// A window of one colour covering the screen, as the game's does: what Qt itself takes to a first frame.
#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fenêtre nue"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xF8, 0xCA));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    return app.exec();
}
