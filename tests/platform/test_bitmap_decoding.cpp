// SPDX-License-Identifier: GPL-3.0-or-later
// The row reader against Qt's: every layout of uncompressed bitmap, read at its own size and reduced.
#include "bitmap_bytes.h"
#include "platform/bitmap_file.h"
#include "registry.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <bit>
#include <cmath>

using namespace bitmap_bytes;

namespace {

// A picture with gradients and a fine pattern, so that averaging is seen at work.
int channelAt(int x, int y, int channel)
{
    // Each case ramps one channel over the 61 × 37 picture: x = 60 gives red 60 * 255 / 60 = 255
    // and x = 30 gives 127, y = 36 gives green 255, and blue mixes both so that neighbouring
    // pixels differ. On the 4100-wide rows, red goes past 255, and the masks in packed keep only
    // some of its bits.
    switch (channel) {
    case 0:
        return x * 255 / 60;
    case 1:
        return y * 255 / 36;
    case 2:
        return (x * 37 + y * 11) % 256;
    default:
        // Checkerboard alpha: (x + y) even gives 128 and odd gives 255, so every 2 × 2 block
        // averages to a value that neither pixel has.
        return 128 + ((x + y) % 2) * 127; // alpha: half or whole
    }
}

// Packs the channels under the masks, each narrowed to the mask's width.
quint32 packed(const quint32 (&masks)[4], int x, int y)
{
    quint32 value = 0;
    for (int c = 0; c < 4; ++c) {
        const quint32 mask = masks[c];
        // A zero mask is skipped before countr_zero, which would return 32 and make the shifts
        // below meaningless; the pictures without an alpha mask pass 0 here.
        if (mask == 0) {
            continue;
        }
        // shift is the position of the mask's lowest bit and width is how many bits lie from there
        // to its highest, so the mask is taken to be one run of bits; for 0x07E0 that gives shift
        // 5 and width 6.
        const int shift = std::countr_zero(mask);
        const int width = std::bit_width(mask >> shift);
        const quint32 v = quint32(channelAt(x, y, c));
        // Fields narrower than 8 bits keep the top bits of the value, and wider ones put the 8
        // bits at the top of the field. Green 200 under 0x07E0 becomes (200 >> 2) << 5 = 1600;
        // under 0x3FF00000 a value becomes (v << 2) << 20, which is why the 10-10-10 case can read
        // its top 8 bits back as the channel.
        value |= ((width <= 8 ? v >> (8 - width) : v << (width - 8)) << shift) & mask;
    }
    return value;
}

// Each palette entry is derived from its index alone, so the same count always gives the same
// colours; qRgb keeps the low 8 bits of each argument.
QList<QRgb> palette(int colours)
{
    QList<QRgb> colourList;
    for (int i = 0; i < colours; ++i) {
        colourList.append(qRgb((i * 37) % 256, (i * 91) % 256, (255 - i * 13) % 256));
    }
    return colourList;
}

// Rows go in file order after the headers: for a bottom-up file of height 37, the first row
// written is picture row 36, then row 35, down to row 0.
QByteArray bitmap(const Layout &layout, const std::function<quint32(int, int)> &value)
{
    QByteArray bytes = head(layout);
    for (int i = 0; i < layout.height; ++i) {
        bytes += row(layout, layout.topDown ? i : layout.height - 1 - i, value);
    }
    return bytes;
}

// Odd: rows padded at every depth.
const QSize usualSize(61, 37);

Layout sized(Layout layout, QSize size)
{
    layout.width = size.width();
    layout.height = size.height();
    return layout;
}

// The index mixes a linear term with a product term so that no short period repeats. The modulus
// keeps it inside the palette: with 2 colours, x = 5 and y = 3 give (35 + 9 + 1) % 2 = 1.
QByteArray withPalette(Layout layout, int colours, QSize size = usualSize)
{
    layout = sized(layout, size);
    layout.palette = palette(colours);
    return bitmap(
        layout, [colours](int x, int y) { return quint32((x * 7 + y * 3 + (x / 5) * (y / 3)) % colours); });
}

// The masks go into the layout and also into packed, so the pixel values follow the same field
// layout that the layout carries.
QByteArray withMasks(
    Layout layout, quint32 red, quint32 green, quint32 blue, quint32 alpha = 0, QSize size = usualSize)
{
    layout = sized(layout, size);
    layout.masks[0] = red;
    layout.masks[1] = green;
    layout.masks[2] = blue;
    layout.masks[3] = alpha;
    // The array is captured by copy into the lambda, and bitmap calls it for every pixel before
    // returning.
    const quint32 masks[4] = { red, green, blue, alpha };
    return bitmap(layout, [masks](int x, int y) { return packed(masks, x, y); });
}

// Per channel, premultiplied: the mean and the largest difference.
struct Difference
{
    // Sum of the per-channel absolute differences over width × height × 4 samples.
    double mean = 0;
    // Largest single-channel absolute difference, from 0 to 255.
    int largest = 0;
};

// Both images go to premultiplied ARGB so that colour under low alpha weighs as it does when
// drawn. The loops take their bounds from a, so b must be at least as large.
Difference difference(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Difference found;
    qint64 total = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            // The four shifts take the blue, green, red and alpha bytes of each QRgb in turn.
            for (int shift : { 0, 8, 16, 24 }) {
                const int d = std::abs(int((l[x] >> shift) & 0xff) - int((r[x] >> shift) & 0xff));
                total += d;
                found.largest = std::max(found.largest, d);
            }
        }
    }
    // At a 17 × 11 target that is a total over 4 × 187 = 748 samples.
    found.mean = double(total) / (4.0 * left.width() * left.height());
    return found;
}

