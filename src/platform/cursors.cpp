// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cursors.h"

#include <QBitmap>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>

std::optional<QCursor> loadResourceCursor(const QString &name)
{
    const QString bits = QStringLiteral(":/cursors/%1.xbm").arg(name);
    const QString mask = QStringLiteral(":/cursors/%1_mask.xbm").arg(name);
    if (!QFile::exists(bits) || !QFile::exists(mask)) {
        return std::nullopt;
    }
    QImage bitmap(bits, "XBM");
    QImage maskBitmap(mask, "XBM");
    if (bitmap.isNull() || maskBitmap.isNull()) {
        return std::nullopt;
    }
    // On a dense screen, each pixel of the two-colour drawing becomes a square of whole pixels: as sharp,
    // and as large to the eye as on an ordinary screen.
    const int factor = std::max(1, qRound(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0));
    if (factor > 1) {
        bitmap = bitmap.scaled(bitmap.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        maskBitmap
            = maskBitmap.scaled(maskBitmap.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return QCursor(QBitmap::fromImage(bitmap), QBitmap::fromImage(maskBitmap), 0, 0);
}

QCursor DragCursors::forAnswer(bool accepts) const
{
    const std::optional<QCursor> &cursor = accepts ? accepted : refused;
    return cursor ? *cursor : QCursor(Qt::ArrowCursor);
}
