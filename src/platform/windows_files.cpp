// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows_files.h"

#if defined(Q_OS_WIN)

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <qt_windows.h>

FileError windowsError(unsigned long code)
{
    // The C library's number of the same meaning, so that frenchReason words it and callers tell "taken"
    // from "refused" as on Unix; the system's own text for the rest.
    int number = 0;
    switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        number = EEXIST;
        break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        number = ENOENT;
        break;
    case ERROR_ACCESS_DENIED:
        number = EACCES;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        number = EBUSY;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        number = ENOSPC;
        break;
    case ERROR_WRITE_PROTECT:
        number = EROFS;
        break;
    case ERROR_FILENAME_EXCED_RANGE:
        number = ENAMETOOLONG;
        break;
    case ERROR_NOT_SAME_DEVICE:
        number = EXDEV;
        break;
    case ERROR_DIR_NOT_EMPTY:
        number = ENOTEMPTY;
        break;
    case ERROR_DIRECTORY:
        number = ENOTDIR;
        break;
    case ERROR_TOO_MANY_OPEN_FILES:
        number = EMFILE;
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        number = ENOMEM;
        break;
    case ERROR_INVALID_NAME:
        number = EINVAL;
        break;
    case ERROR_CANT_RESOLVE_FILENAME:
        number = ELOOP;
        break;
    case ERROR_WRITE_FAULT:
    case ERROR_READ_FAULT:
    case ERROR_CRC:
        number = EIO;
        break;
    default:
        break;
    }
    return FileError { number, qt_error_string(int(code)) };
}

std::optional<FileError> writeDurablyOnWindows(
    const QString &path, const QByteArray &bytes, FileSystem::Naming naming)
{
    const QFileInfo info(path);
    const QString target = QDir::toNativeSeparators(path);
    // Opened by no one else while it is written, and made only if its name is free.
    QString temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    while (file == INVALID_HANDLE_VALUE) {
        temporary = QDir::toNativeSeparators(info.path() + QStringLiteral("/.") + info.fileName()
            + QLatin1Char('.') + QString::number(QRandomGenerator::global()->generate64(), 36));
        file = ::CreateFileW(
            wide(temporary), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) {
            return windowsError(::GetLastError());
        }
    }
    const auto failed = [&](DWORD code) {
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
        }
        ::DeleteFileW(wide(temporary));
        return windowsError(code);
    };
    for (qsizetype written = 0; written < bytes.size();) {
        const DWORD chunk = DWORD(std::min<qsizetype>(bytes.size() - written, 1 << 30));
        DWORD n = 0;
        if (!::WriteFile(file, bytes.constData() + written, chunk, &n, nullptr)) {
            return failed(::GetLastError());
        }
        if (n == 0) {
            return failed(ERROR_WRITE_FAULT);
        }
        written += n;
    }
    if (!::FlushFileBuffers(file)) {
        return failed(::GetLastError());
    }
    const bool closed = ::CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    if (!closed) {
        return failed(::GetLastError());
    }
    // Without MOVEFILE_REPLACE_EXISTING the move is refused by any entry of that name, link or not; with it,
    // a link is replaced, not followed. Write-through: the new name is on the disk when the call returns.
    const DWORD flags
        = MOVEFILE_WRITE_THROUGH | (naming == FileSystem::Naming::Replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(wide(temporary), wide(target), flags)) {
        return failed(::GetLastError());
    }
    return std::nullopt;
}

#endif
