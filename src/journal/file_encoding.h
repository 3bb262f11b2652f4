// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringView>

// How a journal line is written in a profile file: in Windows-1252, followed by CR LF, with no byte-order
// mark. A character Windows-1252 cannot write becomes '?'.
namespace ProfileFileEncoding {

void appendLine(QByteArray &bytes, QStringView line);

} // namespace ProfileFileEncoding
