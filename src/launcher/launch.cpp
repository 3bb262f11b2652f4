// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/launch.h"

#include "classroom/game_folder.h"
#include "classroom/session_index.h"
#include "launcher/chooser_window.h"
#include "launcher/game_run.h"
#include "platform/command_line.h"
#include "platform/failure.h"
#include "platform/guard.h"

#include <cstdio>

namespace {
void toStandardError(const QString &text)
{
    std::fprintf(stderr, "classer-launch : %s\n", qUtf8Printable(text));
}
} // namespace

int launch(const QString &program, const LaunchSetup &setup, const QStringList &photos)
{
    // Notes go to the setup's callback when one is given, else to standard error with the
    // launcher's prefix.
    const auto note = setup.note ? setup.note : toStandardError;
    const QString classer = LearnerStore::folderIn(setup.home);
    QString problem;
    // A folder that could not be readied is only noted, and the launch carries on.
    if (!GameFolder(classer).prepare(setup.demoImages, &problem)) {
        note(problem);
    }
    const QString programPath = programFile(setup.programsFolder, program);
    // The follow-up window runs in the Classer folder with the photos as arguments. It skips the
    // chooser, the archiving and the session index, and its status is returned as is.
    if (program == QLatin1String("classer-suivi")) {
        const int status = runInFolder(programPath, classer, &problem, photos).status;
        if (status < 0) {
            note(problem);
        }
        return status;
    }

    QString folder = classer;
    LearnerStore learners(classer);
    if (!learners.load(&problem)) {
        note(problem);
    }
    // With no learners, including when the list could not be read, the game runs in the Classer
    // folder itself and no session is recorded.
    const bool forLearner = !learners.learners().isEmpty();
    if (forLearner) {
        // No choice means the adult left the chooser. Nothing runs and 0 is returned.
        const auto choice = (setup.choose ? setup.choose : chooseLearner)(learners.learners());
        if (!choice) {
            return 0;
        }
        const Learner &learner = learners.learners().at(*choice);
        // The learner sees it, and the adult can mend it: nothing is played, or written, anywhere else.
        if (const QString refused = learners.folderProblem(learner); !refused.isEmpty()) {
            guarded([&] {
                fail(QStringLiteral("%1 ne peut pas jouer : %2. Le jeu n'a pas été lancé.")
                         .arg(learner.name, refused));
            });
            return -1;
        }
        if (!learners.prepareFolder(learner, &problem)) {
            note(problem);
        }
        folder = learners.folderPath(learner);
    }

    // The journals are archived in the folder the game will use, before the snapshot and the start
    // time are taken.
    const auto archived = JournalArchive::archiveIfFull(folder, setup.now(), setup.move);
    if (!archived.problem.isEmpty()) {
        note(QStringLiteral("les journaux n'ont pas été archivés : %1").arg(archived.problem));
    }
    const auto before = SessionIndex::snapshot(folder);
    const QDateTime started = setup.now();
    const RunOutcome run = runInFolder(programPath, folder, &problem);
    if (run.status < 0) {
        note(problem);
    }
    // A game that crashed or was closed from outside still had its session: noted, with any journal saved.
    if (forLearner && run.started
        && !SessionIndex::append(
            folder, started, program, SessionIndex::newJournal(folder, before), &problem)) {
        note(problem);
    }
    return run.status;
}
