// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QSize>

// True when a JPEG file's segments and scans lead to its end-of-image marker. A file cut short fails:
// Qt's reader would show it whole, its missing part grey.
bool jpegReachesEnd(QByteArrayView bytes);

// The size its first frame header declares, before any decoding; invalid when there is none before the
// first scan (or it says zero).
QSize jpegFrameSize(QByteArrayView bytes);
