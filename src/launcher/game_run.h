// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Runs a program in a working folder and waits for it to end; returns its exit status, or -1 (with the
// reason in *error) if it could not be started or did not end by itself.
int runInFolder(
    const QString &program, const QString &folder, QString *error, const QStringList &arguments = {});
