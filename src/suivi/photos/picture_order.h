// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The game deals the pictures by name: their order is kept in a number prefix ("01-chat.bmp").

// The name without the number prefix numberedName gives it ("03-chat.bmp" and "103-chat.bmp" give
// "chat.bmp"); other digits are part of the name ("20240512_143000.bmp", "3_chat.bmp" stay whole).
QString withoutNumberPrefix(const QString &name);

// The name numbered for its place (1 = first) among `count` pictures: two digits, three past 99.
QString numberedName(const QString &name, int position, int count);

// The place after the last of `dealtNames` (the pictures in the game's order) when every one is numbered
// ("23-chat.bmp" gives 24), so that pictures numbered from there come after them; 0 when some picture is
// not numbered, or there is none.
int placeAfterNumbered(const QStringList &dealtNames);

// `names` with the one at `from` moved to `to` (both clamped to the list).
QStringList movedOrder(QStringList names, int from, int to);

// Renames the pictures of `folder` so that they list in the order given, each numbered in its place; a
// name already right is left alone, no entry is ever replaced. When one cannot be renamed, those renamed
// already get their names back. Returns the names the pictures have now, in the order given.
struct Renaming
{
    QStringList names;
    QString error; // in French; empty when every picture was renamed
};
Renaming applyOrder(const QString &folder, const QStringList &namesInOrder);

// Sends a picture of `folder` to the system's trash, never deleting it outright. Returns the French
// reason when it could not be sent there; empty on success.
QString moveToTrash(const QString &folder, const QString &name);
