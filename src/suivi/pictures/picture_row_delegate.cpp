// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/picture_row_delegate.h"

#include "suivi/pictures/picture_folder.h"
#include "suivi/pictures/picture_folder_model.h"

#include <QPainter>

namespace {

// The light frame of a thumbnail not read yet, or the red cross of a picture the game refuses.
QImage placeholder(QSize box, qreal ratio, bool refused)
{
    // The image is made in device pixels and tagged with the ratio, so it paints at the box's size
    // in view pixels. For example, a 64×48 box at ratio 2 gives 128×96 pixels.
    QImage image(box * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by a margin that ends on a half pixel, so the one-pixel dashed frame falls on whole
    // device pixels at ratio 1.
    const QRectF frame = QRectF(QPointF(0, 0), QSizeF(box)).adjusted(4.5, 4.5, -4.5, -4.5);
    if (refused) {
        painter.setPen(QPen(QColor(0xB0, 0x00, 0x00), 3));
        // The cross is a square 60% of the frame's shorter side, centred in the frame.
        const qreal side = qMin(frame.width(), frame.height()) * 0.6;
        const QRectF cross(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    } else {
        painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1, Qt::DashLine));
        painter.drawRect(frame);
    }
    return image;
}

} // namespace

PictureRowDelegate::PictureRowDelegate(QSize thumbnail, qreal devicePixelRatio, QObject *parent)
    : QStyledItemDelegate(parent)
{
    // The waiting image is kept for a moment so its size in view pixels can be read below.
    const QImage waiting = placeholder(thumbnail, devicePixelRatio, false);
    m_waitingMark = QIcon(QPixmap::fromImage(waiting));
    m_refusedMark = QIcon(QPixmap::fromImage(placeholder(thumbnail, devicePixelRatio, true)));
    // Taking the size in view pixels makes the mark take the same room as a thumbnail, so a row's
    // text does not shift when its reading comes in.
    m_markSize = waiting.deviceIndependentSize().toSize();
}

void PictureRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the name column gets a mark, and only when the model gave no thumbnail for it.
    if (index.column() != PictureFolderModel::Name
        || (option->features & QStyleOptionViewItem::HasDecoration)) {
        return;
    }
    const auto state = PictureFolder::State(index.data(PictureFolderModel::StateRole).toInt());
    // Stepped-over entries get no mark at all, which sets them apart from the dealt pictures.
    if (state == PictureFolder::State::SteppedOver) {
        return;
    }
    // Laid out as a thumbnail is: an image of the same box in the decoration's place.
    option->features |= QStyleOptionViewItem::HasDecoration;
    // Any dealt row without a thumbnail that is not refused gets the light frame. That covers
    // waiting rows and also a shown picture whose thumbnail is null.
    option->icon = state == PictureFolder::State::Refused ? m_refusedMark : m_waitingMark;
    option->decorationSize = m_markSize;
}
