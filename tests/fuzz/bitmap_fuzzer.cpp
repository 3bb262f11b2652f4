// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the picture-loading path: each input is written to a file and read through
// loadBitmap (our header checks, then our row reader, fed from the rows or from the run-length codes) twice:
// at the file's own size, and reduced to a size taken from the input, as a deal reads a picture. For the
// reduced reading, an input whose header claims a huge picture is first lengthened by a hole to the size
// its file header gives (see sparseLength): a few bytes stand for a sparse file of gigabytes.
// A refusal is a fine answer; a crash, a sanitizer report, a hang or a runaway allocation is not.

#include "bitmap/bitmap_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
QString inputPath;
int inputFd = -1;

// Qt's warnings about odd files (a pixel index beyond the palette, say) would flood the run's output.
void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

// Width and height as the header gives them (rows stored top-down have a negative height).
QSize announcedSize(const uint8_t *data, size_t size)
{
    if (size < 26) {
        return QSize();
    }
    const auto *bytes = reinterpret_cast<const char *>(data);
    if (qFromLittleEndian<quint32>(bytes + 14) == 12) {
        return QSize(qFromLittleEndian<quint16>(bytes + 18), qFromLittleEndian<quint16>(bytes + 20));
    }
    return QSize(
        qFromLittleEndian<qint32>(bytes + 18), int(qAbs(qint64(qFromLittleEndian<qint32>(bytes + 22)))));
}

// The length an input is lengthened to for the reduced reading: the file size its file header gives
// (bytes 2 to 5), where that is beyond the input and the header claims more than 100 million pixels, the
// pictures that are read by a sample; else the input's own. Smaller claims stay as they are: read whole,
// they would only take long under the sanitizers. The bitmap tests replay the corpus the same way.
qint64 sparseLength(const uint8_t *data, size_t size)
{
    const QSize announced = announcedSize(data, size);
    if (size < 6 || qint64(announced.width()) * announced.height() <= 100'000'000) {
        return qint64(size);
    }
    return qMax(qint64(size), qint64(qFromLittleEndian<quint32>(data + 2)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qInstallMessageHandler(quiet);
    // The programs read pictures with an application object in place; so does the fuzzer.
    static QCoreApplication application(*argc, *argv);
    // The game bounds run-length coded pictures by Qt's allocation limit; a smaller one keeps the run fast
    // (each input claiming a huge picture would otherwise have 32 million pixels decoded) and reaches the
    // same checks.
    QImageReader::setAllocationLimit(16);
    static QTemporaryDir folder;
    if (!folder.isValid()) {
        std::abort();
    }
    inputPath = folder.filePath(QStringLiteral("input.bmp"));
    inputFd = ::open(QFile::encodeName(inputPath).constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (inputFd < 0) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (::ftruncate(inputFd, 0) != 0 || ::pwrite(inputFd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    const auto read = [&](QSize asked) {
        try {
            const BitmapPicture picture = loadBitmap(inputPath, [asked](QSize) { return asked; });
            // loadBitmap promises a refusal or the picture its header announces (a deal lays the copies out
            // by it), decoded at the size asked for where that is smaller.
            const QSize announced = announcedSize(data, size);
            const QSize expected = asked.isEmpty() ? announced : announced.boundedTo(asked);
            if (picture.image.isNull() || picture.fileSize != announced || picture.image.size() != expected) {
                std::abort();
            }
            // What the game does with a picture: smooth scaling for a box, then painting, which converts it.
            const QImage scaled
                = picture.image.scaled(QSize(17, 11), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied).isNull()) {
                std::abort();
            }
        } catch (const BitmapRefusal &) {
            // Refused with a message for the error box: what a bad file should get.
        }
    };
    read(QSize());
    // A reduction the input chooses from its last bytes, so the fuzzer reaches every split of the sums.
    const int across = size > 0 ? 1 + data[size - 1] % 61 : 1;
    const int down = size > 1 ? 1 + data[size - 2] % 61 : 1;
    if (::ftruncate(inputFd, sparseLength(data, size)) != 0) {
        std::abort();
    }
    read(QSize(across, down));
    return 0;
}
