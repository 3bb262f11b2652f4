// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/pictograms.h"

#include <QDir>
#include <QImage>

#include <algorithm>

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

// The sides, in pixels, each pictogram was rendered at when the program was built, ascending: those of the
// libraries the program links.
const QList<int> &renderedSides()
{
    static const QList<int> sides = [] {
        QList<int> found;
        for (const QString &side : QDir(QStringLiteral(":/pictograms")).entryList(QDir::Dirs)) {
            found << side.toInt();
        }
        std::sort(found.begin(), found.end());
        return found;
    }();
    return sides;
}

// The rendering made for `pixels`, or else the smallest larger one (the largest there is beyond them all).
QImage rendering(const QString &name, int pixels)
{
    const QList<int> &sides = renderedSides();
    if (sides.isEmpty()) {
        return {};
    }
    const auto side = std::lower_bound(sides.begin(), sides.end(), pixels);
    return QImage(
        QStringLiteral(":/pictograms/%1/%2.png").arg(side == sides.end() ? sides.last() : *side).arg(name));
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

QIcon icon(const QString &name, int side)
{
    QIcon icon;
    for (const qreal ratio : { 1.0, 2.0, 3.0 }) {
        icon.addPixmap(render(name, side, ratio));
    }
    return icon;
}

} // namespace Pictograms
