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
