// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/control.h"

#include "platform/exact.h"

#include <QWidget>

Control *controlOf(QWidget *widget)
{
    return dynamic_cast<Control *>(widget);
}

QColor colourFromNumber(quint32 number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

QString installedFamily(const QString &designFamily)
{
    // The design's Windows fonts are not on Linux: their closest free look-alikes.
    if (designFamily == QLatin1String("Century Gothic")) {
        return QStringLiteral("URW Gothic");
    }
    if (designFamily == QLatin1String("Arial")) {
        return QStringLiteral("Liberation Sans");
    }
    return QStringLiteral("Liberation Sans");
}

QFont designFont(const QString &family, int pixelHeight, bool bold)
{
    QFont font(installedFamily(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void setFontPoints(QWidget *widget, int points)
{
    QFont font = widget->font();
    font.setPixelSize(exact::pointsToPixels(points));
    widget->setFont(font);
}
