// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/control.h"

#include "platform/exact.h"

#include <QApplication>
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
#if defined(Q_OS_WIN)
    // Windows has the design's own fonts, but for Century Gothic, which comes with Office only; Wine has
    // none of them and finds the Linux look-alikes. Named, else Qt falls back to the dialog font.
    const QString arial = QStringLiteral("Arial");
    font.setFamilies(family == QLatin1String("Century Gothic")
            ? QStringList { family, installedFamily(family), arial, installedFamily(arial) }
            : QStringList { arial, installedFamily(arial) });
#endif
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

void useDialogFont()
{
#if defined(Q_OS_WIN)
    // Qt takes the system's message font, which Wine maps to a serif face where Windows has Segoe UI:
    // Tahoma, which both have, in the size the system asks.
    QFont font = QApplication::font();
    font.setFamilies({ QStringLiteral("Tahoma"), QStringLiteral("Segoe UI") });
    QApplication::setFont(font);
#endif
}

void setFontPoints(QWidget *widget, int points)
{
    QFont font = widget->font();
    font.setPixelSize(exact::pointsToPixels(points));
    widget->setFont(font);
}
