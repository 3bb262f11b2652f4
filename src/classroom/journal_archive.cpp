// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/journal_archive.h"

#include "classroom/game_folder.h"
#include "journal/profile_store.h"
#include "platform/directory_listing.h"
#include "platform/disk_sync.h"
#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <utility>
#include <vector>

namespace JournalArchive {

namespace {
// The system's reason in French; errno is set to 0 before each call whose failure is told.
QString reasonOf(const QFileDevice &file)
{
    return frenchReason(FileError { errno, file.errorString() });
}

// Writes a new file at `to` with the bytes and date of `from`, checked by reading both back and synced to
// the disk, then removes `from`. Fails without touching either if `to` exists; a copy that does not check
// out, or cannot be synced, is taken away again.
bool copyThenRemove(const QString &from, const QString &to, QString *error, const DiskSync &sync)
{
    QFile source(from);
    errno = 0;
    if (!source.open(QIODevice::ReadOnly)) {
        *error = reasonOf(source);
        return false;
    }
    errno = 0;
    const QByteArray bytes = source.readAll();
    const QDateTime modified = source.fileTime(QFileDevice::FileModificationTime);
    if (source.error() != QFileDevice::NoError) {
        *error = reasonOf(source);
        return false;
    }
    source.close();
    QFile target(to);
    // NewOnly: never replaces a file, even one made meanwhile.
    errno = 0;
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = reasonOf(target);
        return false;
    }
    errno = 0;
    const bool written = target.write(bytes) == bytes.size() && target.flush()
        && target.setFileTime(modified, QFileDevice::FileModificationTime);
    if (!written) {
        *error = reasonOf(target);
    }
    target.close();
    QFile copy(to);
    if (!written || !copy.open(QIODevice::ReadOnly) || copy.readAll() != bytes
        || QFileInfo(to).lastModified() != modified) {
        if (written) {
            *error = QStringLiteral("la copie dans « %1 » ne correspond pas à l'original").arg(to);
        }
        copy.close();
        QFile::remove(to);
        return false;
    }
    copy.close();
    // Read back from memory, the copy is checked but not yet on the disk: it, and its name in its folder,
    // are put there before the original goes.
    std::optional<FileError> unsynced = sync(to);
    if (!unsynced) {
        unsynced = sync(QFileInfo(to).absolutePath());
    }
    if (unsynced) {
        *error = QStringLiteral("la copie dans « %1 » n'a pas pu être écrite sur le disque : %2")
                     .arg(to, frenchReason(*unsynced));
        QFile::remove(to);
        return false;
    }
    errno = 0;
    if (!source.remove()) {
        *error = reasonOf(source);
        QFile::remove(to);
        return false;
    }
    return true;
}
} // namespace

bool moveFile(const QString &from, const QString &to, QString *error)
{
    return moveFileSyncing(from, to, error, syncToDisk);
}

bool moveFileSyncing(const QString &from, const QString &to, QString *error, const DiskSync &sync)
{
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink()) {
        *error = QStringLiteral("« %1 » existe déjà").arg(to);
        return false;
    }
    // Across disks (an archive folder linked to a USB key) QFile::rename would copy and then remove the
    // original without checking the copy: such a move is done, and checked, here.
    if (QStorageInfo(QFileInfo(from).absolutePath()) != QStorageInfo(QFileInfo(to).absolutePath())) {
        return copyThenRemove(from, to, error, sync);
    }
    QFile file(from);
    // On one disk a rename keeps the bytes and the date, and never replaces an existing file.
    errno = 0;
    if (!file.rename(to)) {
        *error = reasonOf(file);
        return false;
    }
    return true;
}

QStringList profileFileNames(const QString &gameFolder)
{
    QStringList names;
    const QDir folder(GameFolder(gameFolder).profiles());
    for (const QString &name : listEntryNames(folder.path())) {
        if (ProfileStore::profileNumber(name) > 0
            && entryKind(folder.filePath(name)) == EntryKind::RegularFile) {
            names << name;
        }
    }
    return names;
}

namespace {
// Makes a new sub-folder of archives named for now, with a suffix if the name is taken; empty on failure.
QString makeArchiveFolder(const QString &gameFolder, const QDateTime &now, QString *error)
{
    const QDir archives(GameFolder(gameFolder).archives());
    if (!archives.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("impossible de créer le dossier « %1 »").arg(archives.path());
        return {};
    }
    const QString base = now.toString(QStringLiteral("yyyy-MM-dd HH-mm"));
    for (int k = 1; k < 1000; ++k) {
        const QString name = k == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(k);
        if (archives.exists(name)) {
            continue;
        }
        // mkdir fails if the name was taken meanwhile, so nothing already there is ever reused.
        if (archives.mkdir(name)) {
            return archives.filePath(name);
        }
        *error = QStringLiteral("impossible de créer le dossier « %1 »").arg(archives.filePath(name));
        return {};
    }
    *error = QStringLiteral("trop de dossiers nommés « %1 » dans « %2 »").arg(base, archives.path());
    return {};
}
} // namespace

Outcome archiveIfFull(const QString &gameFolder, const QDateTime &now, const FileMover &move)
{
    Outcome outcome;
    const QStringList names = profileFileNames(gameFolder);
    if (names.size() < threshold) {
        return outcome;
    }
    const QString archive = makeArchiveFolder(gameFolder, now, &outcome.problem);
    if (archive.isEmpty()) {
        return outcome;
    }
    const QDir profil(GameFolder(gameFolder).profiles());
    const QDir target(archive);
    std::vector<std::pair<QString, QString>> moved;
    for (const QString &name : names) {
        const QString from = profil.filePath(name);
        const QString to = target.filePath(name);
        QString reason;
        if (move(from, to, &reason)) {
            moved.emplace_back(from, to);
            continue;
        }
        outcome.problem = QStringLiteral("« %1 » n'a pas pu être déplacé : %2").arg(from, reason);
        QStringList stranded;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            QString ignored;
            if (!move(it->second, it->first, &ignored)) {
                stranded << it->second;
            }
        }
        if (stranded.isEmpty()) {
            QDir().rmdir(archive);
        } else {
            outcome.problem
                += QStringLiteral(" ; restés dans l'archive : %1").arg(stranded.join(QStringLiteral(", ")));
        }
        return outcome;
    }
    outcome.moved = int(moved.size());
    outcome.archive = archive;
    return outcome;
}

} // namespace JournalArchive
