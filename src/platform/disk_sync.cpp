// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk_sync.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include "platform/windows_files.h"

#include <qt_windows.h>
#endif

std::optional<FileError> syncToDisk(const QString &path)
{
#ifdef Q_OS_UNIX
    // Qt has no call for this: QSaveFile syncs only its own files.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return FileError { errno, qt_error_string(errno) };
    }
    int result = 0;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder's entries, and say so: theirs are written with the file.
    const bool folderUnsupported = (error == EINVAL || error == ENOTSUP) && QFileInfo(path).isDir();
    if (error != 0 && !folderUnsupported) {
        return FileError { error, qt_error_string(error) };
    }
    return std::nullopt;
#elif defined(Q_OS_WIN)
    if (QFileInfo(path).isDir()) {
        return std::nullopt;
    }
    // Windows syncs a file only through a handle open for writing.
    const HANDLE handle
        = ::CreateFileW(wide(path), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return windowsError(::GetLastError());
    }
    const bool synced = ::FlushFileBuffers(handle);
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (!synced) {
        return windowsError(error);
    }
    return std::nullopt;
#else
    Q_UNUSED(path);
    return std::nullopt;
#endif
}
