// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// How a program run from the launcher ended.
struct RunOutcome
{
    bool started = false; // it ran, whether or not it ended by itself
    int status = -1; // its exit status, or -1 if it could not be started or did not end by itself
};

// Runs a program in a working folder and waits for it to end; the reason in *error when its status is -1.
RunOutcome runInFolder(
    const QString &program, const QString &folder, QString *error, const QStringList &arguments = {});
