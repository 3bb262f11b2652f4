// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/game_folder.h"

#include "classroom/journal_archive.h"
#include "platform/file_system.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace GameFolder {

namespace {
bool copyPictures(const QString &demoImages, const QString &images, QString *error)
{
    namespace fs = std::filesystem;
    // Copied under a temporary name first, so an interrupted copy is done again at the next start.
    const fs::path copy = (images + QStringLiteral(".new")).toStdString();
    std::error_code code;
    fs::remove_all(copy, code);
    fs::copy(demoImages.toStdString(), copy, fs::copy_options::recursive, code);
    if (!code) {
        fs::rename(copy, images.toStdString(), code);
    }
    if (code) {
        // Its portable form carries the C library's number, which has a French reason.
        const std::error_condition condition = code.default_error_condition();
        const int number = condition.category() == std::generic_category() ? condition.value() : 0;
        *error = QStringLiteral("les images de « %1 » n'ont pas pu être copiées dans « %2 » : %3")
                     .arg(demoImages, images,
                         frenchReason(FileError { number, QString::fromLocal8Bit(code.message()) }));
        return false;
    }
    return true;
}
} // namespace

bool prepare(const QString &folder, const QString &demoImages, QString *error)
{
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("impossible de créer le dossier « %1 »").arg(folder);
        return false;
    }
    const QString images = dir.filePath(QStringLiteral("images"));
    bool ok = true;
    // exists() follows a symbolic link: a learner's link to the shared pictures counts as there.
    if (!QFileInfo(images).exists() && !QFileInfo(images).isSymLink()) {
        ok = copyPictures(demoImages, images, error);
    }
    // Made again if the adult removed it, or leaving the game could not save the journal.
    return makeProfileFolder(folder, error) && ok;
}

bool makeProfileFolder(const QString &folder, QString *error)
{
    const QString profil = JournalArchive::profileFolder(folder);
    if (!QDir().mkpath(profil)) {
        *error = QStringLiteral("impossible de créer le dossier « %1 »").arg(profil);
        return false;
    }
    return true;
}

} // namespace GameFolder
