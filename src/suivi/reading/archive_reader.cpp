// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/reading/archive_reader.h"

#include <QDir>

namespace JournalReader {

QString archivesFolder(const QString &profileFolder)
{
    return QDir::cleanPath(QDir(profileFolder).filePath(QStringLiteral("../archives")));
}

QList<JournalPlace> withArchives(const QString &profileFolder, const QString &learner)
{
    QList<JournalPlace> places { JournalPlace { profileFolder, {}, learner } };
    const QDir archives(archivesFolder(profileFolder));
    const QStringList names = archives.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        places << JournalPlace { archives.filePath(name), name, learner };
    }
    return places;
}

} // namespace JournalReader
