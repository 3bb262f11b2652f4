// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The arguments after the program's name, as they were given. On Windows they are read from the system's
// wide command line, since argv holds them in the ANSI code page, which loses a name written in another
// script ("Ouvrir avec" on a photo named in Greek).
QStringList programArguments(int argc, char **argv);

// The file of the program `name` in `folder`: with the ".exe" that Windows' programs bear.
QString programFile(const QString &folder, const QString &name);
