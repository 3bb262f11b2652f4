// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cursors.h"

#include <QBitmap>
#include <QFile>

std::optional<QCursor> loadResourceCursor(const QString &name)
{
    const QString bits = QStringLiteral(":/cursors/%1.xbm").arg(name);
    const QString mask = QStringLiteral(":/cursors/%1_mask.xbm").arg(name);
    if (!QFile::exists(bits) || !QFile::exists(mask)) {
        return std::nullopt;
    }
    const QBitmap bitmap(bits, "XBM");
    const QBitmap maskBitmap(mask, "XBM");
    if (bitmap.isNull() || maskBitmap.isNull()) {
        return std::nullopt;
    }
    return QCursor(bitmap, maskBitmap, 0, 0);
}

QCursor DragCursors::forAnswer(bool accepts) const
{
    const std::optional<QCursor> &cursor = accepts ? accepted : refused;
    return cursor ? *cursor : QCursor(Qt::ArrowCursor);
}
