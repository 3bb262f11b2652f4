// SPDX-License-Identifier: GPL-3.0-or-later
// The row reader: every layout of uncompressed bitmap, read at its own size and reduced, against the
// picture the test meant to write.
#include "bitmap/bitmap_file.h"
#include "bitmap/bitmap_pixels.h"
#include "bitmap_bytes.h"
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
    switch (channel) {
    case 0:
        return x * 255 / 60;
    case 1:
        return y * 255 / 36;
    case 2:
        return (x * 37 + y * 11) % 256;
    default:
        return 128 + ((x + y) % 2) * 127; // alpha: half or whole
    }
}

// Packs the channels under the masks, each narrowed to the mask's width.
quint32 packed(const quint32 (&masks)[4], int x, int y)
{
    quint32 value = 0;
    for (int c = 0; c < 4; ++c) {
        const quint32 mask = masks[c];
        if (mask == 0) {
            continue;
        }
        const int shift = std::countr_zero(mask);
        const int width = std::bit_width(mask >> shift);
        const quint32 v = quint32(channelAt(x, y, c));
        value |= ((width <= 8 ? v >> (8 - width) : v << (width - 8)) << shift) & mask;
    }
    return value;
}

// A channel of `width` bits as the picture shows it: a narrow one widened by repeating its bits (a full
// field is full: 5 bits give 255), a wide one its top 8 bits.
int widened(quint32 bits, int width)
{
    if (width >= 8) {
        return int(bits >> (width - 8));
    }
    quint32 repeated = 0;
    int length = 0;
    for (; length < 8; length += width) {
        repeated = (repeated << width) | bits;
    }
    return int(repeated >> (length - 8));
}

QList<QRgb> palette(int colours)
{
    QList<QRgb> colourList;
    for (int i = 0; i < colours; ++i) {
        colourList.append(qRgb((i * 37) % 256, (i * 91) % 256, (255 - i * 13) % 256));
    }
    return colourList;
}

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

// A bitmap's bytes, and the picture they mean.
struct Written
{
    QByteArray bytes;
    QImage picture;
};

Written withPalette(Layout layout, int colours, QSize size = usualSize)
{
    layout = sized(layout, size);
    layout.palette = palette(colours);
    const auto value
        = [colours](int x, int y) { return quint32((x * 7 + y * 3 + (x / 5) * (y / 3)) % colours); };
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            picture.setPixel(x, y, layout.palette.at(value(x, y)));
        }
    }
    return { bitmap(layout, value), picture };
}

// How the rows of a run-length coded picture are written.
enum class Coding {
    Runs, // runs of one colour
    Literals, // literal runs, a row in pieces of up to 254 pixels (the last one padded to a word)
    Moves, // runs, stretches of colour 0 moved over, and an end of the bitmap where only colour 0 is left
};

// The picture withPalette means, coded in run lengths of 8 or 4 bits as `coding` says, row after row from
// the bottom up, each ended by an end of line.
Written runLengthCoded(int bits, int colours, Coding coding, QSize size = usualSize)
{
    Layout layout = sized(Layout(), size);
    layout.bitCount = bits;
    layout.compression = Compression(bits == 8 ? 1 : 2);
    layout.palette = palette(colours);
    const int width = size.width();
    const int height = size.height();
    const auto value = [&](int x, int y) -> quint8 {
        if (coding == Coding::Moves && (x % 10 < 4 || y < 5)) {
            return 0;
        }
        return quint8((x * 7 + y * 3 + (x / 5) * (y / 3)) % colours);
    };
    // A byte of one pixel, or of two for 4 bits (the first in its high half).
    const auto packed
        = [bits](quint8 first, quint8 second) { return char(bits == 8 ? first : first << 4 | second); };
    QByteArray codes;
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y, layout.palette.at(value(x, y)));
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        if (coding == Coding::Moves && y < 5) {
            codes.append('\0').append('\1'); // the rest is colour 0
            break;
        }
        for (int x = 0; x < width;) {
            int n = 1;
            if (coding == Coding::Literals) {
                n = qMin(254, width - x);
                if (n >= 3) {
                    codes.append('\0').append(char(n));
                    const int bytes = bits == 8 ? n : (n + 1) / 2;
                    for (int i = 0; i < bytes; ++i) {
                        const int at = x + (bits == 8 ? i : 2 * i);
                        codes.append(packed(value(at, y), at + 1 < x + n ? value(at + 1, y) : 0));
                    }
                    if (bytes % 2 != 0) {
                        codes.append('\0');
                    }
                    x += n;
                    continue;
                }
                n = 1;
            }
            while (x + n < width && n < 255 && value(x + n, y) == value(x, y)) {
                ++n;
            }
            if (coding == Coding::Moves && value(x, y) == 0) {
                codes.append('\0').append('\2').append(char(n)).append('\0');
            } else {
                codes.append(char(n)).append(packed(value(x, y), value(x, y)));
            }
            x += n;
        }
        codes.append('\0').append('\0');
    }
    return { head(layout) + codes, picture };
}

