// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/pictograms.h"

#include <QPainter>
#include <QSvgRenderer>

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
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/pictograms/%1.svg").arg(name));
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace Pictograms
