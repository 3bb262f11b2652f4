// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QSize>
#include <QtGlobal>

// What the boxes of a HEIF file declare about its primary image (or another of its items: a thumbnail), read
// without decoding anything: the decoder allocates the whole output of a grid or an overlay from these
// figures alone.
struct HeifLayout
{
    QSize declared; // the primary image's size property; invalid where none was found
    bool derived = false; // a grid of tiles or an overlay of images
    QSize output; // the size that grid or overlay declares it makes; invalid where its data is unreadable
    bool grid = false;
    QSize tile; // a grid's first tile's size property; every tile has its size
    // What a grid's tiles cover (columns × the first tile's width, rows × its height); an overlay's output.
    QSize covered;
    // The size the HEVC stream of the primary image, or of a grid's first tile, codes; invalid where
    // unknown (an AV1 image, say).
    QSize coded;
};

// `item`: the item's id; 0 for the primary image.
HeifLayout readHeifLayout(QByteArrayView file, quint32 item = 0);