Written withMasks(
    Layout layout, quint32 red, quint32 green, quint32 blue, quint32 alpha = 0, QSize size = usualSize)
{
    layout = sized(layout, size);
    layout.masks[0] = red;
    layout.masks[1] = green;
    layout.masks[2] = blue;
    layout.masks[3] = alpha;
    const quint32 masks[4] = { red, green, blue, alpha };
    const auto value = [masks](int x, int y) { return packed(masks, x, y); };
    // Alpha shows where the header holds its mask (versions 4 and 5); plain 32-bit pixels' fourth byte is
    // nothing.
    const bool alphaShown = alpha != 0 && (layout.header == Header::V4 || layout.header == Header::V5);
    QImage picture(size, alphaShown ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int channels[4] = { 0, 0, 0, 255 };
            for (int c = 0; c < (alphaShown ? 4 : 3); ++c) {
                const int shift = std::countr_zero(masks[c]);
                const int width = std::bit_width(masks[c] >> shift);
                channels[c] = widened((value(x, y) & masks[c]) >> shift, width);
            }
            picture.setPixel(x, y, qRgba(channels[0], channels[1], channels[2], channels[3]));
        }
    }
    return { bitmap(layout, value), picture };
}

// Per channel, premultiplied: the mean and the largest difference.
struct Difference
{
    double mean = 0;
    int largest = 0;
};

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
            for (int shift : { 0, 8, 16, 24 }) {
                const int d = std::abs(int((l[x] >> shift) & 0xff) - int((r[x] >> shift) & 0xff));
                total += d;
                found.largest = std::max(found.largest, d);
            }
        }
    }
    found.mean = double(total) / (4.0 * left.width() * left.height());
    return found;
}

QString write(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("pic.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the test file");
    }
    return path;
}

QImage decodedAt(const QString &path, QSize asked)
{
    return loadBitmap(path, [asked](QSize) { return asked; }).image;
}

const QRgb ColourZero = qRgb(10, 20, 30);
const QRgb ColourOne = qRgb(250, 250, 250);

// A 1-bit bitmap (colours ColourZero and ColourOne) whose pixel (x, y), y from the top, is one where
// `one` says so.
QString twoColours(const QTemporaryDir &dir, Layout layout, const std::function<bool(int, int)> &one)
{
    layout.bitCount = 1;
    layout.palette = { ColourZero, ColourOne };
    const QString path = dir.filePath(QStringLiteral("two.bmp"));
    if (!write(path, layout, [&one](int x, int y) { return quint32(one(x, y)); })) {
        qFatal("cannot write the test file");
    }
    return path;
}

// A bitmap of the layout's size whose pixels are a hole (colour number 0, or black), as long as it claims
// without taking the space; 1, 4 and 8 bits have ColourZero as their first colour.
QString sparseBitmap(const QTemporaryDir &dir, Layout layout)
{
    if (layout.bitCount <= 8) {
        layout.palette = { ColourZero, ColourOne };
    }
    const QString path = dir.filePath(QStringLiteral("huge.bmp"));
    QFile file(path);
    const QByteArray bytes = head(layout);
    const qint64 stride = (qint64(layout.width) * layout.bitCount + 31) / 32 * 4;
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.resize(bytes.size() + stride * layout.height)) {
        qFatal("cannot write the test file");
    }
    return path;
}

} // namespace

