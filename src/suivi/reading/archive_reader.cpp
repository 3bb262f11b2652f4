// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/reading/archive_reader.h"

#include "classroom/game_folder.h"
#include "platform/directory_listing.h"

#include <QDir>

namespace JournalReader {

QList<JournalPlace> withArchives(const QString &profileFolder, const QString &learner)
{
    // The profile folder comes first and carries no archive name, so its own sessions stay
    // unmarked while each archive's sessions carry their sub-folder's name.
    QList<JournalPlace> places { JournalPlace { profileFolder, {}, learner } };
    const QDir archives(GameFolder::ofProfiles(profileFolder).archives());
    // Its sub-folders, hidden ones left out, by name.
    QStringList names;
    for (const QString &name : listEntryNames(archives.path())) {
        // Names starting with a dot are skipped, and only entries whose kind is a folder count, so
        // loose files in the archives are never read.
        if (!name.startsWith(u'.') && entryKind(archives.filePath(name)) == EntryKind::Folder) {
            names << name;
        }
    }
    // Sorting gives the places a fixed order from run to run, which the folder reader then uses to
    // break ties between sessions.
    names.sort();
    for (const QString &name : names) {
        places << JournalPlace { archives.filePath(name), name, learner };
    }
    return places;
}

} // namespace JournalReader
