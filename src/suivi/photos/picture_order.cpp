// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/picture_order.h"

#include "platform/file_system.h"
#include "suivi/photos/picture_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

QString withoutNumberPrefix(const QString &name)
{
    static const QRegularExpression prefix(QStringLiteral("^[0-9]+[-_ ]+"));
    const QRegularExpressionMatch match = prefix.match(name);
    if (!match.hasMatch()) {
        return name;
    }
    const QString rest = name.mid(match.capturedLength());
    // "01-.bmp" would be left with no name of its own: keep the number as the name.
    return rest.startsWith(QLatin1Char('.')) || rest.isEmpty() ? name : rest;
}

QString numberedName(const QString &name, int position, int count)
{
    const int digits = count > 99 ? 3 : 2;
    return QStringLiteral("%1-%2").arg(position, digits, 10, QLatin1Char('0')).arg(withoutNumberPrefix(name));
}

QStringList movedOrder(QStringList names, int from, int to)
{
    if (names.isEmpty()) {
        return names;
    }
    const int last = int(names.size()) - 1;
    names.move(std::clamp(from, 0, last), std::clamp(to, 0, last));
    return names;
}

Renaming applyOrder(const QString &folder, const QStringList &namesInOrder)
{
    const QDir dir(folder);
    const int count = int(namesInOrder.size());
    Renaming result { namesInOrder, {} };
    // First every picture that changes name steps aside under a name of its own, so that two pictures
    // may trade names; then each takes its numbered name.
    QList<int> moving;
    for (int i = 0; i < count; ++i) {
        if (numberedName(namesInOrder.at(i), i + 1, count) != namesInOrder.at(i)) {
            moving << i;
        }
    }
    const auto failed = [&](const QString &name) {
        result.error = QStringLiteral("« %1 » n'a pas pu être renommée").arg(name);
        return result;
    };
    for (int i : moving) {
        const QString aside = freeName(folder, QStringLiteral("~%1").arg(namesInOrder.at(i)));
        if (!QFile::rename(dir.filePath(namesInOrder.at(i)), dir.filePath(aside))) {
            return failed(namesInOrder.at(i));
        }
        result.names[i] = aside;
    }
    for (int i : moving) {
        // freeName: an entry outside the list (a sub-folder, a file the game steps over) keeps its name.
        const QString numbered = freeName(folder, numberedName(namesInOrder.at(i), i + 1, count));
        if (!QFile::rename(dir.filePath(result.names.at(i)), dir.filePath(numbered))) {
            return failed(namesInOrder.at(i));
        }
        result.names[i] = numbered;
    }
    return result;
}

QString moveToTrash(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(QFileInfo(name).fileName());
    if (!QFileInfo::exists(path)) {
        return QStringLiteral("l'image n'est plus dans le dossier");
    }
    if (!moveToTrash(path)) {
        return QStringLiteral("la corbeille n'a pas accepté l'image");
    }
    return {};
}
