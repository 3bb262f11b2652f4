// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_refusal.h"

#include <QDir>
#include <QLocale>

namespace {
// Figures as French writes them: "104 999 999 octets".
QString figure(qint64 value)
{
    // The French locale is fixed rather than taken from the system, so figures are grouped the
    // same way on every machine.
    return QLocale(QLocale::French).toString(value);
}
} // namespace

QString bitmapRefusalReason(const BitmapRefusal &refusal)
{
    using Reason = BitmapRefusal::Reason;
    // Every Reason has a case. Unreadable breaks out to the closing sentence at the end, which
    // also serves any value outside the enum.
    switch (refusal.reason) {
    case Reason::Missing:
        return QStringLiteral("le fichier est introuvable");
    case Reason::Folder:
        return QStringLiteral("c'est un dossier, pas un fichier");
    case Reason::NotRegularFile:
        return QStringLiteral("ce n'est pas un fichier ordinaire");
    case Reason::ReadingDenied:
        return QStringLiteral("la lecture du fichier n'est pas permise");
    case Reason::CannotOpen:
        // Some CannotOpen refusals carry no system words. They get the sentence alone, without
        // empty brackets.
        if (refusal.systemError.isEmpty()) {
            return QStringLiteral("le fichier ne peut pas être ouvert");
        }
        return QStringLiteral("le fichier ne peut pas être ouvert (%1)").arg(refusal.systemError);
    case Reason::Empty:
        return QStringLiteral("le fichier est vide");
    case Reason::NotBitmap:
        return QStringLiteral("ce n'est pas un fichier BMP");
    case Reason::HeaderCut:
        return QStringLiteral("le fichier est tronqué : son en-tête est incomplet");
    case Reason::HeaderSize:
        return QStringLiteral("son en-tête BMP est invalide (en-tête de %1 octets)")
            .arg(figure(refusal.bytes));
    case Reason::Dimensions:
        // The height keeps the sign the header gave it, so a top-down picture's height shows as
        // negative.
        return QStringLiteral("son en-tête BMP est invalide (dimensions %1 × %2)")
            .arg(figure(refusal.width))
            .arg(figure(refusal.height));
    case Reason::BitsPerPixel:
        return QStringLiteral("son en-tête BMP est invalide (%1 bits par pixel)").arg(figure(refusal.number));
    case Reason::Compression:
        return QStringLiteral("sa compression (type %1) n'est pas prise en charge")
            .arg(figure(refusal.number));
    case Reason::PixelsInHeader:
        return QStringLiteral("son en-tête BMP est invalide (les pixels commenceraient dans l'en-tête)");
    case Reason::Truncated:
        // The first two figures are the pixels announced, and the third is the whole file's length
        // in bytes.
        return QStringLiteral("le fichier est tronqué ou son en-tête est faux "
                              "(%1 × %2 pixels annoncés, %3 octets en tout)")
            .arg(figure(refusal.width))
            .arg(figure(refusal.height))
            .arg(figure(refusal.bytes));
    case Reason::TooLarge:
        // Here number holds the megabytes of QImageReader's allocation limit, as checkBitmapHeader
        // passed them.
        return QStringLiteral("l'image est trop grande (%1 × %2 pixels, plus que les %3 Mo permis)")
            .arg(figure(refusal.width))
            .arg(figure(refusal.height))
            .arg(figure(refusal.number));
    case Reason::Unreadable:
        break;
    case Reason::CannotReread:
        return QStringLiteral("le fichier ne peut pas être relu");
    case Reason::ColourPastPalette:
        // The number arrives counted from 1. Raw colour 2 in a two-colour palette reads "n° 3 …
        // que 2".
        return QStringLiteral("le fichier est abîmé : un pixel a la couleur n° %1, sa palette n'en a que %2")
            .arg(figure(refusal.number))
            .arg(figure(refusal.colours));
    }
    return QStringLiteral("son contenu ne se lit pas comme une image BMP");
}

// The path is shown with the system's separators: C:/Images/a.bmp appears as C:\Images\a.bmp on
// Windows.
QString bitmapMessage(const QString &path, const BitmapRefusal &refusal)
{
    // Both at once: a path holding "%2" stays as it is.
    return QStringLiteral("Impossible d'afficher l'image « %1 » : %2.")
        .arg(QDir::toNativeSeparators(path), bitmapRefusalReason(refusal));
}
