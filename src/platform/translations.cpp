// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtFrench {

QStringList folders()
{
    // Qt's folder comes first, so the copy beside the program is used only where Qt's folder holds
    // neither catalogue.
    return { QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")) };
}

QTranslator *install(const QStringList &searched)
{
    // windeployqt merges Qt's catalogues into qt_fr.qm; Debian ships them apart, with qtbase_fr.qm.
    for (const QString &folder : searched) {
        // Within each folder, qtbase_fr is tried before qt_fr.
        for (const QString &name : { QStringLiteral("qtbase_fr"), QStringLiteral("qt_fr") }) {
            // Parented to the application, which owns it once it is installed; it is deleted when
            // loading or installing fails, so nothing is left behind.
            auto *translator = new QTranslator(QCoreApplication::instance());
            if (translator->load(name, folder) && QCoreApplication::installTranslator(translator)) {
                return translator;
            }
            delete translator;
        }
    }
    return nullptr;
}

} // namespace QtFrench
