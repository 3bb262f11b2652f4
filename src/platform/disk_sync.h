// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_system.h"

#include <QString>
#include <optional>

// Asks the system to put a file's bytes, or a folder's list of entries, on the disk now rather than when
// it sees fit, so that a file just named, or a copy whose original goes next, outlives a power cut or a USB
// key pulled out. Returns the failure, if any. Where the system has no such syncing for folders (Windows),
// a folder needs none.
std::optional<FileError> syncToDisk(const QString &path);
