// SPDX-License-Identifier: GPL-3.0-or-later
// classer-suivi: the adult's follow-up window over the journals the game saved.
#include "classroom/learner_store.h"
#include "platform/command_line.h"
#include "platform/control.h"
#include "platform/translations.h"
#include "suivi/single_instance.h"
#include "suivi/suivi_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QSettings>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    // The command line holds only photos to add ("Ouvrir avec" in a file manager): Qt reads no option of it.
    // Absolute, as the window already open that may take them runs in another folder.
    QStringList photos;
    for (const QString &argument : programArguments(argc, argv)) {
        photos << QFileInfo(argument).absoluteFilePath();
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    SingleInstance instance;
    if (instance.handOver(photos)) {
        return 0;
    }
    instance.listen();
    QtFrench::install();
    useDialogFont();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setOrganizationName(QStringLiteral("Classer"));
    QApplication::setApplicationName(QStringLiteral("classer-suivi"));
    QApplication::setApplicationDisplayName(QStringLiteral("Suivi et images de Classer"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/mainicon.png")));

    QSettings settings;
    SuiviOptions options;
    options.settings = &settings;
    options.classerFolder = LearnerStore::folderIn(QDir::homePath());
    SuiviWindow window(std::move(options));

    // Most of a large screen; all of a small one. Setting the geometry as well as asking for a maximized
    // window serves desktops without a window manager too.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    if (available.width() < 1400 || available.height() < 900) {
        window.setGeometry(available);
        window.showMaximized();
    } else {
        const QSize size(available.width() * 4 / 5, available.height() * 4 / 5);
        window.resize(size);
        window.move(available.center() - QPoint(size.width() / 2, size.height() / 2));
        window.show();
    }
    if (!photos.isEmpty()) {
        window.addPhotos(photos);
    }
    QObject::connect(&instance, &SingleInstance::photosGiven, &window, [&window](const QStringList &given) {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.raise();
        window.activateWindow();
        if (!given.isEmpty()) {
            window.addPhotos(given);
        }
    });
    return app.exec();
}
