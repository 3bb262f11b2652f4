// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/journal_archive.h"

#include "journal/profile_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>

namespace JournalArchive {

bool moveFile(const QString &from, const QString &to, QString *error)
{
    // The modification time is read before the move so it can be put back when a copy across disks
    // gives the new file a fresh time. Failing to restore it does not count as a failure.
    const QDateTime modified = QFileInfo(from).lastModified();
    QFile file(from);
    // QFile::rename never replaces an existing file; across disks it copies, then removes the original.
    if (!file.rename(to)) {
        *error = file.errorString();
        return false;
    }
    QFile moved(to);
    if (QFileInfo(to).lastModified() != modified && moved.open(QIODevice::ReadWrite)) {
        moved.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    return true;
}

QString profileFolder(const QString &gameFolder)
{
    return QDir(gameFolder).filePath(QStringLiteral("personnalisation/profil"));
}

QString archivesFolder(const QString &gameFolder)
{
    return QDir(gameFolder).filePath(QStringLiteral("personnalisation/archives"));
}

QStringList profileFileNames(const QString &gameFolder)
{
    QStringList names;
    // Hidden files are listed too. Only names that ProfileStore::profileNumber rates above zero
    // count as profile files, and every other file stays where it is.
    QDirIterator it(profileFolder(gameFolder), QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (ProfileStore::profileNumber(it.fileName()) > 0) {
            names << it.fileName();
        }
    }
    return names;
}

namespace {
// Makes a new sub-folder of archives named for now, with a suffix if the name is taken; empty on failure.
QString makeArchiveFolder(const QString &gameFolder, const QDateTime &now, QString *error)
{
    const QDir archives(archivesFolder(gameFolder));
    if (!archives.mkpath(QStringLiteral("."))) {
        *error = QStringLiteral("impossible de créer le dossier « %1 »").arg(archives.path());
        return {};
    }
    // Names are to the minute, so a second archive in the same minute gets " (2)", then " (3)", up
    // to 999 tries.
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

// move is the caller's FileMover, used both to archive and to undo, so a test can make any single
// move fail.
Outcome archiveIfFull(const QString &gameFolder, const QDateTime &now, const FileMover &move)
{
    Outcome outcome;
    const QStringList names = profileFileNames(gameFolder);
    // Below threshold nothing is touched, and the outcome keeps its defaults: no problem, no
    // archive, nothing moved.
    if (names.size() < threshold) {
        return outcome;
    }
    const QString archive = makeArchiveFolder(gameFolder, now, &outcome.problem);
    if (archive.isEmpty()) {
        return outcome;
    }
    const QDir profil(profileFolder(gameFolder));
    const QDir target(archive);
    // Each successful move is kept as a from/to pair so that a later failure can undo it.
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
        // On the first failure the files already moved are put back, newest first, and the
        // remaining names are not tried. A file that cannot be returned is listed in the problem.
        // The archive folder is removed only when every file went back.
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
    // Reaching here means every profile file now lies in the new archive folder.
    outcome.moved = int(moved.size());
    outcome.archive = archive;
    return outcome;
}

} // namespace JournalArchive
