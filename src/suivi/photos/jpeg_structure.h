// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

// True when a JPEG file's segments and scans lead to its end-of-image marker. A file cut short fails:
// Qt's reader would show it whole, its missing part grey.
bool jpegReachesEnd(QByteArrayView bytes);
