// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/photos/square_picture.h"

#include <QString>
#include <functional>

// Where and how photos become pictures.
struct ImportSettings
{
    QString folder; // the picture folder
    Framing framing = Framing::Crop;
    int largestSide = 0; // see largestCopyWidth
};

// What became of one photo.
struct PhotoOutcome
{
    QString photo; // the path given
    QString picture; // the name written in the folder; empty if none
    QString reason; // why none, in French; empty when written or cancelled
    bool cancelled = false;
};

inline const QString cannotWriteReason = QStringLiteral("impossible d'écrire dans le dossier des images");

struct PhotoBuffers;

// Makes the photo a square 24-bit BMP in the folder, named after it and never over another entry, written
// whole or not at all. `cancelled` is asked between the steps; once it says so, nothing is written.
// `buffers`, when given, is memory kept from one photo to the next.
PhotoOutcome importPhoto(const QString &photoPath, const ImportSettings &settings,
    const std::function<bool()> &cancelled = {}, PhotoBuffers *buffers = nullptr);
