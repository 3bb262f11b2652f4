// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture_memory.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {
#ifdef Q_OS_LINUX
// The C library's largest threshold for mapping an allocation of its own (on 64-bit systems).
constexpr qint64 mappedAnyway = 32 * 1024 * 1024;

// What unmap needs to give a mapping back: its start address and its length in bytes.
struct Mapping
{
    void *address;
    size_t bytes;
};

// QImage calls this cleanup with the Mapping once its pixels are no longer used; it unmaps them
// and frees the Mapping as well.
void unmap(void *info)
{
    const auto *mapping = static_cast<Mapping *>(info);
    ::munmap(mapping->address, mapping->bytes);
    delete mapping;
}
#endif
} // namespace

QImage preparedImage(QSize size, QImage::Format format)
{
#ifdef Q_OS_LINUX
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth <= 0) {
        return QImage(size, format);
    }
    // QImage's own row length: whole 32-bit words.
    const qint64 stride = (qint64(size.width()) * depth + 31) / 32 * 4;
    const qint64 bytes = stride * size.height();
    // Example: 4000×3000 at 32 bits has a stride of 16,000 and 48,000,000 bytes in all, which is
    // at least 33,554,432, so it is mapped; 2000×1500 (12,000,000 bytes) is not.
    if (bytes < mappedAnyway || stride > INT_MAX) {
        return QImage(size, format);
    }
    // Anonymous pages come filled with zeros, and MAP_POPULATE asks for all of them at once.
    void *address = ::mmap(
        nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (address == MAP_FAILED) {
        return QImage(size, format);
    }
    auto *mapping = new Mapping { address, size_t(bytes) };
    QImage image(static_cast<uchar *>(address), size.width(), size.height(), qsizetype(stride), format, unmap,
        mapping);
    // Where QImage makes nothing of the buffer, the mapping is given back here and a plain image
    // is made instead.
    if (image.isNull()) {
        unmap(mapping);
        return QImage(size, format);
    }
    return image;
#else
    return QImage(size, format);
#endif
}
