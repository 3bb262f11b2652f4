// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/game_folder.h"

#include "game/picture_supply.h"
#include "journal/journal_format.h"
#include "platform/file_system.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {
// The archives of a profile folder are its neighbours.
QString archivesBeside(const QString &profiles)
{
    return QDir(QFileInfo(profiles).path()).filePath(QStringLiteral("archives"));
}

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

GameFolder::GameFolder(QString root)
    : m_root(std::move(root))
    , m_profiles(QDir(m_root).filePath(ProfileFile::folder.toString()))
    , m_archives(archivesBeside(m_profiles))
{ }

GameFolder GameFolder::ofProfiles(const QString &profiles)
{
    const QString clean = QDir::cleanPath(profiles);
    GameFolder folder(QFileInfo(QFileInfo(clean).path()).path());
    folder.m_profiles = profiles;
    folder.m_archives = QDir::cleanPath(archivesBeside(clean));
    return folder;
}

QString GameFolder::images() const
{
    return QDir(m_root).filePath(PictureSupply::folderName.toString());
}

bool GameFolder::prepare(const QString &demoImages, QString *error) const
{
    if (!QDir(m_root).mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("impossible de créer le dossier « %1 »").arg(m_root);
        return false;
    }
    const QString images = this->images();
    bool ok = true;
    // exists() follows a symbolic link: a learner's link to the shared pictures counts as there.
    if (!QFileInfo(images).exists() && !QFileInfo(images).isSymLink()) {
        ok = copyPictures(demoImages, images, error);
    }
    // Made again if the adult removed it, or leaving the game could not save the journal.
    return makeProfiles(error) && ok;
}

bool GameFolder::makeProfiles(QString *error) const
{
    if (!QDir().mkpath(m_profiles)) {
        *error = QStringLiteral("impossible de créer le dossier « %1 »").arg(m_profiles);
        return false;
    }
    return true;
}
