// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/copy_placement.h"

#include "platform/proportional.h"

#include <algorithm>

// Turns a picture's size and a deal's geometry into the rectangle each copy gets, then into one
// French line for the adult. copiesAsDealt asks placementForRank for each rank's top, width and
// height, takes the left from slotLefts, sizes the drawn picture with proportionalSize and counts
// the rows that fall past the box's bottom. cutHint reads those copies, keeps the largest share
// hidden, and picks one of four messages from that share and the picture's shape.
std::vector<PreviewCopy> copiesAsDealt(
    QSize picture, int objectCount, const DealGeometry &geometry, const std::vector<int> &slotLefts)
{
    std::vector<PreviewCopy> copies;
    for (int rank = 1; rank <= objectCount; ++rank) {
        const RankPlacement placement = placementForRank(rank, objectCount, geometry);
        PreviewCopy copy;
        copy.rank = rank;
        // A rank with no entry in slotLefts, when it holds fewer lefts than objects, is placed at
        // 0.
        const int left = rank - 1 < int(slotLefts.size()) ? slotLefts.at(rank - 1) : 0;
        copy.slot = QRect(left, placement.top, placement.width, placement.height);
        copy.drawn = proportionalSize(picture, copy.slot.size());
        // Example: slot top 40, drawn height 120 and box height 140 give 20 hidden rows; a copy
        // that fits gives 0, never a negative count.
        copy.hiddenBelow = std::max(0, copy.slot.top() + copy.drawn.height() - geometry.box.height());
        copies.push_back(copy);
    }
    return copies;
}

QString cutHint(QSize picture, const std::vector<PreviewCopy> &copies)
{
    if (picture.isEmpty() || copies.empty()) {
        return {};
    }
    // The copy that loses the largest share of its height.
    int hidden = 0;
    double share = 0;
    for (const PreviewCopy &copy : copies) {
        // Compared as a share, not in pixels: 15 of 100 rows (15 %) beats 30 of 300 (10 %), so
        // `hidden` holds that copy's 15. Copies drawn with no height are skipped, which keeps the
        // division defined.
        if (copy.drawn.height() > 0 && copy.hiddenBelow * 1.0 / copy.drawn.height() > share) {
            hidden = copy.hiddenBelow;
            share = hidden * 1.0 / copy.drawn.height();
        }
    }
    // A few rows off the bottom go unseen by a child; the adult hears of a cut once it shows.
    constexpr double noticeableShare = 0.05;
    // Rounded to a whole percent with a no-break space before the sign: a share of 0.123 reads "12
    // %".
    const QString percent = QStringLiteral("%1\u00a0%").arg(qRound(share * 100));
    if (share >= noticeableShare && picture.height() > picture.width()) {
        return QStringLiteral(
            "L'image est plus haute que large : le bas des copies sera coupé, jusqu'à %1 de "
            "leur hauteur. Une image carrée s'affichera mieux.")
            .arg(percent);
    }
    if (share >= noticeableShare) {
        return QStringLiteral("Le bas des copies sera coupé de %1 au plus (%2 de leur hauteur). "
                              "Une image un peu plus large que haute s'affichera en entier.")
            .arg(hidden == 1 ? QStringLiteral("1 pixel") : QStringLiteral("%1 pixels").arg(hidden), percent);
    }
    // Under 5 % the cut is not mentioned; a wider-than-high picture then gets a note about the gap
    // under each copy.
    if (picture.width() > picture.height()) {
        return QStringLiteral("L'image est plus large que haute : elle s'affichera en entier, avec un espace "
                              "sous chaque copie.");
    }
    return QStringLiteral("Les copies s'afficheront en entier.");
}
