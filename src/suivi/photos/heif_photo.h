// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/photos/photo_reading.h"

#include <QByteArrayView>

// True for the start of a HEIF file (HEIC from a phone, AVIF), by its file-type box.
bool looksLikeHeif(QByteArrayView head);

// Decodes the primary image of a HEIF file, with its rotation and mirroring applied; or, where it is
// large enough for the square picture made in `framing` (see pictureSide), the file's thumbnail of it.
PhotoRead readHeifPhoto(QByteArrayView bytes, Framing framing, int largestSide);
