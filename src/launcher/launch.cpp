// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/launch.h"

#include "launcher/game_folder.h"
#include "launcher/game_run.h"

#include <QDir>
#include <cstdio>

namespace {
void toStandardError(const QString &text)
{
    std::fprintf(stderr, "classer-launch : %s\n", qUtf8Printable(text));
}
} // namespace

int launch(const QString &program, const LaunchSetup &setup)
{
    const auto note = setup.note ? setup.note : toStandardError;
    const QString folder = QDir(setup.home).filePath(QStringLiteral("Classer"));
    QString problem;
    if (!GameFolder::prepare(folder, setup.demoImages, &problem)) {
        note(problem);
    }
    if (program != QLatin1String("classer-suivi")) {
        const auto archived = JournalArchive::archiveIfFull(folder, setup.now(), setup.move);
        if (!archived.problem.isEmpty()) {
            note(QStringLiteral("les journaux n'ont pas été archivés : %1").arg(archived.problem));
        }
    }
    const int status = runInFolder(QDir(setup.programsFolder).filePath(program), folder, &problem);
    if (status < 0) {
        note(problem);
    }
    return status;
}
