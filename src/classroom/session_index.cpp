// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/session_index.h"

#include "classroom/game_folder.h"
#include "classroom/journal_archive.h"
#include "classroom/regular_file.h"
#include "journal/profile_store.h"
#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace SessionIndex {

// Tells which profile file a game session wrote and keeps a log of sessions in the game folder. A
// caller takes snapshot() of the profile files before starting the game, then newJournal()
// compares that with a fresh snapshot to name the file written, and append() adds the session's
// line. read() parses the lines back. Both append() and read() open the index through
// RegularFile::open, so a pipe or device of that name is refused rather than waited on.
QString path(const QString &gameFolder)
{
    return QDir(gameFolder).filePath(QStringLiteral("seances.txt"));
}

Snapshot snapshot(const QString &gameFolder)
{
    Snapshot files;
    const QDir profil(GameFolder(gameFolder).profiles());
    for (const QString &name : JournalArchive::profileFileNames(gameFolder)) {
        const QFileInfo info(profil.filePath(name));
        // Size and modification time together tell a rewritten file from an unchanged one of the
        // same name.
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
        // A name absent from `before` gets a default pair (size 0, invalid time), which no
        // existing file's pair equals, so new files count as changed too.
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
    QFile file;
    if (const QString problem = RegularFile::open(file, path(gameFolder), QIODevice::WriteOnly);
        !problem.isEmpty()) {
        *error = QStringLiteral("« %1 » n'a pas pu être complété : %2").arg(path(gameFolder), problem);
        return false;
    }
    QByteArray line;
    // The file is opened for appending, so a size of 0 means a new or emptied index, the only case
    // where the header belongs.
    if (file.size() == 0) {
        line += "date\tédition\tjournal\n";
    }
    line += started.toString(Qt::ISODate).toUtf8() + '\t' + edition.toUtf8() + '\t' + journal.toUtf8() + '\n';
    // Cleared so the reason given comes from this write, not from an earlier call.
    errno = 0;
    if (file.write(line) != line.size() || !file.flush()) {
        *error = QStringLiteral("« %1 » n'a pas pu être complété : %2")
                     .arg(path(gameFolder), frenchReason(FileError { errno, file.errorString() }));
        return false;
    }
    return true;
}

QList<Entry> read(const QString &gameFolder)
{
    // Far more than a class's years of sessions; what an index bigger than this holds beyond is not read.
    constexpr qint64 longestIndex = 8 * 1024 * 1024;
    QList<Entry> entries;
    QFile file;
    if (!RegularFile::open(file, path(gameFolder), QIODevice::ReadOnly).isEmpty()) {
        return entries;
    }
    // Bytes past longestIndex are not read, so the last line kept may be cut short and then
    // dropped below.
    const QList<QByteArray> lines = file.read(longestIndex).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        // split() always yields at least one field, even for an empty line, so at(0) is valid
        // here.
        const QDateTime started = QDateTime::fromString(QString::fromUtf8(fields.at(0)), Qt::ISODate);
        if (fields.size() < 2 || !started.isValid()) {
            continue; // the header, a blank or damaged line
        }
        Entry entry { started, QString::fromUtf8(fields.at(1)), {} };
        if (fields.size() > 2 && ProfileStore::profileNumber(QString::fromUtf8(fields.at(2))) > 0) {
            entry.journal = QString::fromUtf8(fields.at(2));
        }
        entries << entry;
    }
    return entries;
}

} // namespace SessionIndex
