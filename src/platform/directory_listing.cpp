// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/directory_listing.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
EntryKind kindOf(int status, const struct stat &info)
{
    // stat follows links: a broken or looping link fails like a missing entry.
    if (status != 0) {
        return EntryKind::Missing;
    }
    if (S_ISREG(info.st_mode)) {
        return EntryKind::RegularFile;
    }
    return S_ISDIR(info.st_mode) ? EntryKind::Folder : EntryKind::Other;
}
#endif
} // namespace

EntryKind entryKind(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info; // filled by a successful call
    const int status = ::stat(QFile::encodeName(path).constData(), &info);
    return kindOf(status, info);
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

QList<ListedEntry> listEntries(const QString &folder)
{
    QList<ListedEntry> entries;
#ifdef Q_OS_UNIX
    // Read by hand: Qt 6.8's QDirIterator ends the listing at the first name that is not valid UTF-8.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (dir == nullptr) {
        return entries;
    }
    while (const struct dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (qstrcmp(name, ".") != 0 && qstrcmp(name, "..") != 0) {
            // A file system that does not tell the kind says DT_UNKNOWN: the entry is then looked up.
            entries.append({ QFile::decodeName(name), entry->d_type == DT_REG });
        }
    }
    ::closedir(dir);
#else
    // System takes in broken links; NoDotAndDotDot drops "." and ".." by name.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        entries.append({ it.fileName(), it.fileInfo().isFile() && !it.fileInfo().isSymLink() });
    }
#endif
    return entries;
}

QStringList listEntryNames(const QString &folder)
{
    QStringList names;
    for (const ListedEntry &entry : listEntries(folder)) {
        names.append(entry.name);
    }
    return names;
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
    const QStringList names = listEntryNames(folder);
    const QDir dir(folder);
#ifdef Q_OS_UNIX
    // Each entry is looked up from the folder already open, not from the working directory again: a folder
    // of pictures can hold thousands of entries.
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#endif
    for (const QString &name : names) {
#ifdef Q_OS_UNIX
        // The name as the program will open it: one that does not come back to the same bytes leads nowhere.
        EntryKind kind = EntryKind::Missing;
        if (folderFd >= 0) {
            struct stat info; // filled by a successful call
            kind = kindOf(::fstatat(folderFd, QFile::encodeName(name).constData(), &info, 0), info);
        } else {
            kind = entryKind(dir.filePath(name));
        }
        snapshot.entries.append({ name, kind });
#else
        snapshot.entries.append({ name, entryKind(dir.filePath(name)) });
#endif
    }
#ifdef Q_OS_UNIX
    if (folderFd >= 0) {
        ::close(folderFd);
    }
#endif
    // Sorted by keys made once per entry, since listsBefore upper-cases every letter of both names at every
    // one of the n log n comparisons. The key's order is listsBefore's: upper-cased code units, a prefix
    // first, then the names' bytes.
    struct Keyed
    {
        QString upper;
        QByteArray bytes;
        DirectoryEntry entry;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(snapshot.entries.size());
    for (DirectoryEntry &entry : snapshot.entries) {
        QString upper = entry.name;
        for (QChar &c : upper) {
            c = c.toUpper(); // code unit by code unit, as listsBefore does
        }
        keyed.push_back({ std::move(upper), entry.name.toUtf8(), std::move(entry) });
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &x, const Keyed &y) {
        const int order = QStringView(x.upper).compare(QStringView(y.upper));
        return order != 0 ? order < 0 : x.bytes < y.bytes;
    });
    snapshot.entries.clear();
    for (Keyed &k : keyed) {
        snapshot.entries.append(std::move(k.entry));
    }
    return snapshot;
}
