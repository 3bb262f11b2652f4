// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

// The size at which a picture box shows its picture: scaled up or down to fit the box while keeping
// its proportions, drawn from the box's top-left corner (the caller draws at 0,0). A wide picture is
// fitted to the box's width first, any other to its height first; the other side is Trunc of the
// exact quotient or product with the stored ratio. An empty picture or box gives QSize(0, 0).
QSize proportionalSize(QSize picture, QSize slot);
