// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The picture's name for a photo: its file name with the last extension replaced by ".bmp" ("chat.jpg"
// gives "chat.bmp", accents and inner dots kept); "image.bmp" when nothing is left before the extension.
// A name longer than file systems take is shortened at its end, before the extension.
QString pictureNameFor(const QString &photoPath);

// `wanted` if no entry of `folder` has that name, else the first free of "chat (2).bmp", "chat (3).bmp"…,
// the stem shortened where the number would make the name too long: the photo is added like any other.
QString freeName(const QString &folder, const QString &wanted);