class BitmapDecodingTest : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("picture"); // what the file means

        const Layout info;
        Layout core;
        core.header = Header::Core;
        Layout v4;
        v4.header = Header::V4;
        Layout v5;
        v5.header = Header::V5;
        const auto depth = [](Layout layout, int bits, bool topDown = false) {
            layout.bitCount = bits;
            layout.topDown = topDown;
            return layout;
        };
        const auto fields = [&](Layout layout, int bits, bool topDown = false) {
            layout = depth(layout, bits, topDown);
            layout.compression = Bitfields;
            return layout;
        };
        const auto add = [](const char *name, const Written &written) {
            QTest::newRow(name) << written.bytes << written.picture;
        };
        add("1 bit, 2 colours", withPalette(depth(info, 1), 2));
        add("4 bits, 5 colours of 16, top-down", withPalette(depth(info, 4, true), 5));
        add("4 bits, core header", withPalette(depth(core, 4), 16));
        add("8 bits, 256 colours", withPalette(depth(info, 8), 256));
        add("8 bits, 100 colours, V5 header", withPalette(depth(v5, 8), 100));
        add("8 bits, core header", withPalette(depth(core, 8), 256));
        add("16 bits 5-5-5", withMasks(depth(info, 16), 0x7C00, 0x03E0, 0x001F));
        add("16 bits 5-6-5, top-down", withMasks(fields(info, 16, true), 0xF800, 0x07E0, 0x001F));
        add("16 bits 3-3-2", withMasks(fields(info, 16), 0xE0, 0x1C, 0x03));
        add("16 bits 4-4-4-4 alpha, V5", withMasks(fields(v5, 16), 0x0F00, 0x00F0, 0x000F, 0xF000));
        // Fields of one bit: each channel 0 or 255.
        add("16 bits 1-1-1", withMasks(fields(info, 16), 0x4, 0x2, 0x1));
        add("24 bits", withMasks(depth(info, 24), 0xFF0000, 0xFF00, 0xFF));
        add("24 bits, top-down", withMasks(depth(info, 24, true), 0xFF0000, 0xFF00, 0xFF));
        add("24 bits, core header", withMasks(depth(core, 24), 0xFF0000, 0xFF00, 0xFF));
        add("24 bits, V4 header", withMasks(depth(v4, 24), 0xFF0000, 0xFF00, 0xFF));
        // The fourth byte of plain 32-bit pixels means nothing.
        add("32 bits", withMasks(depth(info, 32), 0xFF0000, 0xFF00, 0xFF, 0x55000000));
        add("32 bits, red and blue swapped", withMasks(fields(info, 32), 0xFF, 0xFF00, 0xFF0000));
        add("32 bits 8-8-8-8 alpha, V4, top-down",
            withMasks(fields(v4, 32, true), 0xFF0000, 0xFF00, 0xFF, 0xFF000000));
        add("32 bits with an alpha mask, V5", withMasks(depth(v5, 32), 0xFF0000, 0xFF00, 0xFF, 0xFF000000));
        add("32 bits 10-10-10", withMasks(fields(info, 32), 0x3FF00000, 0x000FFC00, 0x000003FF));
        // Rows longer than the pieces the reader unpacks at a time, and one longer than those it reads.
        const QSize wide(4100, 5);
        add("1 bit, 4100 pixels wide", withPalette(depth(info, 1), 2, wide));
        add("4 bits, 4100 pixels wide, top-down", withPalette(depth(info, 4, true), 16, wide));
        add("24 bits, 4100 pixels wide", withMasks(depth(info, 24), 0xFF0000, 0xFF00, 0xFF, 0, wide));
        const QSize strip(70001, 2);
        add("1 bit, 70001 × 2", withPalette(depth(info, 1), 2, strip));
        add("8 bits, run-length, runs", runLengthCoded(8, 256, Coding::Runs));
        add("8 bits, run-length, literal runs", runLengthCoded(8, 100, Coding::Literals));
        add("8 bits, run-length, moves and an early end", runLengthCoded(8, 256, Coding::Moves));
        add("4 bits, run-length, runs", runLengthCoded(4, 16, Coding::Runs));
        add("4 bits, run-length, literal runs", runLengthCoded(4, 5, Coding::Literals));
        add("4 bits, run-length, moves and an early end", runLengthCoded(4, 16, Coding::Moves));
        // Rows longer than a literal run and than the pieces handed to the picture at a time.
        add("8 bits, run-length, 5000 pixels wide", runLengthCoded(8, 256, Coding::Literals, QSize(5000, 3)));
    }

    // At its own size, exactly the picture meant; reduced, what Qt's smooth scaling makes of that.
    void layouts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, picture);
        const QSize size = picture.size();
        QTemporaryDir dir;
        const QString path = write(dir, bytes);
        const BitmapPicture native = loadBitmap(path);
        QCOMPARE(native.fileSize, size);
        QCOMPARE(native.image.size(), size);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                if (native.image.pixel(x, y) != picture.pixel(x, y)) {
                    QFAIL(qPrintable(QStringLiteral("at %1, %2: %3, meant %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(native.image.pixel(x, y), 8, 16)
                                         .arg(picture.pixel(x, y), 8, 16)));
                }
            }
        }
        // Qt averages areas when it scales 32-bit pixels (it scales others bilinearly), as a deal has them.
        const QImage reference = picture.convertToFormat(
            picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // No larger than its target: decoded as it is.
        QCOMPARE(decodedAt(path, size * 2), native.image);
        for (QSize target : { QSize(17, 11), QSize(61, 20), QSize(30, 37), QSize(1, 1) }) {
            target = target.boundedTo(size);
            const QImage reduced = decodedAt(path, target);
            QCOMPARE(reduced.size(), target);
            const Difference d = difference(
                reduced, reference.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            QVERIFY2(d.mean <= 1.5 && d.largest <= 8,
                qPrintable(QStringLiteral("at %1 × %2: mean %3, largest %4")
                               .arg(target.width())
                               .arg(target.height())
                               .arg(d.mean)
                               .arg(d.largest)));
        }
    }

    // Huge valid files (a header and a hole): rows as long as a header can say, up to 2^31 − 1 pixels, and
    // pictures of gigabytes, read at the size a deal asks for. Past a large reduction only a sample of the
    // file is read, so each takes a moment where reading it whole took a minute.
    void hugeFiles_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("topDown");
        QTest::addColumn<QSize>("asked");
        const QSize strip(200, 1);
        QTest::newRow("1 bit, 2^31 − 1 pixels") << 1 << QSize(INT_MAX, 1) << false << strip;
        QTest::newRow("1 bit, 2^31 − 2 pixels") << 1 << QSize(INT_MAX - 1, 1) << false << strip;
        QTest::newRow("1 bit, 2^31 − 8 pixels") << 1 << QSize(INT_MAX - 7, 1) << false << strip;
        QTest::newRow("1 bit, a whole number of pieces read")
            << 1 << QSize(INT_MAX - 65535, 1) << false << strip;
        QTest::newRow("4 bits, 2^31 − 1 pixels") << 4 << QSize(INT_MAX, 1) << false << strip;
        QTest::newRow("24 bits, 2^31 − 1 pixels") << 24 << QSize(INT_MAX, 1) << false << strip;
        QTest::newRow("1 bit, 1 × 2^31 − 1") << 1 << QSize(1, INT_MAX) << false << QSize(1, 200);
        QTest::newRow("1 bit, 1 × 2^31 − 1, top-down") << 1 << QSize(1, INT_MAX) << true << QSize(1, 200);
        QTest::newRow("1 bit, 131072 × 131072") << 1 << QSize(131072, 131072) << false << QSize(200, 200);
        QTest::newRow("24 bits, 26000 × 26000") << 24 << QSize(26000, 26000) << false << QSize(200, 200);
    }
    void hugeFiles()
    {
        QFETCH(int, bits);
        QFETCH(QSize, size);
        QFETCH(bool, topDown);
        QFETCH(QSize, asked);
        QTemporaryDir dir;
        Layout layout;
        layout.bitCount = bits;
        layout.width = size.width();
        layout.height = size.height();
        layout.topDown = topDown;
        const QString path = sparseBitmap(dir, layout);
        const BitmapPicture picture = loadBitmap(path, [asked](QSize) { return asked; });
        QCOMPARE(picture.fileSize, size);
        QCOMPARE(picture.image.size(), asked);
        const QRgb expected = bits <= 8 ? ColourZero : qRgb(0, 0, 0);
        for (int y = 0; y < asked.height(); ++y) {
            for (int x = 0; x < asked.width(); ++x) {
                QCOMPARE(picture.image.pixel(x, y), expected);
            }
        }
    }

    // A sampled reduction still shows what is where, and a fine pattern as its mean tone: the sample is
    // taken at places that do not follow its period. 16384 × 8192 (134 million pixels): the top half a
    // checkerboard of single pixels, the bottom half white on the left and black on the right.
    void sampledPicture_data()
    {
        QTest::addColumn<bool>("topDown");
        QTest::newRow("bottom-up") << false;
        QTest::newRow("top-down") << true;
    }
    void sampledPicture()
    {
        QFETCH(bool, topDown);
        QTemporaryDir dir;
        Layout layout;
        layout.width = 16384;
        layout.height = 8192;
        layout.topDown = topDown;
        const QString path
            = twoColours(dir, layout, [](int x, int y) { return y < 4096 ? (x + y) % 2 == 0 : x < 8192; });
        const QImage image = decodedAt(path, QSize(64, 32));
        QCOMPARE(image.size(), QSize(64, 32));
        double mean = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                mean += qRed(image.pixel(x, y)) / (16.0 * 64);
            }
        }
        const double half = (qRed(ColourZero) + qRed(ColourOne)) / 2.0;
        QVERIFY2(qAbs(mean - half) < 8,
            qPrintable(QStringLiteral("the checkerboard's mean tone is %1").arg(mean)));
        for (int y = 16; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                QCOMPARE(image.pixel(x, y), x < 32 ? ColourOne : ColourZero);
            }
        }
    }

    // An A3 page scanned at 600 dpi, 7016 × 9921, is averaged whole at any size: a line one pixel thin
    // shows in its row and column of the reduction, as faint as its share of them.
    void ordinaryScan()
    {
        QTemporaryDir dir;
        Layout layout;
        layout.width = 7016;
        layout.height = 9921;
        const int row = 5000; // inside target row 49 of 99
        const int column = 3000; // inside target column 29 of 70
        const QString path = twoColours(dir, layout, [](int x, int y) { return x == column || y == row; });
        const QImage image = decodedAt(path, QSize(70, 99));
        QCOMPARE(image.size(), QSize(70, 99));
        for (int y = 0; y < 99; ++y) {
            for (int x = 0; x < 70; ++x) {
                const double down = y == 49 ? 99.0 / 9921 : 0;
                const double across = x == 29 ? 70.0 / 7016 : 0;
                const double share = down + across - down * across; // of the target pixel that is a line
                const auto channel = [share](int zero, int one) {
                    return int(std::floor(zero + (one - zero) * share + 0.5));
                };
                const QRgb expected = qRgb(channel(qRed(ColourZero), qRed(ColourOne)),
                    channel(qGreen(ColourZero), qGreen(ColourOne)),
                    channel(qBlue(ColourZero), qBlue(ColourOne)));
                if (image.pixel(x, y) != expected) {
                    QFAIL(qPrintable(QStringLiteral("at %1, %2: %3, expected %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(image.pixel(x, y), 8, 16)
                                         .arg(expected, 8, 16)));
                }
            }
        }
    }

    // The sampled reading unpacks single columns: at every depth they are the pixels the whole row gives.
    void columnsAsInRow_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<quint32>("alpha"); // a mask, for 16 and 32 bits
        for (int bits : { 1, 4, 8, 16, 24, 32 }) {
            QTest::addRow("%d bits", bits) << bits << quint32(0);
        }
        QTest::newRow("32 bits with alpha") << 32 << 0xFF000000u;
    }
    void columnsAsInRow()
    {
        QFETCH(int, bits);
        QFETCH(quint32, alpha);
        const int width = 300;
        QByteArray row(width * 4, Qt::Uninitialized);
        for (int i = 0; i < row.size(); ++i) {
            row[i] = char((i * 151 + 7) % 256);
        }
        PixelLayout layout = PixelLayout::trueColour();
        if (bits <= 8) {
            layout = PixelLayout::withPalette(bits, palette(1 << bits));
        } else if (bits == 16) {
            layout = PixelLayout::withMasks(16, 0xF800, 0x07E0, 0x001F, alpha);
        } else if (bits == 32) {
            layout = PixelLayout::withMasks(32, 0xFF0000, 0xFF00, 0xFF, alpha);
        }
        const auto *bytes = reinterpret_cast<const uchar *>(row.constData());
        std::vector<QRgb> whole(width);
        QCOMPARE(layout.unpackRow(bytes, width, whole.data(), true), -1);
        // Neighbours, a byte's every pixel, and columns far apart; read from a byte inside the row too.
        const std::vector<qint64> columns { 9, 10, 11, 12, 13, 14, 15, 16, 17, 101, 202, 299 };
        for (const qint64 firstByte : { qint64(0), qint64(9 * bits / 8) }) {
            std::vector<QRgb> some(columns.size());
            QCOMPARE(layout.unpackColumns(bytes + firstByte, firstByte, columns.data(), int(columns.size()),
                         some.data(), true),
                -1);
            for (size_t i = 0; i < columns.size(); ++i) {
                QCOMPARE(some[i], whole[size_t(columns[i])]);
            }
        }
    }

    // Qt's reader refuses a picture beyond its 128 MB; the row reader holds only the target.
    void beyondQtsLimit()
    {
        QTemporaryDir dir;
        Layout layout;
        layout.width = 7000;
        layout.height = 5000;
        const QString path = dir.filePath(QStringLiteral("big.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(head(layout));
        QVERIFY(file.resize(54 + 21000LL * 5000)); // a hole: black, without taking the space
        file.close();
        const BitmapPicture picture = loadBitmap(path, [](QSize) { return QSize(140, 100); });
        QCOMPARE(picture.fileSize, QSize(7000, 5000));
        QCOMPARE(picture.image.size(), QSize(140, 100));
        QCOMPARE(picture.image.pixel(139, 99), qRgb(0, 0, 0));
    }
};

REGISTER_TEST(BitmapDecodingTest);

#include "test_bitmap_decoding.moc"
