// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

// An image whose memory is mapped and filled with zeros in one request, for a decoder to write into. A
// large picture otherwise takes one page fault per page as the decoder first touches it, which on a
// virtual machine costs more than decoding it. Falls back to a plain QImage where that is not possible.
QImage preparedImage(QSize size, QImage::Format format);
