// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/game_run.h"

#include "platform/file_system.h"

#include <QFileInfo>
#include <QProcess>
#include <cerrno>

namespace {
// QProcess explains in English; what the adult needs is which of these it was.
QString failure(const QProcess &process)
{
    // Every failure except a failed start is reported as an abrupt stop. That covers a crash, a
    // kill from outside, and a wait that ended without a normal exit.
    if (process.error() != QProcess::FailedToStart) {
        return QStringLiteral("le programme s'est arrêté brutalement");
    }
    // A failed start is explained by looking at the program file. A missing file gets the ENOENT
    // reason, and a non-file or non-executable gets the EACCES reason. Anything else gets a
    // generic sentence.
    const QFileInfo file(process.program());
    if (!file.exists()) {
        return frenchReason(FileError { ENOENT, {} });
    }
    if (!file.isFile() || !file.isExecutable()) {
        return frenchReason(FileError { EACCES, {} });
    }
    return QStringLiteral("le programme n'a pas pu être lancé");
}
} // namespace

RunOutcome runInFolder(
    const QString &program, const QString &folder, QString *error, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    // The game shares the launcher's terminal for output and input, so nothing it prints is lost.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    RunOutcome outcome;
    // A timeout of -1 means no limit, so the launcher blocks until the game has started and then
    // until it ends.
    outcome.started = process.waitForStarted(-1);
    if (!outcome.started || !process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        *error = QStringLiteral("« %1 » : %2").arg(program, failure(process));
        return outcome;
    }
    // Only this path sets status. Every failure above leaves it at -1, which is how callers know
    // *error was filled.
    outcome.status = process.exitCode();
    return outcome;
}
