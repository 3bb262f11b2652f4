// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

// How a photo is made square: cut around its centre ("Recadrer"), or shown whole on white ("Compléter").
enum class Framing { Crop, Pad };

// The side of the square picture made from an upright photo of `photo` size: the photo's short side
// (cropping) or long side (padding), brought down to `largestSide` but never up.
int pictureSide(QSize photo, Framing framing, int largestSide);

// The square picture, opaque: the photo scaled smoothly to pictureSide, on white, so that transparent
// pixels show white as well.
QImage squarePicture(const QImage &upright, Framing framing, int largestSide);
