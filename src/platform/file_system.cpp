// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_system.h"

#include "platform/disk_sync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>

#if defined(Q_OS_UNIX)
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include "platform/windows_files.h"

#include <qt_windows.h>
#endif

namespace {

class RealFileSystem final : public FileSystem
{
public:
    bool isFile(const QString &path) const override
    {
        const QFileInfo info(path);
        return info.isFile() && !info.isSymLink();
    }

    std::optional<FileError> writeAtomically(const QString &path, const QByteArray &bytes) override
    {
        // QSaveFile refuses a folder with an English text and no error number: name the reason ourselves.
        if (QFileInfo(path).isDir()) {
            return FileError { EISDIR, QString() };
        }
        // Writes go to a temporary file that replaces path only once complete (no direct-write fallback).
        QSaveFile file(path);
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            return FileError { errno, file.errorString() };
        }
        // Unbuffered, and the count checked: Qt 6.4's QSaveFile takes a short write (file size limit, full
        // disk) for success and commits the cut file. Unbuffered also keeps errno the failing call's own.
        errno = 0;
        if (file.write(bytes) != bytes.size()) {
            const FileError error { errno, file.errorString() };
            file.cancelWriting(); // the destructor then removes the temporary file
            return error;
        }
        errno = 0;
        if (!file.commit()) {
            return FileError { errno, file.errorString() };
        }
        return std::nullopt;
    }
};

#if defined(Q_OS_UNIX)
FileError lastSystemError()
{
    return FileError { errno, QString::fromLocal8Bit(std::strerror(errno)) };
}

// Gives the temporary file its final name without replacing anything that bears it, link or not.
bool linkAsNew(const QByteArray &temporary, const QByteArray &target)
{
#if defined(Q_OS_LINUX)
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
#endif
    // A file system without the no-replace rename: a hard link is refused as well by any existing name.
    if (::link(temporary.constData(), target.constData()) != 0) {
        return false;
    }
    ::unlink(temporary.constData());
    return true;
}

std::optional<FileError> writeDurablyOnUnix(
    const QString &path, const QByteArray &bytes, FileSystem::Naming naming)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.path());
    const QByteArray target = QFile::encodeName(path);
    // Hidden, so that no reader of the folder takes it for one of its files while it is written.
    QByteArray temporary;
    int fd = -1;
    while (fd < 0) {
        temporary = folder + "/." + QFile::encodeName(info.fileName()) + '.'
            + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return lastSystemError();
        }
    }
    const auto failed = [&] {
        const FileError error = lastSystemError();
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporary.constData());
        return error;
    };
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return failed();
        }
        written += n;
    }
    if (::fdatasync(fd) != 0) {
        return failed();
    }
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) {
        return failed();
    }
    const bool named = naming == FileSystem::Naming::New
        ? linkAsNew(temporary, target)
        : ::rename(temporary.constData(), target.constData()) == 0;
    if (!named) {
        return failed();
    }
    // The new name is on the disk only once its folder is; the file is whole either way.
    syncToDisk(info.path());
    return std::nullopt;
}
#endif

} // namespace

