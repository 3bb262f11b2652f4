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

// Moves a file or folder into the user's trash, making the user's data folder first if need be. False if
// it did not reach the trash; it is then where it was, as far as the system lets it be put back.
bool moveToTrash(const QString &path);

// The few file operations the program needs, as a seam: tests replace it to produce the rare failures
// (an undeletable file, a write that stops midway) that cannot be staged on a real disk as root.
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    // True for an existing regular file (through symbolic links), false for a folder or nothing.
    virtual bool isFile(const QString &path) const = 0;
    // Deletes a file; false if it could not be deleted.
    virtual bool remove(const QString &path) = 0;
    // Writes bytes as the whole content of path: afterwards path holds either all of them or what it held
    // before, never a part. Creates no folder. Returns the failure, if any.
    virtual std::optional<FileError> writeAtomically(const QString &path, const QByteArray &bytes) = 0;

    // The machine's own file system.
    static std::shared_ptr<FileSystem> real();
};
