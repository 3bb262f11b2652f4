// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/picture_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The longest name the common file systems take (255 bytes on Linux, 255 UTF-16 units on Windows), less
// the room for the temporary name ("name.XXXXXX") a save writes first where there are no unnamed files.
constexpr qsizetype longestName = 255 - 7;

qsizetype nameLength(const QString &name)
{
#ifdef Q_OS_WIN
    return name.size();
#else
    return QFile::encodeName(name).size();
#endif
}

// `stem` + `tail`, the stem shortened by whole characters until the name fits.
QString fitted(QString stem, const QString &tail)
{
    while (!stem.isEmpty() && nameLength(stem + tail) > longestName) {
        stem.chop(stem.size() > 1 && stem.back().isLowSurrogate() ? 2 : 1);
        while (stem.endsWith(QLatin1Char(' ')) || stem.endsWith(QLatin1Char('.'))) {
            stem.chop(1); // Windows drops them, and "chat .bmp" reads badly
        }
    }
    return stem + tail;
}

} // namespace

QString pictureNameFor(const QString &photoPath)
{
    // Only the last part of the path: the picture always lands inside the picture folder.
    const QString fileName = QFileInfo(photoPath).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    QString stem = (dot < 0 ? fileName : fileName.left(dot)).trimmed();
    if (stem.isEmpty() || stem == QLatin1String(".")) {
        stem = QStringLiteral("image");
    }
    return fitted(stem, QStringLiteral(".bmp"));
}

QString freeName(const QString &folder, const QString &wanted)
{
    const QDir dir(folder);
    const auto taken = [&dir](const QString &name) {
        const QFileInfo entry(dir.filePath(name));
        return entry.exists() || entry.isSymLink(); // a broken link still holds its name
    };
    if (!taken(wanted)) {
        return wanted;
    }
    const qsizetype dot = wanted.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? wanted : wanted.left(dot);
    const QString extension = dot < 0 ? QString() : wanted.mid(dot);
    for (int n = 2;; ++n) {
        const QString name = fitted(stem, QStringLiteral(" (%1)%2").arg(QString::number(n), extension));
        if (!taken(name)) {
            return name;
        }
    }
}
