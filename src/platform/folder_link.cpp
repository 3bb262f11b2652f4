// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/folder_link.h"

#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#if defined(Q_OS_WIN)
#include "platform/windows_files.h"

#include <qt_windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// The mount point form of the system's reparse data, which the user-mode headers leave out.
struct MountPointData
{
    // The tag, dataLength and reserved fields make the 8-byte header that dataLength leaves out.
    // The four offsets and lengths are byte counts measured from the first name, and the lengths
    // do not include the final null.
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
    // then the two names, each ended by a null character
};

// Builds the mount point data, makes an empty folder, and sets the data on it as its reparse
// point. If that fails, the folder is removed again, so on failure nothing is left behind.
std::optional<FileError> makeJunction(const QString &link, const QString &absoluteTarget)
{
    const QString print = QDir::toNativeSeparators(QDir::cleanPath(absoluteTarget));
    const QString substitute = QStringLiteral("\\??\\") + print;
    // Each name plus its null, in UTF-16 units. For C:\a the print name has 4 characters and the
    // substitute 8, so (8 + 1 + 4 + 1) × 2 = 28 bytes.
    const qsizetype namesBytes = (substitute.size() + 1 + print.size() + 1) * qsizetype(sizeof(wchar_t));
    // The four offset and length words plus the names, which is what dataLength must count: 8 + 28
    // = 36 in the C:\a example.
    const qsizetype dataBytes = 4 * qsizetype(sizeof(WORD)) + namesBytes;
    // With the 8 header bytes the whole buffer must fit the system's maximum. A path too long for
    // it fails before any folder is made.
    if (dataBytes > MAXIMUM_REPARSE_DATA_BUFFER_SIZE - 2 * qsizetype(sizeof(DWORD))) {
        return FileError { ENAMETOOLONG, {} };
    }
    // The vector starts zeroed, so the null after each name is already in place and only the
    // characters are copied.
    std::vector<std::byte> buffer(sizeof(MountPointData) + size_t(namesBytes));
    // substituteOffset stays 0 because the substitute name comes first.
    MountPointData header = {};
    header.tag = IO_REPARSE_TAG_MOUNT_POINT;
    header.dataLength = WORD(dataBytes);
    header.substituteLength = WORD(substitute.size() * sizeof(wchar_t));
    // The print name starts right after the substitute and its null.
    header.printOffset = WORD((substitute.size() + 1) * sizeof(wchar_t));
    header.printLength = WORD(print.size() * sizeof(wchar_t));
    std::memcpy(buffer.data(), &header, sizeof header);
    std::byte *names = buffer.data() + sizeof header;
    std::memcpy(names, substitute.utf16(), size_t(substitute.size()) * sizeof(wchar_t));
    std::memcpy(names + header.printOffset, print.utf16(), size_t(print.size()) * sizeof(wchar_t));

    const QString native = QDir::toNativeSeparators(link);
    // A junction is set on an existing empty folder. This also fails when anything already bears
    // the link's name.
    if (!::CreateDirectoryW(wide(native), nullptr)) {
        return windowsError(::GetLastError());
    }
    // Backup semantics let a folder be opened as a file. Share mode 0 keeps others from opening it
    // while the reparse point is set.
    const HANDLE handle = ::CreateFileW(wide(native), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD returned = 0;
    const bool made = handle != INVALID_HANDLE_VALUE
        && ::DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(), DWORD(buffer.size()), nullptr, 0,
            &returned, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        ::CloseHandle(handle);
    }
    if (made) {
        return std::nullopt;
    }
    // Read before RemoveDirectoryW, which would replace the last error with its own.
    const DWORD error = ::GetLastError();
    ::RemoveDirectoryW(wide(native)); // still the empty folder just made
    // A file system without reparse points gives one of these two codes; ENOTSUP lets frenchReason
    // word it.
    return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION ? FileError { ENOTSUP, {} }
                                                                           : windowsError(error);
}

} // namespace
#endif

std::optional<FileError> makeFolderLink(const QString &link, const QString &target)
{
#if defined(Q_OS_WIN)
    // A junction holds an absolute path, so the target is resolved against the link's own folder.
    return makeJunction(link, QFileInfo(link).dir().absoluteFilePath(target));
#else
    if (QFile::link(target, link)) {
        return std::nullopt;
    }
    // No error number is known here: code 0 with no text, which frenchReason words as an unknown
    // error.
    return FileError {};
#endif
}

bool isFolderLink(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() || info.isJunction();
}

bool removeFolderLink(const QString &path)
{
    // Checked first, so a real file or folder at path is never removed.
    if (!isFolderLink(path)) {
        return false;
    }
#if defined(Q_OS_WIN)
    // A junction or a folder's symbolic link is removed as a folder, which takes the link alone.
    if (::RemoveDirectoryW(wide(QDir::toNativeSeparators(path)))) {
        return true;
    }
    // A link that cannot be removed as a folder is tried as a file.
    return ::DeleteFileW(wide(QDir::toNativeSeparators(path)));
#else
    return QFile::remove(path);
#endif
}

bool moveToTrashBesideLink(const QString &folder, const QString &link, const QString &target)
{
#if defined(Q_OS_WIN)
    // Recorded before the removal, so that the link is made again only if there was one.
    const bool linked = isFolderLink(link);
    if (linked && !removeFolderLink(link)) {
        return false;
    }
    if (moveToTrash(folder)) {
        return true;
    }
    // Put back; a link that cannot be made again is made at the learner's next game.
    if (linked) {
        // Its result is not checked; a failure leaves the folder without its link.
        makeFolderLink(link, target);
    }
    return false;
#else
    Q_UNUSED(link);
    Q_UNUSED(target);
    // Here the trash takes the link entry along with the folder, as it stands.
    return moveToTrash(folder);
#endif
}
