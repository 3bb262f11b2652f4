// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bitmap/bitmap_header.h"

#include <QFile>
#include <QImage>
#include <QSize>

// Follows run-length codes (two bytes at a time: a run, or a code after a zero byte) up to the end of the
// bitmap, or to the end of its last row: codes that stop before come from a file cut short. Throws
// BitmapRefusal.
void checkRunLengths(QFile &file, const BitmapHeader &header);

// Decodes a run-length coded bitmap at `size` (the file's own, or smaller). Throws BitmapRefusal.
QImage decodeRunLength(QFile &file, const BitmapHeader &header, QSize size);
