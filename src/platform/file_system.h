// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// Why a file operation failed: the system's error number where it is known (0 if not), and the text the
// file layer gave, used only when the number has no French reason of ours.
struct FileError
{
    int code = 0;
    QString systemText;
};

// The reason of a failure in French, without a final full stop, for an error box ("Aucun espace disponible
// sur le périphérique").
// The C library answers in English where no French locale is installed, so the common reasons are ours.
QString frenchReason(const FileError &error);

#if defined(Q_OS_WIN)
// A Windows error code (GetLastError) as a FileError whose number is the C library's of the same meaning.
FileError windowsError(unsigned long code);
#endif

// Moves a file or folder into the user's trash, making the user's data folder first if need be. False if
// it did not reach the trash; it is then where it was, as far as the system lets it be put back.
bool moveToTrash(const QString &path);

// The few file operations the program needs, as a seam: tests replace it to produce the rare failures
// (an undeletable file, a write that stops midway) that cannot be staged on a real disk as root.
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    // True for an existing regular file itself, false for a link to one, a folder, a pipe or nothing.
    virtual bool isFile(const QString &path) const = 0;
    // Writes bytes as the whole content of path: afterwards path holds either all of them or what it held
    // before, never a part. Creates no folder. Returns the failure, if any.
    virtual std::optional<FileError> writeAtomically(const QString &path, const QByteArray &bytes) = 0;

    // Whether an entry of any kind bears the name: a file, a folder, a pipe, or a link, broken or not (never
    // followed).
    virtual bool nameTaken(const QString &path) const;
    // Writes bytes to a temporary file beside path and flushes them to the disk, then gives them the name
    // path: as a new entry (EEXIST if the name is taken, in any form), or in one rename over whatever bears
    // the name. A link is never followed, and at every instant path is either what it was or the whole new
    // file. Creates no folder; leaves nothing behind on failure.
    enum class Naming { New, Replace };
    virtual std::optional<FileError> writeDurably(
        const QString &path, const QByteArray &bytes, Naming naming);

    // The machine's own file system.
    static std::shared_ptr<FileSystem> real();
};
