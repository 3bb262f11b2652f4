// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/proportional.h"

#include "platform/exact.h"

QSize proportionalSize(QSize picture, QSize slot)
{
    if (picture.isEmpty() || slot.isEmpty())
        return QSize(0, 0);
    // The ratio is a stored double, as the sizes derived from it are Trunc of exact products with it.
    const double aspect = double(picture.width()) / double(picture.height());
    if (picture.width() > picture.height()) {
        const int height = exact::truncDiv(slot.width(), aspect);
        if (height <= slot.height())
            return QSize(slot.width(), height);
        return QSize(exact::truncMul(slot.height(), aspect), slot.height());
    }
    const int width = exact::truncMul(slot.height(), aspect);
    if (width <= slot.width())
        return QSize(width, slot.height());
    return QSize(slot.width(), exact::truncDiv(slot.width(), aspect));
}
