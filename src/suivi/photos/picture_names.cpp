// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/picture_names.h"

#include <QDir>
#include <QFileInfo>

QString pictureNameFor(const QString &photoPath)
{
    // Only the last part of the path: the picture always lands inside the picture folder.
    const QString fileName = QFileInfo(photoPath).fileName();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    QString stem = (dot < 0 ? fileName : fileName.left(dot)).trimmed();
    if (stem.isEmpty() || stem == QLatin1String(".")) {
        stem = QStringLiteral("image");
    }
    return stem + QStringLiteral(".bmp");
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
        const QString name = QStringLiteral("%1 (%2)%3").arg(stem, QString::number(n), extension);
        if (!taken(name)) {
            return name;
        }
    }
}
