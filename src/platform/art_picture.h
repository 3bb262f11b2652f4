// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// A picture of the program's art (":/art/<name>.png", rendered at build time also at two and three times its
// size as "<name>@2x.png" and "<name>@3x.png") for a screen of the given device pixel ratio: made from the
// nearest rendering at least that large, with as many pixels as the screen shows over its logical size, and
// that ratio set, so that it paints at its logical size. A missing rendering falls back to the next smaller
// one, down to the plain one.
QImage artPicture(const QString &resource, qreal devicePixelRatio);
