// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QSettings;

// The folder a page opens first: `own` (the game's folder in the working directory) if it is there, else
// the one remembered under `key` if that still is, else `own` all the same (the page then says it is
// missing).
QString startFolder(const QString &own, const QSettings *settings, const char *key);
