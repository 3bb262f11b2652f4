// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A folder entry that leads to another folder, so that a learner's folder can hold the one shared picture
// folder without a copy: a symbolic link on Unix, a directory junction on Windows, where a junction needs
// no administrator rights and a symbolic link does.

// Makes `link`, a new entry, lead to the folder `target`, given relative to the link's own folder. On Unix
// the link keeps the relative path, so that the tree can be moved; a junction holds the absolute one. False
// if nothing was made.
bool makeFolderLink(const QString &link, const QString &target);

// True for a symbolic link or a junction, whether what it leads to exists or not (never followed).
bool isFolderLink(const QString &path);

// Takes the link away, never what it leads to. False if it stayed.
bool removeFolderLink(const QString &path);

// Moves `folder` to the trash without reaching through its folder link `link` (a path inside it) into what
// it leads to. On Windows the link goes first, since the shell deletes outright what the Recycle Bin cannot
// take; it is made again (to `target`, as for makeFolderLink) if the folder stays. False if the folder
// stayed.
bool moveToTrashBesideLink(const QString &folder, const QString &link, const QString &target);
