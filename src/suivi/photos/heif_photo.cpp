// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/heif_photo.h"

#include "suivi/photos/heif_layout.h"

#include <QList>

#ifdef CLASSER_HAVE_LIBHEIF
#include <cstdlib>
#include <libheif/heif.h>
#include <limits>
#include <memory>
#include <vector>
#endif

bool looksLikeHeif(QByteArrayView head)
{
    static const QList<QByteArrayView> brands { "heic", "heix", "hevc", "hevx", "heim", "heis", "mif1",
        "msf1", "avif" };
    return head.size() >= 12 && head.sliced(4, 4) == "ftyp" && brands.contains(head.sliced(8, 4));
}

#ifdef CLASSER_HAVE_LIBHEIF

namespace {
template <class T, void (*release)(T *)> struct Releaser
{
    void operator()(T *object) const { release(object); }
};
using Context = std::unique_ptr<heif_context, Releaser<heif_context, heif_context_free>>;
using Handle
    = std::unique_ptr<heif_image_handle, Releaser<const heif_image_handle, heif_image_handle_release>>;

bool overBudget(QSize size)
{
    return size.isValid() && !withinPhotoBudget(size.width(), size.height());
}

bool layoutWithinBudget(const HeifLayout &layout)
{
    return !overBudget(layout.declared) && !overBudget(layout.output) && !overBudget(layout.tile)
        && !overBudget(layout.coded);
}

// A grid's tiles cover its output, with less than a tile to spare; a stream codes at most its image's
// size rounded up to whole coding blocks of 64 (else a grid of a thousand references to one small tile
// would decode a large picture a thousand times).
bool layoutSound(const HeifLayout &layout)
{
    if (layout.derived && !layout.output.isValid()) {
        return false;
    }
    const QSize output = layout.output, covered = layout.covered, tile = layout.tile;
    if (layout.grid
        && (!tile.isValid() || covered.width() < output.width() || covered.height() < output.height()
            || covered.width() - output.width() >= tile.width()
            || covered.height() - output.height() >= tile.height())) {
        return false;
    }
    const QSize image = layout.grid ? tile : layout.declared;
    constexpr int block = 64;
    return !layout.coded.isValid() || !image.isValid()
        || (layout.coded.width() <= image.width() + block && layout.coded.height() <= image.height() + block);
}

// The file's smallest thumbnail that still gives the square its side, of the image's own shape (and so
// turned as it is) and judged as the image is; none where there is no such thumbnail. libheif decodes an
// HEVC image whole, at its coded size: a smaller picture in the file is the one way to decode less.
Handle thumbnailFor(
    QByteArrayView bytes, const heif_image_handle *image, QSize size, Framing framing, int largestSide)
{
    const int count = heif_image_handle_get_number_of_thumbnails(image);
    if (count <= 0 || count > 64) {
        return {};
    }
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(image, ids.data(), count);
    const int needed = pictureSide(size, framing, largestSide);
    Handle best;
    int bestSide = 0;
    for (const heif_item_id id : ids) {
        heif_image_handle *raw = nullptr;
        if (heif_image_handle_get_thumbnail(image, id, &raw).code != heif_error_Ok) {
            continue;
        }
        Handle thumbnail(raw);
        const QSize small(heif_image_handle_get_width(raw), heif_image_handle_get_height(raw));
        const int side = pictureSide(small, framing, std::numeric_limits<int>::max());
        const bool sameShape = !small.isEmpty()
            && std::abs(qint64(small.width()) * size.height() - qint64(small.height()) * size.width())
                <= qint64(size.width()) + size.height();
        if (!sameShape || side < needed || small.width() >= size.width() || (best && side >= bestSide)) {
            continue;
        }
        const HeifLayout layout = readHeifLayout(bytes, id);
        if (layout.coded.isValid() && layoutWithinBudget(layout) && layoutSound(layout)) {
            best = std::move(thumbnail);
            bestSide = side;
        }
    }
    return best;
}

} // namespace

PhotoRead readHeifPhoto(QByteArrayView bytes, Framing framing, int largestSide)
{
    static const bool initialised = heif_init(nullptr).code == heif_error_Ok;
    if (!initialised) {
        return { {}, photo_reasons::noHeifDecoder };
    }
    const auto failure = [](const heif_error &error) {
        const bool noDecoder
            = error.code == heif_error_Unsupported_feature || error.code == heif_error_Plugin_loading_error;
        return PhotoRead { {}, noDecoder ? photo_reasons::noHeifDecoder : photo_reasons::damaged };
    };
    // Judged from the boxes before libheif reads them: it allocates a grid's whole output at once, fills
    // what its tiles do not cover with black, and decodes every tile at the size its stream codes.
    const HeifLayout layout = readHeifLayout(bytes);
    if (!layoutWithinBudget(layout)) {
        return { {}, photo_reasons::tooLarge };
    }
    if (!layoutSound(layout)) {
        return { {}, photo_reasons::damaged };
    }
    Context context(heif_context_alloc());
    heif_error error
        = heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr);
    if (error.code != heif_error_Ok) {
        return failure(error);
    }
    heif_image_handle *rawHandle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &rawHandle);
    if (error.code != heif_error_Ok) {
        return failure(error);
    }
    const Handle handle(rawHandle);
    const QSize size(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
    if (size.isEmpty() || !withinPhotoBudget(size.width(), size.height())) {
        return { {}, size.isEmpty() ? photo_reasons::damaged : photo_reasons::tooLarge };
    }
    const Handle thumbnail = thumbnailFor(bytes, handle.get(), size, framing, largestSide);
    heif_image_handle *const decoded = thumbnail ? thumbnail.get() : handle.get();
    const bool alpha = heif_image_handle_has_alpha_channel(decoded);
    heif_image *image = nullptr;
    // Default options apply the file's rotation and mirroring, which take precedence over its EXIF tag.
    error = heif_decode_image(decoded, &image, heif_colorspace_RGB,
        alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
    if (error.code != heif_error_Ok) {
        return failure(error);
    }
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    PhotoRead read;
    if (pixels && width > 0 && height > 0) {
        read.upright
            = QImage(pixels, width, height, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
                  .copy();
    }
    heif_image_release(image);
    if (read.upright.isNull()) {
        read.reason = photo_reasons::damaged;
    }
    return read;
}

#else

PhotoRead readHeifPhoto(QByteArrayView, Framing, int)
{
    return { {}, photo_reasons::noHeifDecoder };
}

#endif
