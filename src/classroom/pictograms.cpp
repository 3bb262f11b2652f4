// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/pictograms.h"

#include <QImage>

#include <algorithm>
#include <iterator>

namespace Pictograms {

namespace {
struct Entry
{
    const char *name;
    const char *label;
};
constexpr Entry entries[]
    = { { "chat", "chat" }, { "poisson", "poisson" }, { "oiseau", "oiseau" }, { "escargot", "escargot" },
          { "papillon", "papillon" }, { "tortue", "tortue" }, { "soleil", "soleil" }, { "lune", "lune" },
          { "etoile", "étoile" }, { "coeur", "cœur" }, { "arbre", "arbre" }, { "maison", "maison" },
          { "voiture", "voiture" }, { "bateau", "bateau" }, { "ballon", "ballon" }, { "fleur", "fleur" } };

// The sides, in pixels, each pictogram was rendered at when the program was built (src/classroom), ascending.
constexpr int renderedSides[] = { CLASSER_PICTOGRAM_SIDES };
static_assert(std::is_sorted(std::begin(renderedSides), std::end(renderedSides)));

// The rendering made for `pixels`, or else the smallest larger one (the largest there is beyond them all).
QImage rendering(const QString &name, int pixels)
{
    const int *side = std::lower_bound(std::begin(renderedSides), std::end(renderedSides), pixels);
    if (side == std::end(renderedSides)) {
        --side;
    }
    return QImage(QStringLiteral(":/pictograms/%1/%2.png").arg(*side).arg(name));
}
} // namespace

const QStringList &names()
{
    static const QStringList list = [] {
        QStringList names;
        for (const Entry &entry : entries) {
            names << QLatin1String(entry.name);
        }
        return names;
    }();
    return list;
}

QString label(const QString &name)
{
    for (const Entry &entry : entries) {
        if (name == QLatin1String(entry.name)) {
            return QString::fromUtf8(entry.label);
        }
    }
    return name;
}

QPixmap render(const QString &name, int side, qreal devicePixelRatio)
{
    const int pixels = qMax(1, qRound(side * devicePixelRatio));
    QImage image = rendering(name, pixels);
    if (image.isNull()) {
        image = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    } else if (image.width() != pixels) {
        // Scaled once; Qt averages areas only when it scales 32-bit pixels.
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                    .scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace Pictograms
