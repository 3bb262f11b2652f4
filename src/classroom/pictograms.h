// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringList>

// The pictograms a learner is found by, drawn by this project as SVG (resources/pictograms), each a simple
// animal or object of its own shape and colour.
namespace Pictograms {

// Their names, in the order they are offered ("chat", "poisson", ...).
const QStringList &names();
// The word shown beside a pictogram for the adult ("chat", "étoile").
QString label(const QString &name);
// The pictogram in a square of side pixels (times the device pixel ratio given), transparent around: the
// rendering made at build time for that many device pixels, or the nearest larger one scaled down.
QPixmap render(const QString &name, int side, qreal devicePixelRatio = 1.0);
// The pictogram as an icon of side pixels, with its renderings for screens of one, two and three device
// pixels a pixel, so that a dense screen gets its own pixels rather than the plain one enlarged.
QIcon icon(const QString &name, int side);

} // namespace Pictograms
