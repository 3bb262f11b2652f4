// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Why a bitmap cannot be shown, with the figures its message gives. loadBitmap throws it; bitmapMessage
// words it as the game's error box does.
struct BitmapRefusal
{
    enum class Reason {
        Missing, // gone, or a broken or looping link
        Folder,
        NotRegularFile, // a named pipe, a device, a socket
        ReadingDenied,
        CannotOpen, // systemError: the system's words, if it gave any
        Empty,
        NotBitmap, // no "BM" at its start
        HeaderCut, // the file ends inside its header
        HeaderSize, // bytes: the header's, a size no version has
        Dimensions, // width and height, the height as the header gives it
        BitsPerPixel, // number: the bits
        Compression, // number: its type
        PixelsInHeader,
        Truncated, // width and height: the pixels announced; bytes: the file's
        TooLarge, // width and height; number: the megabytes permitted
        Unreadable, // tables that do not go with the depth, or a picture that cannot be made
        CannotReread,
        ColourPastPalette, // number: the colour's, from 1; colours: the palette's
    };

    Reason reason = Reason::Unreadable;
    qint64 width = 0;
    qint64 height = 0;
    qint64 bytes = 0;
    qint64 number = 0;
    qint64 colours = 0;
    QString systemError {};

    bool operator==(const BitmapRefusal &) const = default;
};

// The reason alone, in French, as the error box gives it after the file's name: "le fichier est vide".
QString bitmapRefusalReason(const BitmapRefusal &refusal);

// The game's message for the bitmap at `path`: "Impossible d'afficher l'image « path » : <reason>.", the
// path with the system's separators.
QString bitmapMessage(const QString &path, const BitmapRefusal &refusal);
