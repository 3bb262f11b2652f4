// SPDX-License-Identifier: GPL-3.0-or-later
// classer-launch PROGRAM [PHOTO...]: what the menu entries run. Starts an edition of Classer (classer or
// classer3), or the follow-up window (classer-suivi), in the learner's folder ~/Classer, or, where learners
// share the machine, in the folder of the learner who says they play.
#include "game/edition.h"
#include "launcher/launch.h"
#include "platform/command_line.h"
#include "platform/control.h"
#include "platform/translations.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>

#ifndef CLASSER_BIN_TO_DATA
#define CLASSER_BIN_TO_DATA "../share/classer"
#endif

int main(int argc, char **argv)
{
    const QStringList arguments = programArguments(argc, argv);
    const QString program = arguments.value(0);
    const bool suivi = program == QLatin1String("classer-suivi");
    if (program != QLatin1String("classer") && program != QLatin1String("classer3") && !suivi) {
        std::fprintf(stderr, "usage: classer-launch classer|classer3|classer-suivi [PHOTO...]\n");
        return 2;
    }
    // Photos from a file manager's "Open with", made absolute before the program starts in ~/Classer.
    // The editions take no command line: whatever a menu passes them is left out.
    QStringList photos;
    for (qsizetype i = 1; suivi && i < arguments.size(); ++i) {
        photos << QDir::current().absoluteFilePath(arguments.at(i));
    }
    // Qt reads no option from the command line either.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QtFrench::install();
    useDialogFont();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/mainicon.png")));
    // The chooser belongs to its edition's menu entry, whose icon the desktop shows for it: matched by the
    // entry's name on Wayland, and on X by the window's class, which is the application's name.
    const Edition &edition
        = program == QLatin1String("classer3") ? Edition::threeObjects() : Edition::fourObjects();
    if (!suivi) {
        QApplication::setApplicationName(edition.title);
    }
    QGuiApplication::setDesktopFileName(edition.desktopId);

    // The programs and the demo pictures are found from where the launcher lies, so the installed tree
    // can be moved (a package unpacked elsewhere, a DESTDIR staging).
    LaunchSetup setup;
    const QDir here(QCoreApplication::applicationDirPath());
    setup.programsFolder = here.path();
    setup.demoImages = QDir::cleanPath(here.filePath(QStringLiteral(CLASSER_BIN_TO_DATA "/images")));
    setup.home = QDir::homePath();
    const int status = launch(program, setup, photos);
    return status < 0 ? 1 : status;
}
