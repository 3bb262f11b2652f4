// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

// Draws the list of pictures, with a mark in place of a thumbnail not read yet (a light frame) or of a
// picture the game refuses (a red cross).
class PictureRowDelegate : public QStyledItemDelegate
{
public:
    // The thumbnails' box in the view's pixels, and the screen's pixel ratio.
    PictureRowDelegate(QSize thumbnail, qreal devicePixelRatio, QObject *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QIcon m_waitingMark, m_refusedMark; // made once, not at every paint
    QSize m_markSize;
};
