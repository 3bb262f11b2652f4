// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/reading/folder_reader.h"

#include <QList>
#include <QString>

// The journals the launcher has moved out of a profile folder, read with the ones still in it.
namespace JournalReader {

// The profile folder itself, then each sub-folder of its archives (`archives` beside it, where the
// launcher moves the journals, one sub-folder per archiving), by name; each sub-folder marks its
// sessions with its name. Only the archives' direct sub-folders: nothing deeper is looked into.
QList<JournalPlace> withArchives(const QString &profileFolder, const QString &learner = {});

} // namespace JournalReader
