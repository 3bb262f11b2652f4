// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/session_index.h"

#include "launcher/journal_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SessionIndex {

QString path(const QString &gameFolder)
{
    // The index sits in the game folder itself as a tab-separated text file, one line per session
    // after a header line.
    return QDir(gameFolder).filePath(QStringLiteral("seances.txt"));
}

Snapshot snapshot(const QString &gameFolder)
{
    Snapshot files;
    const QDir profil(JournalArchive::profileFolder(gameFolder));
    // Each profile file is keyed by name with its size and modification time, so a later snapshot
    // can tell which files were written in between.
    for (const QString &name : JournalArchive::profileFileNames(gameFolder)) {
        const QFileInfo info(profil.filePath(name));
        files.insert(name, { info.size(), info.lastModified() });
    }
    return files;
}

QString newJournal(const QString &gameFolder, const Snapshot &before)
{
    QString newest;
    QDateTime newestTime;
    const Snapshot after = snapshot(gameFolder);
    for (auto it = after.begin(); it != after.end(); ++it) {
        // A key missing from `before` yields a default value, so a file created since the snapshot
        // counts as changed. Among changed files the latest modification wins: before {a:(10,t1)},
        // after {a:(12,t2), b:(5,t3)} with t3 > t2 gives "b". An empty result means nothing
        // changed.
        if (before.value(it.key()) != it.value() && (newest.isEmpty() || it.value().second > newestTime)) {
            newest = it.key();
            newestTime = it.value().second;
        }
    }
    return newest;
}

bool append(const QString &gameFolder, const QDateTime &started, const QString &edition,
    const QString &journal, QString *error)
{
    QFile file(path(gameFolder));
    // The header is written only into a missing or empty file, so repeated appends keep a single
    // header line.
    const bool isNew = !file.exists() || file.size() == 0;
    QByteArray line;
    if (isNew) {
        line += "date\tédition\tjournal\n";
    }
    line += started.toString(Qt::ISODate).toUtf8() + '\t' + edition.toUtf8() + '\t' + journal.toUtf8() + '\n';
    // A short write or a failed flush counts as failure; `error` must then point somewhere, since
    // it is written unconditionally.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size()
        || !file.flush()) {
        *error
            = QStringLiteral("« %1 » n'a pas pu être complété : %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

} // namespace SessionIndex
