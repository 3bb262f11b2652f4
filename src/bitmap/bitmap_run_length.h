// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bitmap/bitmap_header.h"

#include <QFile>
#include <QImage>
#include <QSize>

// Decodes a run-length coded bitmap whose codes begin at `start`, at `size` (the file's own, or smaller),
// through the same rows as an uncompressed one. The codes are followed two bytes at a time (a run, or a
// code after a zero byte) up to the end of the bitmap or of its last row: codes that stop before come from
// a file cut short, which is refused (BitmapRefusal), as is a colour number past the palette. Pixels that
// no code reaches (a move, an early end) are of the first colour, as the format means it; those that
// codes would put past a row's end are dropped.
QImage decodeRunLength(QFile &file, const BitmapHeader &header, qint64 start, QSize size);
