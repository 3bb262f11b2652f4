// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

// An image for a decoder to write into. A large one (32 MB and more, which the C library would map afresh
// anyway) has its memory mapped and filled with zeros in one request: otherwise it takes one page fault per
// page as the decoder first touches it, which on a virtual machine costs more than decoding it. A smaller
// one is a plain QImage, whose memory the allocator may take back from an earlier picture, pages already
// touched. Falls back to a plain QImage where mapping is not possible.
QImage preparedImage(QSize size, QImage::Format format);
