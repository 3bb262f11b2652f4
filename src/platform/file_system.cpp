// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>

namespace {

class RealFileSystem final : public FileSystem
{
public:
    bool isFile(const QString &path) const override { return QFileInfo(path).isFile(); }

    bool remove(const QString &path) override { return QFile::remove(path); }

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

} // namespace

bool moveToTrash(const QString &path)
{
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