// Each case writes to the same file name in its own temporary folder. A failed open or a short
// write aborts the run rather than testing a partial file.
QString write(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("pic.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the test file");
    }
    return path;
}

// The callback ignores the size the file reports and always asks for the given size, so one path
// can be read at any target.
QImage decodedAt(const QString &path, QSize asked)
{
    return loadBitmap(path, [asked](QSize) { return asked; }).image;
}

} // namespace

class BitmapDecodingTest : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("qtReadsIt"); // Qt's reader gives the colours the file means
        QTest::addColumn<QSize>("size");

        // A layout left at its defaults. The other three below differ only in their header.
        const Layout info;
        Layout core;
        core.header = Header::Core;
        Layout v4;
        v4.header = Header::V4;
        Layout v5;
        v5.header = Header::V5;
        // Only the depth and the row order are set; compression stays at the layout's default.
        const auto depth = [](Layout layout, int bits, bool topDown = false) {
            layout.bitCount = bits;
            layout.topDown = topDown;
            return layout;
        };
        // Bitfields compression, so these cases take their colours from the masks that withMasks
        // stores in the layout.
        const auto fields = [&](Layout layout, int bits, bool topDown = false) {
            layout = depth(layout, bits, topDown);
            layout.compression = Bitfields;
            return layout;
        };
        QTest::newRow("1 bit, 2 colours") << withPalette(depth(info, 1), 2) << true << usualSize;
        // A 4-bit file whose palette holds only 5 entries, so the indices never go above 4.
        QTest::newRow("4 bits, 5 colours of 16, top-down")
            << withPalette(depth(info, 4, true), 5) << true << usualSize;
        QTest::newRow("4 bits, core header") << withPalette(depth(core, 4), 16) << true << usualSize;
        QTest::newRow("8 bits, 256 colours") << withPalette(depth(info, 8), 256) << true << usualSize;
        QTest::newRow("8 bits, 100 colours, V5 header")
            << withPalette(depth(v5, 8), 100) << true << usualSize;
        QTest::newRow("8 bits, core header") << withPalette(depth(core, 8), 256) << true << usualSize;
        // Without Bitfields a 16-bit file uses the 5-5-5 layout, and these masks match it.
        QTest::newRow("16 bits 5-5-5")
            << withMasks(depth(info, 16), 0x7C00, 0x03E0, 0x001F) << true << usualSize;
        QTest::newRow("16 bits 5-6-5, top-down")
            << withMasks(fields(info, 16, true), 0xF800, 0x07E0, 0x001F) << true << usualSize;
        // The 3-3-2 masks fill only the low byte of each 16-bit pixel.
        QTest::newRow("16 bits 3-3-2") << withMasks(fields(info, 16), 0xE0, 0x1C, 0x03) << true << usualSize;
        QTest::newRow("16 bits 4-4-4-4 alpha, V5")
            << withMasks(fields(v5, 16), 0x0F00, 0x00F0, 0x000F, 0xF000) << true << usualSize;
        // With plain 24-bit pixels, the masks serve only to pack each channel into its own byte.
        QTest::newRow("24 bits") << withMasks(depth(info, 24), 0xFF0000, 0xFF00, 0xFF) << true << usualSize;
        QTest::newRow("24 bits, top-down")
            << withMasks(depth(info, 24, true), 0xFF0000, 0xFF00, 0xFF) << true << usualSize;
        QTest::newRow("24 bits, core header")
            << withMasks(depth(core, 24), 0xFF0000, 0xFF00, 0xFF) << true << usualSize;
        QTest::newRow("24 bits, V4 header")
            << withMasks(depth(v4, 24), 0xFF0000, 0xFF00, 0xFF) << true << usualSize;
        // The fourth byte of plain 32-bit pixels means nothing.
        QTest::newRow("32 bits") << withMasks(depth(info, 32), 0xFF0000, 0xFF00, 0xFF, 0x55000000) << true
                                 << usualSize;
        // Red is in the low byte here, so this case fails if the masks are ignored.
        QTest::newRow("32 bits, red and blue swapped")
            << withMasks(fields(info, 32), 0xFF, 0xFF00, 0xFF0000) << true << usualSize;
        QTest::newRow("32 bits 8-8-8-8 alpha, V4, top-down")
            << withMasks(fields(v4, 32, true), 0xFF0000, 0xFF00, 0xFF, 0xFF000000) << true << usualSize;
        QTest::newRow("32 bits with an alpha mask, V5")
            << withMasks(depth(v5, 32), 0xFF0000, 0xFF00, 0xFF, 0xFF000000) << true << usualSize;
        // Qt's reader shows fields wider than 8 bits as black.
        QTest::newRow("32 bits 10-10-10")
            << withMasks(fields(info, 32), 0x3FF00000, 0x000FFC00, 0x000003FF) << false << usualSize;
        // Rows longer than the pieces the reader unpacks at a time, and one longer than those it reads.
        const QSize wide(4100, 5);
        // A 1-bit row 4100 wide takes 513 bytes, padded to 516.
        QTest::newRow("1 bit, 4100 pixels wide") << withPalette(depth(info, 1), 2, wide) << true << wide;
        QTest::newRow("4 bits, 4100 pixels wide, top-down")
            << withPalette(depth(info, 4, true), 16, wide) << true << wide;
        QTest::newRow("24 bits, 4100 pixels wide")
            << withMasks(depth(info, 24), 0xFF0000, 0xFF00, 0xFF, 0, wide) << true << wide;
        // At 1 bit a 70001-pixel row takes 8751 bytes, padded to 8752, with only two rows in the
        // file.
        const QSize strip(70001, 2);
        QTest::newRow("1 bit, 70001 × 2") << withPalette(depth(info, 1), 2, strip) << true << strip;
    }

    // At its own size, exactly what Qt's reader gives; reduced, what Qt's smooth scaling makes of that.
    void layouts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, qtReadsIt);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = write(dir, bytes);
        // Without a callback the picture is read at its own size; fileSize and the image size must
        // both be the size written.
        const BitmapPicture native = loadBitmap(path);
        QCOMPARE(native.fileSize, size);
        QCOMPARE(native.image.size(), size);
        QImage reference = native.image;
        // The first mismatching pixel stops the test, with its coordinates and both values in
        // hexadecimal.
        if (qtReadsIt) {
            const QImage qt(path, "BMP");
            QCOMPARE(qt.size(), size);
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    if (native.image.pixel(x, y) != qt.pixel(x, y)) {
                        QFAIL(qPrintable(QStringLiteral("at %1, %2: %3, Qt %4")
                                             .arg(x)
                                             .arg(y)
                                             .arg(native.image.pixel(x, y), 8, 16)
                                             .arg(qt.pixel(x, y), 8, 16)));
                    }
                }
            }
            // From here on, reduced images are measured against Qt's own decode, so that only the
            // scaling is compared.
            reference = qt;
        } else {
            // The top 8 bits of each field.
            QCOMPARE(QColor(native.image.pixel(60, 36)),
                QColor(channelAt(60, 36, 0), channelAt(60, 36, 1), channelAt(60, 36, 2)));
        }
        // Qt averages areas when it scales 32-bit pixels (it scales others bilinearly), as a deal has them.
        reference = reference.convertToFormat(
            reference.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // No larger than its target: decoded as it is.
        QCOMPARE(decodedAt(path, size * 2), native.image);
        // Each target is capped to the picture: the 4100 × 5 cases use 17 × 5, 61 × 5, 30 × 5 and
        // 1 × 1, and the 70001 × 2 strip uses 17 × 2, 61 × 2, 30 × 2 and 1 × 1.
        for (QSize target : { QSize(17, 11), QSize(61, 20), QSize(30, 37), QSize(1, 1) }) {
            target = target.boundedTo(size);
            const QImage reduced = decodedAt(path, target);
            QCOMPARE(reduced.size(), target);
            const Difference d = difference(
                reduced, reference.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            // On the 0 to 255 scale of each premultiplied channel, the mean may stray by 1.5 and
            // no single sample by more than 8.
            QVERIFY2(d.mean <= 1.5 && d.largest <= 8,
                qPrintable(QStringLiteral("at %1 × %2: mean %3, largest %4")
                               .arg(target.width())
                               .arg(target.height())
                               .arg(d.mean)
                               .arg(d.largest)));
        }
    }

    // Qt's reader refuses a picture beyond its 128 MB; the row reader holds only the target.
    void beyondQtsLimit()
    {
        QTemporaryDir dir;
        Layout layout;
        // Decoded whole at 4 bytes a pixel, 7000 × 5000 needs 140,000,000 bytes, more than the 128
        // MB limit.
        layout.width = 7000;
        layout.height = 5000;
        const QString path = dir.filePath(QStringLiteral("big.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head(layout));
        // 54 bytes of headers, then 5000 rows of 21000 bytes: 3 bytes a pixel, with no padding
        // because 21000 is a multiple of 4.
        QVERIFY(file.resize(54 + 21000LL * 5000)); // a hole: black, without taking the space
        file.close();
        // The target is the file size divided by 50 on both sides.
        const BitmapPicture picture = loadBitmap(path, [](QSize) { return QSize(140, 100); });
        QCOMPARE(picture.fileSize, QSize(7000, 5000));
        QCOMPARE(picture.image.size(), QSize(140, 100));
        // The hole reads as zero bytes, so even the last pixel of the reduced image is black.
        QCOMPARE(picture.image.pixel(139, 99), qRgb(0, 0, 0));
    }
};

REGISTER_TEST(BitmapDecodingTest);

#include "test_bitmap_decoding.moc"
