// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

// True when `path` leads, after links, to a regular file, as the file system says now. Opens nothing.
bool leadsToRegularFile(const QString &path);

// Opens the bitmap at `path` for reading into `file` and returns its size. The entry is looked at first, so
// that a folder, a pipe or a device is refused without being opened; on Unix the open does not wait for a
// writer (a named pipe swapped in after that look would block an ordinary open) and the opened entry is
// checked again, so a pipe or folder is refused whatever happened in between.
qint64 openBitmapFile(const QString &path, QFile &file);

// Moves to `at`, and reads exactly `bytes` there on: a file that gives less than its size promised cannot
// be read again (BitmapRefusal).
void seekInBitmap(QFile &file, qint64 at);
void readFromBitmap(QFile &file, char *into, qint64 bytes);
