// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/session_source.h"

#include "classroom/game_folder.h"
#include "game/edition.h"
#include "suivi/reading/archive_reader.h"

#include <QDir>
#include <algorithm>

SessionSource SessionSource::folder(const QString &profileFolder)
{
    return { Kind::Folder, profileFolder, {}, {} };
}

SessionSource SessionSource::learner(const QString &classerFolder, const Learner &learner)
{
    return { Kind::Learner, {}, classerFolder, { learner } };
}

SessionSource SessionSource::allLearners(const QString &classerFolder, const QList<Learner> &learners)
{
    return { Kind::AllLearners, {}, classerFolder, learners };
}

QString SessionSource::shownFolder() const
{
    switch (kind) {
    case Kind::Folder:
        return profileFolder;
    case Kind::Learner:
        // The learner's profiles folder inside that learner's game folder; constFirst needs at
        // least one learner, which learner() always puts in.
        return GameFolder(LearnerStore(classerFolder).folderPath(learners.constFirst())).profiles();
    case Kind::AllLearners:
        return classerFolder;
    }
    // Reached only by a kind value outside the three named ones.
    return {};
}

namespace LearnerSessions {

QString editionTitle(const QString &program)
{
    if (program == QLatin1String("classer")) {
        return Edition::fourObjects().title;
    }
    if (program == QLatin1String("classer3")) {
        return Edition::threeObjects().title;
    }
    return {};
}

void markEditions(QList<JournalSession *> sessions, const QList<SessionIndex::Entry> &index)
{
    // Files in order of saving and entries in order of starting, so each entry takes the earliest
    // unclaimed file at or after its start. Example: two entries at 9:00 and 10:00 both naming
    // profil-1, files saved at 9:30 and 10:30: the first entry takes 9:30, and the second,
    // skipping that taken one, gets 10:30.
    std::sort(sessions.begin(), sessions.end(),
        [](const JournalSession *a, const JournalSession *b) { return a->modified < b->modified; });
    QList<bool> taken(sessions.size(), false);
    // A copy because the index comes in const; the stable sort keeps the index's own order among
    // entries that started at the same time.
    QList<SessionIndex::Entry> entries = index;
    std::stable_sort(entries.begin(), entries.end(),
        [](const SessionIndex::Entry &a, const SessionIndex::Entry &b) { return a.started < b.started; });
    for (const SessionIndex::Entry &entry : std::as_const(entries)) {
        const QString title = editionTitle(entry.edition);
        // An entry without a journal name, or with a program editionTitle does not know, marks no
        // session.
        if (entry.journal.isEmpty() || title.isEmpty()) {
            continue;
        }
        for (qsizetype i = 0; i < sessions.size(); ++i) {
            JournalSession *session = sessions.at(i);
            // File names are compared without regard to case; the modification time must not be
            // earlier than the entry's start.
            if (!taken.at(i) && session->modified >= entry.started
                && session->fileName.compare(entry.journal, Qt::CaseInsensitive) == 0) {
                session->edition = title;
                taken[i] = true;
                break;
            }
        }
    }
}

QList<JournalSession> read(const SessionSource &source, qint64 maxBytes, qint64 readingBytes,
    const JournalReader::ReadProgress &progress)
{
    // Each game folder with the learner its sessions are marked with (none for a folder chosen by hand).
    QList<std::pair<GameFolder, Learner>> gameFolders;
    // A folder chosen by hand gives a single game folder, found from its profiles folder, and an
    // empty learner.
    if (source.kind == SessionSource::Kind::Folder) {
        gameFolders.append({ GameFolder::ofProfiles(source.profileFolder), Learner {} });
    } else {
        const LearnerStore store(source.classerFolder);
        for (const Learner &learner : source.learners) {
            // Cleaned so the root taken below for the prefix test has no doubled separators or dot
            // segments.
            gameFolders.append({ GameFolder(QDir::cleanPath(store.folderPath(learner))), learner });
        }
    }
    QList<JournalReader::JournalPlace> places;
    for (const auto &[gameFolder, learner] : std::as_const(gameFolders)) {
        places << JournalReader::withArchives(gameFolder.profiles(), learner.name);
    }
    // All places are read in one call, with one progress callback for every folder together.
    QList<JournalSession> sessions = JournalReader::readPlaces(places, maxBytes, readingBytes, progress);

    for (const auto &[gameFolder, learner] : std::as_const(gameFolders)) {
        // The trailing slash keeps a game folder from claiming the sessions of a sibling whose
        // name merely begins with its own.
        const QString inside = gameFolder.root() + QLatin1Char('/');
        QList<JournalSession *> own;
        for (JournalSession &session : sessions) {
            if (session.path.startsWith(inside)) {
                session.learnerPictogram = learner.pictogram;
                own << &session;
            }
        }
        // Each game folder has its own index at its root; without one its sessions keep no
        // edition.
        const QList<SessionIndex::Entry> index = SessionIndex::read(gameFolder.root());
        if (!index.isEmpty()) {
            markEditions(own, index);
        }
    }
    return sessions;
}

} // namespace LearnerSessions
