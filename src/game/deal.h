// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/board.h"

#include <QSize>

class Journal;
class PictureSupply;
class RandomSource;

// The sizes a deal needs from the window as screen fitting left it.
struct DealGeometry
{
    QSize imageBox; // the hidden Image box: the largest copy's size before scaling again
    QSize box; // Panel1: every box of both rows has its size
    double ScaleX = 1;
    double ScaleY = 1;
    double devicePixelRatio = 1; // of the window: the copies are rendered at as many pixels as it shows
};

// Size and top offset of the slot holding a rank.
struct RankPlacement
{
    int width = 0;
    int height = 0;
    int top = 0;
};
RankPlacement placementForRank(int rank, int objectCount, const DealGeometry &geometry);
// The largest copy's size, that of rank N: the hidden Image box scaled once more, in either edition.
QSize largestCopy(const DealGeometry &geometry);

// Draws a free rank 0 … N-1: uniform, then rightwards with wrap-around to the first free one,
// so the orders are not all equally likely. The three-object edition seeds before every draw.
int Aleatoire0_3(Board &board, RandomSource &random);

// A new game: journal, help off, boxes grey, ranks redrawn, the next picture at N sizes in the
// source row in random order, the target row emptied. The picture is decoded at the size of its largest
// copy in device pixels (the board's current picture), the copies laid out by the file's own size. When the
// picture cannot be loaded the failure escapes after the journal, help and colour steps, with both rows as
// they were. The previous picture is let go once the next file has passed its checks: should its pixels then
// fail to decode, the rows still show it, but the board holds no current picture.
void dealGame(Board &board, Journal &journal, PictureSupply &supply, RandomSource &random,
    const DealGeometry &geometry);
