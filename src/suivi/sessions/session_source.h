// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classroom/learner_store.h"
#include "classroom/session_index.h"
#include "suivi/reading/folder_reader.h"

#include <QList>
#include <QString>

// What the sessions page reads: one profile folder chosen by hand, or the folders of one or all of the
// learners of the machine, each with its archives.
struct SessionSource
{
    enum class Kind : quint8 { Folder, Learner, AllLearners };

    Kind kind = Kind::Folder;
    QString profileFolder; // Folder: the folder chosen
    QString classerFolder; // Learner, AllLearners: the folder of the learners (~/Classer)
    QList<Learner> learners; // Learner: the one; AllLearners: every one

    static SessionSource folder(const QString &profileFolder);
    static SessionSource learner(const QString &classerFolder, const Learner &learner);
    static SessionSource allLearners(const QString &classerFolder, const QList<Learner> &learners);

    // Where the window says the journals come from: the folder chosen, the learner's profile folder, or
    // the folder of the learners.
    QString shownFolder() const;
};

namespace LearnerSessions {

// The title of the edition a program name stands for in an index ("Classer des objets" for "classer"), or
// an empty text for a name it does not know.
QString editionTitle(const QString &program);

// Gives each session the edition the game folder's index notes for it: an index line names the journal
// its session wrote and when it started, so it goes to the session of that file name saved first at or
// after that time (numbers start again from 1 after each archiving, so a name alone says little).
void markEditions(QList<JournalSession *> sessions, const QList<SessionIndex::Entry> &index);

// The sessions of the source's folders and their archives in date order, each marked with its learner and
// with its edition where its folder's index knows it.
QList<JournalSession> read(const SessionSource &source, qint64 maxBytes = JournalReader::defaultMaxBytes,
    qint64 readingBytes = JournalReader::defaultReadingBytes,
    const JournalReader::ReadProgress &progress = {});

} // namespace LearnerSessions
