// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/entry.h"

#include "game/reponse.h"
#include "platform/control.h"
#include "platform/translations.h"
#include "shell/form1.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStyleFactory>

int runProgram(char *programName, const Edition &edition,
    const std::function<void(QApplication &, TForm1 &)> &beforeShow)
{
    char fallbackName[] = "classer";
    int argc = 1;
    // Qt is given one argument, the program's name or a fallback. argc and argv stay alive until
    // exec returns, as QApplication needs.
    char *argv[] = { programName ? programName : fallbackName, nullptr };
    QApplication app(argc, argv);
    // Installed before any window is made, so the windows' Qt texts are French from the start.
    QtFrench::install();
    useDialogFont();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(edition.title);
    QApplication::setApplicationDisplayName(edition.title);
    QGuiApplication::setDesktopFileName(edition.desktopId);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/mainicon.png")));

    // The primary screen's geometry sets the size the form is fitted to and places the shown
    // window.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    FormOptions options;
    options.edition = edition;
    options.screenSize = screen.size();
    TForm1 Form1(std::move(options));
    TReponse Reponse;
    Form1.setReponse(&Reponse);
    // The verdict window is already given to the form, so the hook sees the form as the program
    // runs it.
    if (beforeShow) {
        beforeShow(app, Form1);
    }
    Form1.showOnScreen(screen);
    return app.exec();
}
