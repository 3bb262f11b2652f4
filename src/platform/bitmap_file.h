// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <functional>

// True for a name whose extension (the text after its last dot) is "bmp" in any letter case.
bool hasBitmapExtension(const QString &name);

// True when `path` has a bitmap extension and leads, after links, to a regular file. Opens nothing.
bool isBitmapFile(const QString &path);

// Reads the Windows bitmap at `path`. Throws Failure with the French text
// "Impossible d'afficher l'image « path » : <reason>." when the entry is gone or no regular file, cannot be
// opened, is empty, is not a BMP inside (a PNG renamed ".bmp" is refused, not sniffed), has a header that
// is invalid or promises more pixel data than the file holds (Qt's reader would fill the gap with black;
// run-length codes must reach the end code or the last row), claims more pixels than the reader's
// allocation limit, or has pixels whose colour number lies past its palette. Never blocks on a named pipe.
// `beforeDecoding`, when given, is called once the file has passed the checks on its header, just before
// the pixels are decoded: the caller may let go of a previous picture there, so that two large ones are
// never held at once.
QImage loadBitmap(const QString &path, const std::function<void()> &beforeDecoding = {});
