// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What an entry of a folder is, after following symbolic links.
enum class EntryKind {
    Missing, // gone, a broken or looping link, or out of reach
    RegularFile,
    Folder,
    Other, // named pipe, device, socket
};

// The kind of the entry at `path`, asked of the file system now (never opens it).
EntryKind entryKind(const QString &path);

struct DirectoryEntry
{
    QString name;
    EntryKind kind = EntryKind::Missing;
};

// The entries of a folder as they were when the snapshot was taken.
struct DirectorySnapshot
{
    enum class Status { Listed, Missing, NotAFolder, Unreadable };
    Status status = Status::Missing;
    QList<DirectoryEntry> entries; // every entry but "." and "..", hidden ones included, in listing order
};

// An entry as its folder lists it: its name, and whether the listing itself says it is a regular file (not
// a link to one), which a reader can then open without looking the entry up first.
struct ListedEntry
{
    QString name;
    bool regularFile = false;
};

// The entries of `folder` but "." and "..", hidden ones included, in the file system's order; empty if it
// cannot be opened. A name that is not valid UTF-8 comes with U+FFFD for each bad byte, and every entry
// after it is listed too.
QList<ListedEntry> listEntries(const QString &folder);
// Their names alone.
QStringList listEntryNames(const QString &folder);

// Lists `folder` now, in listing order (see listsBefore), each entry with its kind.
DirectorySnapshot takeSnapshot(const QString &folder);

// The listing order: a Windows file system lists a folder by name with letters compared in upper case;
// names equal but for case come in byte order ("A.bmp" before "a.bmp").
bool listsBefore(const QString &a, const QString &b);
