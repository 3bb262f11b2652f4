// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_system.h"

#include <QString>

// The Windows side of the file services: what Qt does not guarantee there, by the system's own calls.
#if defined(Q_OS_WIN)

// A path as the system's wide-character calls take it; valid while `path` lives.
inline const wchar_t *wide(const QString &path)
{
    return reinterpret_cast<const wchar_t *>(path.utf16());
}

// Writes a temporary file opened by no one else, flushes it, then gives it its name in one move: never over
// an entry of that name for a new file, over the old one in one step for a replacement.
std::optional<FileError> writeDurablyOnWindows(
    const QString &path, const QByteArray &bytes, FileSystem::Naming naming);

#endif
