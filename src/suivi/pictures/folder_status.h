// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class PictureFolder;

// The pictures page's line about its folder: missing, what the game would say with no picture, or how many
// pictures the game will deal, refuse and step over, and how far their reading is.
QString folderStatusText(const PictureFolder &pictures);