bool FileSystem::nameTaken(const QString &path) const
{
#if defined(Q_OS_UNIX)
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
#elif defined(Q_OS_WIN)
    // A link's own attributes, never its target's; an entry that cannot be looked at is there all the same.
    if (::GetFileAttributesW(wide(QDir::toNativeSeparators(path))) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD error = ::GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_INVALID_NAME;
#else
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
#endif
}

std::optional<FileError> FileSystem::writeDurably(const QString &path, const QByteArray &bytes, Naming naming)
{
#if defined(Q_OS_UNIX)
    return writeDurablyOnUnix(path, bytes, naming);
#elif defined(Q_OS_WIN)
    return writeDurablyOnWindows(path, bytes, naming);
#else
    if (naming == Naming::New && nameTaken(path)) {
        return FileError { EEXIST, QString() };
    }
    return writeAtomically(path, bytes);
#endif
}

bool moveToTrash(const QString &path)
{
#if defined(Q_OS_WIN)
    // The Recycle Bin is the shell's own, and always there.
    return QFile::moveToTrash(path);
#else
    // Qt 6.4 cannot make the trash when the data folder (~/.local/share) does not exist, and then moves the
    // file into ./files of the working folder and reports success: a path that is not absolute tells it.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash)) {
        return false;
    }
    if (QFileInfo(inTrash).isAbsolute()) {
        return true;
    }
    // Put back, and the makeshift trash taken away again: its note on the file, then its folders if empty.
    if (!QFile::rename(inTrash, path)) {
        return false;
    }
    const QFileInfo moved(inTrash);
    const QDir makeshift = moved.dir().filePath(QStringLiteral(".."));
    QFile::remove(makeshift.filePath(QStringLiteral("info/%1.trashinfo").arg(moved.fileName())));
    makeshift.rmdir(QStringLiteral("info"));
    makeshift.rmdir(moved.dir().dirName());
    return false;
#endif
}

std::shared_ptr<FileSystem> FileSystem::real()
{
    static const std::shared_ptr<FileSystem> instance = std::make_shared<RealFileSystem>();
    return instance;
}

QString frenchReason(const FileError &error)
{
    // The wording of the GNU C library's French translation, so a message reads the same on every machine.
    switch (error.code) {
    case ENOTEMPTY:
        return QStringLiteral("Le dossier n'est pas vide");
    case EXDEV:
        return QStringLiteral("Lien croisé de périphériques invalide");
    case ENXIO:
        return QStringLiteral("Aucun périphérique ou adresse");
    case ENODEV:
        return QStringLiteral("Aucun périphérique de ce type");
    case EBUSY:
        return QStringLiteral("Périphérique ou ressource occupé");
#ifdef ETXTBSY
    case ETXTBSY:
        return QStringLiteral("Fichier texte occupé");
#endif
    case EMFILE:
        return QStringLiteral("Trop de fichiers ouverts");
    case ENFILE:
        return QStringLiteral("Trop de fichiers ouverts dans le système");
    case ENOMEM:
        return QStringLiteral("Impossible d'allouer de la mémoire");
    case EAGAIN:
        return QStringLiteral("Ressource temporairement non disponible");
    case EINVAL:
        return QStringLiteral("Argument invalide");
    case EMLINK:
        return QStringLiteral("Trop de liens");
#ifdef ENOTSUP
    case ENOTSUP:
        return QStringLiteral("Opération non supportée");
#endif
    case ENOENT:
        return QStringLiteral("Aucun fichier ou dossier de ce type");
    case ENOSPC:
        return QStringLiteral("Aucun espace disponible sur le périphérique");
    case EACCES:
        return QStringLiteral("Permission non accordée");
    case EPERM:
        return QStringLiteral("Opération non permise");
    case EROFS:
        return QStringLiteral("Système de fichiers accessible en lecture seulement");
    case EISDIR:
        return QStringLiteral("est un dossier");
    case ENOTDIR:
        return QStringLiteral("N'est pas un dossier");
    case EFBIG:
        return QStringLiteral("Fichier trop gros");
    case ENAMETOOLONG:
        return QStringLiteral("Nom de fichier trop long");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("Débordement du quota d'espace disque");
#endif
    case EIO:
        return QStringLiteral("Erreur d'entrée/sortie");
    case EEXIST:
        return QStringLiteral("Le fichier existe");
    case ELOOP:
        return QStringLiteral("Trop de niveaux de liens symboliques");
    default:
        break;
    }
    // Callers end the sentence themselves.
    QString text = error.systemText.trimmed();
    while (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    if (!text.isEmpty()) {
        return text;
    }
    return QStringLiteral("Erreur inconnue");
}
