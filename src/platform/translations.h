// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QTranslator;

// Qt's own texts (the standard buttons, the file chooser, the text fields' context menus) in French,
// whatever the system's language: the programs speak French only.
namespace QtFrench {

// Where Qt's translations are looked for: Qt's own folder, then `translations` beside the program, where a
// Windows folder made to run anywhere keeps them.
QStringList folders();

// Installs Qt's French translation (qtbase_fr.qm, or qt_fr.qm) from the first of `searched` that holds it,
// and returns it (the application owns it). Returns null, and changes nothing, where none does: the texts
// then stay English and the program goes on.
QTranslator *install(const QStringList &searched = folders());

} // namespace QtFrench
