// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/regular_file.h"

#include "platform/file_system.h"

#include <QFileInfo>
#include <QLocale>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <QDir>
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#endif

namespace RegularFile {

namespace {
const QString notRegular = QStringLiteral("ce n'est pas un fichier ordinaire");

QString kindProblem(const QFileInfo &info)
{
    if (!info.exists() || info.isFile()) {
        return {};
    }
    return info.isDir() ? frenchReason(FileError { EISDIR, {} }) : notRegular;
}
} // namespace

QString open(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    // The entry's kind is told first, as the journals' reader tells it, so a pipe is named as such.
    if (const QString problem = kindProblem(QFileInfo(path)); !problem.isEmpty()) {
        return problem;
    }
#ifdef Q_OS_UNIX
    // Non-blocking and checked again once open: a pipe put there meanwhile neither blocks nor is taken.
    const bool writing = mode.testFlag(QIODevice::WriteOnly);
    const int flags = O_NONBLOCK | O_CLOEXEC | (writing ? O_WRONLY | O_APPEND | O_CREAT : O_RDONLY);
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
    if (fd < 0) {
        // A pipe with no reader refuses a non-blocking writer.
        return errno == ENXIO ? notRegular : frenchReason(FileError { errno, qt_error_string(errno) });
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return folder ? frenchReason(FileError { EISDIR, {} }) : notRegular;
    }
    if (!file.open(
            fd, mode | (writing ? QIODevice::Append : QIODevice::NotOpen), QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return frenchReason(FileError { 0, file.errorString() });
    }
    return {};
#elif defined(Q_OS_WIN)
    // Opened, then checked through the handle: a device name (CON, NUL) or a pipe put there meanwhile is
    // refused. Appending only: every write lands at the end, whoever else writes.
    const bool writing = mode.testFlag(QIODevice::WriteOnly);
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()),
        writing ? FILE_APPEND_DATA | SYNCHRONIZE : GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        writing ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return frenchReason(windowsError(::GetLastError()));
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        const bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        ::CloseHandle(handle);
        return folder ? frenchReason(FileError { EISDIR, {} }) : notRegular;
    }
    // Binary, so that the C library neither adds nor takes away a CR.
    const int fd
        = ::_open_osfhandle(intptr_t(handle), (writing ? _O_WRONLY | _O_APPEND : _O_RDONLY) | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        return frenchReason(FileError { EMFILE, {} });
    }
    ::_setmode(fd, _O_BINARY);
    if (!file.open(
            fd, mode | (writing ? QIODevice::Append : QIODevice::NotOpen), QFileDevice::AutoCloseHandle)) {
        ::_close(fd);
        return frenchReason(FileError { 0, file.errorString() });
    }
    return {};
#else
    file.setFileName(path);
    errno = 0;
    if (!file.open(mode | (mode.testFlag(QIODevice::WriteOnly) ? QIODevice::Append : QIODevice::NotOpen))) {
        return frenchReason(FileError { errno, file.errorString() });
    }
    return {};
#endif
}

QString read(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    const QString tooLarge
        = QStringLiteral("le fichier est trop gros (plus de %1 Mo)")
              .arg(QLocale(QLocale::French).toString(double(maxBytes) / (1024 * 1024), 'f', 0));
    QFile file;
    if (const QString problem = open(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered);
        !problem.isEmpty()) {
        return problem;
    }
    if (file.size() > maxBytes) {
        return tooLarge;
    }
    // One byte more than allowed tells a file that grew meanwhile.
    errno = 0;
    *bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return frenchReason(FileError { errno, file.errorString() });
    }
    if (bytes->size() > maxBytes) {
        bytes->clear();
        return tooLarge;
    }
    return {};
}

} // namespace RegularFile
