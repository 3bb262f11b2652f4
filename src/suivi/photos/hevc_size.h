// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QSize>

// The picture size the sequence parameter set of an HEVC decoder configuration (the body of a HEIF
// file's "hvcC" property) codes, before its conformance window crops it; invalid where there is none.
// The decoder allocates this size whatever the file's image-size property says.
QSize hevcCodedSize(QByteArrayView hvcC);
