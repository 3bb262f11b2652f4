// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The games read `images` and write `personnalisation/profil/` in their working folder; these make such a
// folder ready before a game starts there.
namespace GameFolder {

// Makes `folder` if needed, with a copy of the pictures of `demoImages` as its `images` the first time
// (what the adult changes there afterwards is kept), and its profile folder. False, with the reason in
// *error, if the folder cannot be made; a copy that fails is done again at the next start.
bool prepare(const QString &folder, const QString &demoImages, QString *error);

// Makes the profile folder of `folder` where the game saves its journals, if it is missing. False, with
// the reason in *error, if it cannot be made.
bool makeProfileFolder(const QString &folder, QString *error);

} // namespace GameFolder
