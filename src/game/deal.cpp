// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/deal.h"

#include "game/picture_supply.h"
#include "game/random_source.h"
#include "journal/journal.h"
#include "platform/exact.h"
#include "platform/proportional.h"

#include <algorithm>

QSize largestCopy(const DealGeometry &geometry)
{
    return QSize(exact::truncMul(geometry.imageBox.width(), geometry.ScaleX),
        exact::truncMul(geometry.imageBox.height(), geometry.ScaleY));
}

RankPlacement placementForRank(int rank, int objectCount, const DealGeometry &geometry)
{
    const QSize largest = largestCopy(geometry);
    const int maxW = largest.width();
    const int maxH = largest.height();
    RankPlacement placement;
    placement.height = maxH - (maxH * (objectCount - rank)) / objectCount;
    placement.width = maxW - (maxW * (objectCount - rank)) / objectCount;
    placement.top = geometry.box.height() - exact::truncDiv(placement.height + 2, geometry.ScaleY);
    return placement;
}

int Aleatoire0_3(Board &board, RandomSource &random)
{
    const int n = board.objectCount();
    if (board.edition().seedBeforeEveryDraw) {
        random.seedFromClock();
    }
    int r = random.draw(n);
    // Every deal draws N times from N ranks, so a free one always remains.
    while (board.RankTaken.at(r)) {
        r = r >= n - 1 ? 0 : r + 1;
    }
    board.RankTaken[r] = true;
    return r;
}

void dealGame(
    Board &board, Journal &journal, PictureSupply &supply, RandomSource &random, const DealGeometry &geometry)
{
    journal.AddEvent(JournalEvent::NewGame);
    board.HelpLevel = 0;
    std::ranges::fill(board.targetBoxColours, BoxColour::Grey);
    if (!board.edition().seedBeforeEveryDraw) {
        random.seedFromClock();
    }
    std::fill(board.RankTaken.begin(), board.RankTaken.end(), false);

    // The picture is decoded at the size its largest copy shows it in device pixels, and every copy is
    // made from that; where and how large a copy is drawn still follows the file's own size. The rows keep
    // only their renderings: once the next file looks sound, the previous picture goes, so that two
    // pictures are never held at once.
    const int n = board.objectCount();
    const QSize largest = largestCopy(geometry);
    const qreal pixelRatio = geometry.devicePixelRatio;
    BitmapPicture picture = supply.LoadCurrent([&](QSize fileSize) {
        board.currentPicture = QImage();
        const QSize drawn = proportionalSize(fileSize, largest);
        // A strip too thin to show still asks for a pixel a side: an empty size would decode it whole.
        return ScaledPicture::devicePixels(drawn, pixelRatio).expandedTo(QSize(1, 1));
    });
    picture.image.setDevicePixelRatio(pixelRatio); // before it is shared, so the largest copy shares it
    board.currentPicture = picture.image;
    supply.Advance();
    supply.SkipNonBitmap();

    for (int k = 0; k < n; ++k) {
        Slot &slot = board.slot({ Row::Source, k });
        const int rank = Aleatoire0_3(board, random) + 1;
        const RankPlacement placement = placementForRank(rank, n, geometry);
        slot.height = placement.height;
        slot.width = placement.width;
        slot.SlotRank = rank;
        slot.top = placement.top;
        slot.picture = ScaledPicture::forBox(
            picture.image, picture.fileSize, QSize(slot.width, slot.height), pixelRatio);
    }
    for (int k = 0; k < n; ++k) {
        Slot &slot = board.slot({ Row::Target, k });
        slot.picture = {};
        slot.height = geometry.box.height();
        slot.width = geometry.box.width();
        slot.top = 1;
        slot.SlotRank = 0;
    }
}
