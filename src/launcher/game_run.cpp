// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/game_run.h"

#include <QProcess>

RunOutcome runInFolder(
    const QString &program, const QString &folder, QString *error, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    RunOutcome outcome;
    outcome.started = process.waitForStarted(-1);
    if (!outcome.started || !process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit) {
        *error = QStringLiteral("« %1 » : %2").arg(program, process.errorString());
        return outcome;
    }
    outcome.status = process.exitCode();
    return outcome;
}
