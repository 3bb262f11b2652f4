// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "classroom/journal_archive.h"
#include "classroom/learner_store.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What a start from the menu needs to know about the machine; tests give their own.
struct LaunchSetup
{
    QString programsFolder; // where classer, classer3 and classer-suivi lie
    QString demoImages; // the demo pictures copied into a new learner's folder
    QString home; // the user's home folder, which holds Classer
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    JournalArchive::FileMover move = JournalArchive::moveFile;
    std::function<void(const QString &)> note; // where notes go: standard error by default
    // Asks who plays: a learner's index, or none when the adult leaves. The full-screen chooser by default.
    std::function<std::optional<int>(const QList<Learner> &)> choose;
};

// Starts `program` (classer, classer3 or classer-suivi) in ~/Classer, readied first. An edition, where
// learners are defined, first asks who plays and starts in that learner's folder, then notes the session
// in the folder's index once the game has ended; a learner's folder that is a link, or no folder, is named
// in the error box and nothing is started. Before a game, the journals of its folder are archived if
// they are many. A step that fails is noted and the program starts all the same. Returns the program's
// exit status (0 when the adult left the chooser), or -1 if it could not run. The follow-up window is
// given `photos` (absolute paths) to add to the pictures; the editions take none.
int launch(const QString &program, const LaunchSetup &setup, const QStringList &photos = {});
