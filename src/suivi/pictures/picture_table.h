// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFontMetrics>
#include <QSize>

class PictureFolderModel;
class QTableView;

// The list of the folder's entries: one row each, a thumbnail's height, chosen whole; the pictures dragged
// within it to change the game's order. Sized by the page's font and the thumbnails' box in view pixels.
void setUpPictureTable(QTableView *table, PictureFolderModel *model, QSize thumbnail, qreal devicePixelRatio,
    const QFontMetrics &metrics);
