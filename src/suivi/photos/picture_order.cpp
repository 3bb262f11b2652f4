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
    // Only the prefix numberedName writes: a phone's "20240512_143000.bmp" is a name, not a place.
    static const QRegularExpression prefix(QStringLiteral("^[0-9]{2,3}-"));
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

int placeAfterNumbered(const QStringList &dealtNames)
{
    for (const QString &name : dealtNames) {
        if (withoutNumberPrefix(name) == name) {
            return 0;
        }
    }
    return dealtNames.isEmpty() ? 0 : dealtNames.last().section(QLatin1Char('-'), 0, 0).toInt() + 1;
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

namespace {

// Takes back the renamings done so far: the pictures at `moved` go back from `names` to their names in
// `original`, those at `numbered` stepping aside first, as two pictures may have traded names. Returns
// the pictures that could not get their name back.
QStringList restoreNames(const QDir &dir, const QStringList &original, QStringList &names,
    const QList<int> &moved, const QList<int> &numbered)
{
    for (int i : numbered) {
        const QString aside = freeName(dir.path(), QStringLiteral("~%1").arg(original.at(i)));
        if (QFile::rename(dir.filePath(names.at(i)), dir.filePath(aside))) {
            names[i] = aside;
        }
    }
    QStringList unrestored;
    for (int i : moved) {
        if (names.at(i) != original.at(i)) {
            if (QFile::rename(dir.filePath(names.at(i)), dir.filePath(original.at(i)))) {
                names[i] = original.at(i);
            } else {
                unrestored << QStringLiteral("« %1 » (d'abord « %2 »)").arg(names.at(i), original.at(i));
            }
        }
    }
    return unrestored;
}

} // namespace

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
    // A renaming that fails halfway is taken back whole: a picture left as "~chat.bmp" would be dealt last.
    QList<int> moved, numbered;
    const auto failed = [&](const QString &name) {
        const QStringList unrestored = restoreNames(dir, namesInOrder, result.names, moved, numbered);
        result.error = unrestored.isEmpty()
            ? QStringLiteral("« %1 » n'a pas pu être renommée ; l'ordre des images n'a pas changé.").arg(name)
            : QStringLiteral("« %1 » n'a pas pu être renommée, et ces images n'ont pas pu reprendre leur "
                             "nom : %2.")
                  .arg(name, unrestored.join(QStringLiteral(", ")));
        return result;
    };
    for (int i : moving) {
        const QString aside = freeName(folder, QStringLiteral("~%1").arg(namesInOrder.at(i)));
        if (!QFile::rename(dir.filePath(namesInOrder.at(i)), dir.filePath(aside))) {
            return failed(namesInOrder.at(i));
        }
        result.names[i] = aside;
        moved << i;
    }
    for (int i : moving) {
        // freeName: an entry outside the list (a sub-folder, a file the game steps over) keeps its name.
        const QString name = freeName(folder, numberedName(namesInOrder.at(i), i + 1, count));
        if (!QFile::rename(dir.filePath(result.names.at(i)), dir.filePath(name))) {
            return failed(namesInOrder.at(i));
        }
        result.names[i] = name;
        numbered << i;
    }
    return result;
}

QString moveToTrash(const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(QFileInfo(name).fileName());
    // Asked of the link itself: the trash refuses a link that leads nowhere, and it is not gone.
    if (const QFileInfo entry(path); entry.isSymLink() && !entry.exists()) {
        return QStringLiteral("ce lien ne mène plus à aucune image");
    }
    if (!QFileInfo::exists(path)) {
        return QStringLiteral("l'image n'est plus dans le dossier");
    }
    if (!moveToTrash(path)) {
        return QStringLiteral("la corbeille n'a pas accepté l'image");
    }
    return {};
}
