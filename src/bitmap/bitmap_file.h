// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bitmap/bitmap_refusal.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// True for a name whose extension (the text after its last dot) is "bmp" in any letter case.
bool hasBitmapExtension(const QString &name);

// True when `path` has a bitmap extension and leads, after links, to a regular file. Opens nothing.
bool isBitmapFile(const QString &path);

// A picture as read from its file: its pixels at the size they were decoded at, and the file's own size,
// by which it is laid out.
struct BitmapPicture
{
    QImage image;
    QSize fileSize;
};

// Called with the file's own width and height once its header has passed the checks, just before the pixels
// are decoded; gives the size to decode at (empty: the file's own). The caller may let go of a previous
// picture there, so that two large ones are never held at once.
using PrepareDecoding = std::function<QSize(QSize fileSize)>;

// Reads the Windows bitmap at `path`, at the size `prepare` asks for when that is smaller than the file's
// (either way: a side already smaller keeps its length), else at the file's own. The file is read row by
// row straight into that size, each pixel the average of those of the file that fall into it, so only the
// result and a few rows are ever held; past a large reduction of a huge uncompressed picture, the average
// of a bounded sample of them (see bitmap_sample.h), so that any such file reads in a moment. Run-length
// coded ones are decoded into the same rows, within Qt's allocation limit for the pictures it reads.
// Throws BitmapRefusal (see bitmapMessage for its French words) when the entry is gone or no regular file,
// cannot be opened, is empty, is not a BMP inside (a PNG renamed ".bmp" is refused, not sniffed), has a
// header that is invalid or promises more pixel data than the file holds (run-length codes must reach the
// end code or the last row), or has pixels whose colour number lies past its palette. Never blocks on a
// named pipe.
BitmapPicture loadBitmap(const QString &path, const PrepareDecoding &prepare = {});
