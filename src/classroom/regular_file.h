// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The small files kept beside the journals (the learners list, a learner's session index) are opened only
// when they are regular files: a named pipe of that name would block the program for ever, and a link to a
// device such as /dev/zero would be read without end.
namespace RegularFile {

// Opens path (through symbolic links) into file, only if it is a regular file, without waiting for the
// other end of a pipe. For writing, it appends, and makes the file if missing. An empty text on success,
// else why, in French and without a final full stop.
QString open(QFile &file, const QString &path, QIODevice::OpenMode mode);

// Reads the whole of a regular file of at most maxBytes into *bytes. An empty text on success, else why,
// as open() says it.
QString read(const QString &path, qint64 maxBytes, QByteArray *bytes);

} // namespace RegularFile
