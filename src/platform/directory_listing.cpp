// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/directory_listing.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

EntryKind entryKind(const QString &path)
{
#ifdef Q_OS_UNIX
    // stat follows links: a broken or looping link fails like a missing entry.
    struct stat info; // filled by a successful call
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return EntryKind::Missing;
    }
    if (S_ISREG(info.st_mode)) {
        return EntryKind::RegularFile;
    }
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
#else
    const QFileInfo info(path);
    if (!info.exists()) {
        return EntryKind::Missing;
    }
    if (info.isDir()) {
        return EntryKind::Folder;
    }
    return info.isFile() ? EntryKind::RegularFile : EntryKind::Other;
#endif
}

bool listsBefore(const QString &a, const QString &b)
{
    // Code unit by code unit, as the file system's upper-case table does: no change of length.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t x = a.at(i).toUpper().unicode();
        const char16_t y = b.at(i).toUpper().unicode();
        if (x != y) {
            return x < y;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a.toUtf8() < b.toUtf8();
}

DirectorySnapshot takeSnapshot(const QString &folder)
{
    DirectorySnapshot snapshot;
    const QFileInfo info(folder);
    if (!info.exists()) {
        snapshot.status = DirectorySnapshot::Status::Missing;
        return snapshot;
    }
    if (!info.isDir()) {
        snapshot.status = DirectorySnapshot::Status::NotAFolder;
        return snapshot;
    }
    if (!info.isReadable()) {
        snapshot.status = DirectorySnapshot::Status::Unreadable;
        return snapshot;
    }
    snapshot.status = DirectorySnapshot::Status::Listed;
    // System takes in pipes, devices, sockets and broken links; NoDotAndDotDot drops "." and ".." by name.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QDir dir(folder);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        snapshot.entries.append({ name, entryKind(dir.filePath(name)) });
    }
    std::sort(snapshot.entries.begin(), snapshot.entries.end(),
        [](const DirectoryEntry &x, const DirectoryEntry &y) { return listsBefore(x.name, y.name); });
    return snapshot;
}
