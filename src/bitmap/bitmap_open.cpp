// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_open.h"

#include "bitmap/bitmap_refusal.h"

#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <QDir>
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#endif

namespace {

enum class Kind { Missing, RegularFile, Folder, Other };

// What the entry is after links; a broken or looping link is missing.
Kind kindOf(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info; // filled by a successful call
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return Kind::Missing;
    }
    if (S_ISREG(info.st_mode)) {
        return Kind::RegularFile;
    }
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
#else
    const QFileInfo info(path);
    if (!info.exists()) {
        return Kind::Missing;
    }
    if (info.isDir()) {
        return Kind::Folder;
    }
    return info.isFile() ? Kind::RegularFile : Kind::Other;
#endif
}

[[noreturn]] void refuse(BitmapRefusal::Reason reason, const QString &systemError = {})
{
    throw BitmapRefusal { .reason = reason, .systemError = systemError };
}

} // namespace

bool leadsToRegularFile(const QString &path)
{
    return kindOf(path) == Kind::RegularFile;
}

qint64 openBitmapFile(const QString &path, QFile &file)
{
    using Reason = BitmapRefusal::Reason;
    switch (kindOf(path)) {
    case Kind::Missing:
        refuse(Reason::Missing);
    case Kind::Folder:
        refuse(Reason::Folder);
    case Kind::Other:
        refuse(Reason::NotRegularFile);
    case Kind::RegularFile:
        break;
    }
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            refuse(Reason::Missing);
        }
        if (error == EACCES || error == EPERM) {
            refuse(Reason::ReadingDenied);
        }
        refuse(Reason::CannotOpen, qt_error_string(error));
    }
    struct stat info; // filled by a successful call
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        refuse(Reason::NotRegularFile);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuse(Reason::CannotOpen);
    }
    return info.st_size;
#elif defined(Q_OS_WIN)
    // Opened, then looked at through the handle: a device (a name such as "con.bmp" opens the console), a
    // pipe or a folder swapped in after the first look is refused however the path led to it.
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
        nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            refuse(Reason::Missing);
        }
        if (error == ERROR_ACCESS_DENIED) {
            refuse(Reason::ReadingDenied);
        }
        refuse(Reason::CannotOpen, qt_error_string(int(error)));
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ::CloseHandle(handle);
        refuse(Reason::NotRegularFile);
    }
    // Binary: the C library must not take a byte 0x1A for the end or a CR LF for one byte.
    const int fd = ::_open_osfhandle(intptr_t(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        refuse(Reason::CannotOpen);
    }
    ::_setmode(fd, _O_BINARY);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        refuse(Reason::CannotOpen);
    }
    return qint64(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(Reason::CannotOpen, file.errorString());
    }
    return file.size();
#endif
}

void seekInBitmap(QFile &file, qint64 at)
{
    if (!file.seek(at)) {
        refuse(BitmapRefusal::Reason::CannotReread);
    }
}

void readFromBitmap(QFile &file, char *into, qint64 bytes)
{
    if (file.read(into, bytes) != bytes) {
        refuse(BitmapRefusal::Reason::CannotReread);
    }
}
