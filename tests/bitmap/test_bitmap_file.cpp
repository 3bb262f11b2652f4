// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_file.h"
#include "registry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Checks the BMP loader against encoded, hand-built and corpus files. Small helpers build the
// inputs: Qt's encoder writes sound bitmaps, `headerOnly`, `rle8` and `shortPalette` assemble
// headers byte by byte, and `patched`/`patched16` overwrite single header fields. `writeFile`
// stores each input as pic.bmp in a temporary folder, optionally extended into a sparse file. The
// data-driven slots then call `loadBitmap`, `isBitmapFile` and `hasBitmapExtension`. Success is
// checked by size and top-left colour; a refusal is checked through the French message
// `bitmapMessage` builds from the `BitmapRefusal`. `announcedSize` reads the header's own
// dimensions so corpus files can be judged without knowing their content.
const QRgb Corner = qRgb(200, 10, 10);
const QRgb Ground = qRgb(10, 20, 30);

// Encodes the image in memory and returns the file bytes that would be written to disk for the
// given format.
QByteArray encoded(const QImage &image, const char *format = "BMP")
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// 7 × 3 (rows padded to 4 bytes), the top-left pixel apart from the rest.
QImage sample()
{
    // Each row holds 7 × 3 = 21 bytes padded to 24, so Qt's 24-bit encoding is 54 header bytes
    // plus 72 pixel bytes, 126 in all. Corner sits in the top row, which a bottom-up bitmap stores
    // last.
    QImage image(7, 3, QImage::Format_RGB888);
    image.fill(Ground);
    image.setPixel(0, 0, Corner);
    return image;
}

// Takes the bytes by value and returns the modified copy, so one good encoding can be patched
// differently for each row.
QByteArray patched(QByteArray bytes, int at, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + at);
    return bytes;
}

QByteArray patched16(QByteArray bytes, int at, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + at);
    return bytes;
}

// A bare 24-bit header that claims width × height, with no pixel data after it.
QByteArray headerOnly(qint32 width, qint32 height)
{
    // 14 bytes of file header followed by a 40-byte info header. The pixel offset at 10 is 54, so
    // data would follow at once. The compression and image-size fields stay zero.
    QByteArray bytes(54, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    bytes = patched(bytes, 10, 54);
    bytes = patched(bytes, 14, 40);
    bytes = patched(bytes, 18, quint32(width));
    bytes = patched(bytes, 22, quint32(height));
    bytes = patched16(bytes, 26, 1);
    return patched16(bytes, 28, 24);
}

// A 2 × 2 run-length coded 8-bit bitmap: bottom row colour 0 (Ground), top row colour 1 (Corner).
QByteArray rle8()
{
    // The pixel offset is set only after the palette is appended, so it points past the 8 palette
    // bytes, at 62.
    QByteArray bytes = headerOnly(2, 2);
    bytes = patched16(bytes, 28, 8);
    bytes = patched(bytes, 30, 1); // BI_RLE8
    bytes = patched(bytes, 46, 2); // colours used
    bytes.append(QByteArray::fromHex("1e140a00"
                                     "0a0ac800")); // palette, blue green red 0
    bytes = patched(bytes, 10, quint32(bytes.size()));
    bytes.append(QByteArray::fromHex("02000000"
                                     "02010000"
                                     "0001")); // runs, end of line, end of bitmap
    return bytes;
}

// A 2 × 1 8-bit bitmap with a palette of 4 colours (Ground first) and the row of pixels given.
QByteArray shortPalette(const QByteArray &row)
{
    // The 16-byte palette moves the pixel offset to 54 + 16 = 70. The row is appended after the
    // offset is fixed.
    QByteArray bytes = patched16(headerOnly(2, 1), 28, 8);
    bytes = patched(bytes, 46, 4); // colours used
    bytes.append(QByteArray::fromHex("1e140a00"
                                     "0a0ac800"
                                     "00ff0000"
                                     "ff000000"));
    bytes = patched(bytes, 10, quint32(bytes.size()));
    return bytes.append(row);
}

// Any write failure aborts the whole run. With a sparse size, the file reports that length while
// holding only the content, so huge claims can be tested cheaply.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content, qint64 sparseSize = 0)
{
    const QString path = dir.filePath(QStringLiteral("pic.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        qFatal("cannot write the test file");
    }
    if (sparseSize > 0) {
        file.resize(sparseSize); // a hole: the file is long without taking the space
    }
    return path;
}

// Width and height as a bitmap's header gives them (an OS/2 header holds 16-bit ones; rows stored top-down
// have a negative height).
QSize announcedSize(const QString &path)
{
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(26) : QByteArray();
    if (head.size() < 26) {
        return QSize();
    }
    // An info-header size of 12 marks the OS/2 layout, whose width and height are unsigned 16-bit
    // fields at 18 and 20. Otherwise both are signed 32-bit fields, and the height is made
    // positive so a top-down file compares with the loaded image's height.
    if (qFromLittleEndian<quint32>(head.constData() + 14) == 12) {
        return QSize(qFromLittleEndian<quint16>(head.constData() + 18),
            qFromLittleEndian<quint16>(head.constData() + 20));
    }
    return QSize(qFromLittleEndian<qint32>(head.constData() + 18),
        int(qAbs(qint64(qFromLittleEndian<qint32>(head.constData() + 22)))));
}

// One row per file of tests/fuzz/<folder>, named after the file.
void corpusRows(const QString &folder)
{
    QTest::addColumn<QString>("path");
    // QFINDTESTDATA yields an empty string when the folder cannot be found. QSKIP in a _data
    // function skips every row of the test.
    const QString found = QFINDTESTDATA(QStringLiteral("../fuzz/") + folder);
    const QFileInfoList files = QDir(found).entryInfoList(QDir::Files, QDir::Name);
    if (found.isEmpty() || files.isEmpty()) {
        QSKIP("the corpus folder is missing or empty");
    }
    for (const QFileInfo &file : files) {
        QTest::newRow(qPrintable(file.fileName())) << file.absoluteFilePath();
    }
}

// The game's message for the file's refusal; empty if it loads.
QString failureOf(const QString &path)
{
    // Only a BitmapRefusal is turned into a message. Any other exception propagates and fails the
    // test.
    try {
        loadBitmap(path);
    } catch (const BitmapRefusal &refusal) {
        return bitmapMessage(path, refusal);
    }
    return QString();
}

} // namespace

// Needed so BitmapRefusal can be a QTest column type in refusalWords_data.
Q_DECLARE_METATYPE(BitmapRefusal)

class BitmapFileTest : public QObject
{
    Q_OBJECT

private slots:
    // Only a final ".bmp" suffix counts, in any case; a name that is nothing but the extension
    // still counts.
    void extension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bitmap");
        QTest::newRow("lower") << "a.bmp" << true;
        QTest::newRow("upper") << "A.BMP" << true;
        QTest::newRow("mixed") << "c.Bmp" << true;
        QTest::newRow("two dots") << "photo.tar.bmp" << true;
        QTest::newRow("only an extension") << ".bmp" << true;
        QTest::newRow("bmp earlier") << "a.bmp.txt" << false;
        QTest::newRow("longer extension") << "a.bmpx" << false;
        QTest::newRow("no dot") << "bmp" << false;
        QTest::newRow("trailing dot") << "a.bmp." << false;
    }
    void extension()
    {
        QFETCH(QString, name);
        QFETCH(bool, bitmap);
        QCOMPARE(hasBitmapExtension(name), bitmap);
    }

    // Files named .bmp whose content Qt's reader would show wrongly or not at all.
    void content_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("sparseSize");
        QTest::addColumn<QString>("reason"); // empty: the file loads
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("topLeft");

        // The 126-byte encoding of sample(); most failure rows patch or cut this one file.
        const QByteArray good = encoded(sample());
        QImage indexed(9, 2, QImage::Format_Indexed8);
        indexed.setColorCount(256);
        for (int i = 0; i < 256; ++i) {
            indexed.setColor(i, qRgb(i, 255 - i, 0));
        }
        // Colour i is qRgb(i, 255 - i, 0), so filling with index 7 makes every pixel qRgb(7, 248,
        // 0).
        indexed.fill(7);
        QImage mono(9, 2, QImage::Format_Mono);
        mono.setColor(0, Ground);
        mono.setColor(1, Corner);
        // Index 1 everywhere, so the top-left pixel is Corner.
        mono.fill(1);
        QImage png(4, 4, QImage::Format_RGB888);
        png.fill(Ground);

        QTest::newRow("24-bit") << good << 0LL << "" << QSize(7, 3) << Corner;
        // A height of -3 makes the first stored row the top one. Qt stored the ground-coloured
        // bottom row first, so the top-left reads as Ground.
        QTest::newRow("24-bit top-down")
            << patched(good, 22, quint32(-3)) << 0LL << "" << QSize(7, 3) << Ground;
        QTest::newRow("8-bit palette") << encoded(indexed) << 0LL << "" << QSize(9, 2) << qRgb(7, 248, 0);
        QTest::newRow("1-bit") << encoded(mono) << 0LL << "" << QSize(9, 2) << Corner;
        QTest::newRow("run-length coded") << rle8() << 0LL << "" << QSize(2, 2) << Corner;

        QTest::newRow("zero bytes") << QByteArray() << 0LL << "vide" << QSize() << QRgb();
        // Twenty bytes end inside the info header, before the width field.
        QTest::newRow("half a header") << good.left(20) << 0LL << "tronqué" << QSize() << QRgb();
        // Removing 5 of the 72 pixel bytes leaves the last stored row incomplete, which must be
        // refused rather than shown partly blank.
        QTest::newRow("truncated rows") << good.chopped(5) << 0LL << "tronqué" << QSize() << QRgb();
        QTest::newRow("top-down, truncated rows")
            << patched(good, 22, quint32(-3)).chopped(5) << 0LL << "tronqué" << QSize() << QRgb();
        QTest::newRow("header lies about the height")
            << patched(good, 22, 30) << 0LL << "tronqué" << QSize() << QRgb();
        QTest::newRow("pixel data past the end")
            << patched(good, 10, 1000000) << 0LL << "tronqué" << QSize() << QRgb();
        QTest::newRow("run-length codes without an end code")
            << rle8().chopped(2) << 0LL << "" << QSize(2, 2) << Corner;
        // The reader leaves skipped pixels as the memory held unless given a cleared image.
        QTest::newRow("run-length early end")
            << rle8().chopped(6).append(QByteArray::fromHex("0001")) << 0LL << "" << QSize(2, 2) << Ground;
        QTest::newRow("run-length codes cut short")
            << rle8().chopped(4) << 0LL << "tronqué" << QSize() << QRgb();
        QTest::newRow("run-length literal cut short")
            << rle8().chopped(6).append(QByteArray::fromHex("0005")) << 0LL << "tronqué" << QSize() << QRgb();
        QTest::newRow("run-length data past the end")
            << patched(rle8(), 10, quint32(rle8().size())) << 0LL << "tronqué" << QSize() << QRgb();
        // An offset of 20 would start the pixels before the 54-byte header ends.
        QTest::newRow("pixel data inside the header")
            << patched(good, 10, 20) << 0LL << "en-tête" << QSize() << QRgb();
        QTest::newRow("zero width") << patched(good, 18, 0) << 0LL << "en-tête" << QSize() << QRgb();
        QTest::newRow("unknown header size")
            << patched(good, 14, 20) << 0LL << "en-tête" << QSize() << QRgb();
        QTest::newRow("7 bits a pixel") << patched16(good, 28, 7) << 0LL << "en-tête" << QSize() << QRgb();
        QTest::newRow("JPEG inside") << patched(good, 30, 4) << 0LL << "compression" << QSize() << QRgb();
        // 30000 × 30000 pixels are claimed with no pixel bytes at all; the expected message is
        // truncation, not an oversized image.
        QTest::newRow("huge claim, small file")
            << headerOnly(30000, 30000) << 0LL << "tronqué" << QSize() << QRgb();
        // Rows of 7000 × 3 = 21000 bytes need no padding, so the claim needs 54 + 21000 × 5000 =
        // 105000054 bytes. The sparse file is exactly one byte shorter.
        QTest::newRow("huge claim, a little short")
            << headerOnly(7000, 5000) << 54LL + 21000LL * 5000 - 1 << "tronqué" << QSize() << QRgb();
        QTest::newRow("short palette")
            << shortPalette(QByteArray::fromHex("03000000")) << 0LL << "" << QSize(2, 1) << qRgb(0, 0, 255);
        // The message must carry both figures, the colour number and the palette's count of 4.
        QTest::newRow("colour past a short palette")
            << shortPalette(QByteArray::fromHex("03c80000")) << 0LL
            << "couleur n° 201, sa palette n'en a que 4" << QSize() << QRgb();
        // Content that is not BMP at all is refused whatever the name says.
        QTest::newRow("PNG named .bmp")
            << encoded(png, "PNG") << 0LL << "pas un fichier BMP" << QSize() << QRgb();
        QTest::newRow("text named .bmp")
            << QByteArray("hello\n") << 0LL << "pas un fichier BMP" << QSize() << QRgb();
        QTest::newRow("one byte") << QByteArray("x") << 0LL << "pas un fichier BMP" << QSize() << QRgb();
    }
    void content()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, sparseSize);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = writeFile(dir, content, sparseSize);
        // An empty reason means the row expects a successful load. A refusal there throws out of
        // the test and fails it.
        if (reason.isEmpty()) {
            const QImage image = loadBitmap(path).image;
            // QTEST compares against the current row's column by name, without a QFETCH.
            QTEST(image.size(), "size");
            QTEST(image.pixel(0, 0), "topLeft");
            return;
        }
        const QString message = failureOf(path);
        // Every refusal message opens with the same words and quotes the path in native
        // separators, so the user can tell which file failed.
        QVERIFY2(message.startsWith(QStringLiteral("Impossible d'afficher l'image « ")), qPrintable(message));
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // Entries that are no regular file, refused without being read (a pipe would block a reader).
    void notAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "introuvable";
        QTest::newRow("folder") << "folder"
                                << "dossier";
#ifdef Q_OS_UNIX
        QTest::newRow("named pipe") << "pipe"
                                    << "pas un fichier ordinaire";
        QTest::newRow("looping link") << "loop"
                                      << "introuvable";
        QTest::newRow("broken link") << "broken"
                                     << "introuvable";
#endif
    }
    void notAFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.bmp"));
        // "missing" needs no setup: the path is simply never created.
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        }
#ifdef Q_OS_UNIX
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == QLatin1String("loop")) {
            // The link is named x.bmp and points to "x.bmp" in its own folder, so resolving it
            // loops onto itself.
            QCOMPARE(::symlink("x.bmp", native.constData()), 0);
        } else if (kind == QLatin1String("broken")) {
            // A link whose target, gone.bmp, never exists.
            QCOMPARE(::symlink("gone.bmp", native.constData()), 0);
        }
#endif
        // Each kind must be rejected by the file test as well as by the loader.
        QVERIFY(!isBitmapFile(path));
        const QString message = failureOf(path);
        QVERIFY2(message.contains(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path))),
            qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    void bitmapFileFollowsLinks()
    {
        QTemporaryDir dir;
        const QString target = writeFile(dir, encoded(sample()));
        QVERIFY(isBitmapFile(target));
#ifdef Q_OS_UNIX
        // An upper-case extension and a relative link to pic.bmp; both the check and the load must
        // follow the link to the real file.
        const QString link = dir.filePath(QStringLiteral("link.BMP"));
        QCOMPARE(::symlink("pic.bmp", QFile::encodeName(link).constData()), 0);
        QVERIFY(isBitmapFile(link));
        QCOMPARE(loadBitmap(link).image.size(), QSize(7, 3));
#endif
    }

    // Every layout of tests/fuzz/seeds is a sound bitmap: each loads, at the size its header gives.
    void seedCorpus_data()
    {
        corpusRows(QStringLiteral("seeds"));
    }
    void seedCorpus()
    {
        QFETCH(QString, path);
        QCOMPARE(loadBitmap(path).image.size(), announcedSize(path));
    }

    // The fuzzer's corpus (tests/fuzz/corpus: the inputs that reached new code, and any that once crashed
    // it, huge sparse files among them): each is shown at the size its header gives or refused with a message
    // for the error box; a crash or a sanitizer report fails.
    void fuzzCorpus_data()
    {
        corpusRows(QStringLiteral("corpus"));
    }
    void fuzzCorpus()
    {
        QFETCH(QString, path);
        // Qt warns of the oddities it steps over (a palette longer than the depth allows): the files' own.
        struct Quiet
        {
            QtMessageHandler previous
                = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
            ~Quiet() { qInstallMessageHandler(previous); }
        } quiet;
        // At its own size, then reduced to the size the fuzzer takes from the input's last two bytes.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Width and height follow from the last and second-last bytes, each mapped into 1..61. For
        // example, a final byte of 255 gives 1 + 255 % 61 = 1 + 11 = 12 pixels wide. A file too
        // short to supply a byte gets 1.
        const QSize reduced(bytes.size() > 0 ? 1 + quint8(bytes.at(bytes.size() - 1)) % 61 : 1,
            bytes.size() > 1 ? 1 + quint8(bytes.at(bytes.size() - 2)) % 61 : 1);
        // For the reduced reading, lengthened as the fuzzer does: a header claiming more than 100 million
        // pixels stands for a sparse file of the size its file header gives.
        QTemporaryDir dir;
        QString lengthened = path;
        const QSize claimed = announcedSize(path);
        // Bytes 2 to 5 are the file header's total length. It is used only when the dimensions
        // claim over 100 million pixels and the length exceeds the real content.
        if (bytes.size() >= 6 && qint64(claimed.width()) * claimed.height() > 100'000'000) {
            const qint64 length = qFromLittleEndian<quint32>(bytes.constData() + 2);
            if (length > bytes.size()) {
                lengthened = writeFile(dir, bytes, length);
            }
        }
        // The first pass reads the file at its full size with no requested size; the second asks
        // for the reduced size from the possibly lengthened copy.
        for (const auto &[asked, reading] :
            { std::pair { QSize(), path }, std::pair { reduced, lengthened } }) {
            try {
                // The callback ignores the size it is given and returns the requested one; an
                // empty QSize expects the full announced size.
                const QImage image = loadBitmap(reading, [asked](QSize) { return asked; }).image;
                const QSize announced = announcedSize(path);
                // A reduced reading may shrink but never enlarge: for an announced 100 × 5 and a
                // request of 12 × 40, the image must be 12 × 5.
                QCOMPARE(image.size(), asked.isEmpty() ? announced : announced.boundedTo(asked));
                // Scaled as for a box, as a deal does.
                QVERIFY(!image.scaled(17, 11, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).isNull());
            } catch (const BitmapRefusal &refusal) {
                // A refusal is accepted as long as it produces a proper message; which reason
                // applies depends on the corpus file.
                const QString message = bitmapMessage(reading, refusal);
                QVERIFY2(message.startsWith(QStringLiteral("Impossible d'afficher l'image « ")),
                    qPrintable(message));
            }
        }
    }

    // Each refusal in the error box's words, its figures in place, byte for byte.
    void refusalWords_data()
    {
        using Reason = BitmapRefusal::Reason;
        QTest::addColumn<BitmapRefusal>("refusal");
        QTest::addColumn<QString>("reason");
        // Each row stores the refusal together with its expected sentence; designated initialisers
        // leave the other fields at their defaults.
        const auto add = [](const char *name, BitmapRefusal refusal, const char *reason) {
            QTest::newRow(name) << refusal << QString::fromUtf8(reason);
        };
        add("missing", { .reason = Reason::Missing }, "le fichier est introuvable");
        add("folder", { .reason = Reason::Folder }, "c'est un dossier, pas un fichier");
        add("pipe", { .reason = Reason::NotRegularFile }, "ce n'est pas un fichier ordinaire");
        add("denied", { .reason = Reason::ReadingDenied }, "la lecture du fichier n'est pas permise");
        add("cannot open",
            { .reason = Reason::CannotOpen, .systemError = QStringLiteral("Input/output error") },
            "le fichier ne peut pas être ouvert (Input/output error)");
        add("cannot open, no words", { .reason = Reason::CannotOpen }, "le fichier ne peut pas être ouvert");
        add("empty", { .reason = Reason::Empty }, "le fichier est vide");
        add("no BMP", { .reason = Reason::NotBitmap }, "ce n'est pas un fichier BMP");
        add("header cut", { .reason = Reason::HeaderCut },
            "le fichier est tronqué : son en-tête est incomplet");
        add("header size", { .reason = Reason::HeaderSize, .bytes = 20 },
            "son en-tête BMP est invalide (en-tête de 20 octets)");
        add("dimensions", { .reason = Reason::Dimensions, .width = 0, .height = -3 },
            "son en-tête BMP est invalide (dimensions 0 × -3)");
        add("bits", { .reason = Reason::BitsPerPixel, .number = 7 },
            "son en-tête BMP est invalide (7 bits par pixel)");
        add("compression", { .reason = Reason::Compression, .number = 4 },
            "sa compression (type 4) n'est pas prise en charge");
        add("pixels in the header", { .reason = Reason::PixelsInHeader },
            "son en-tête BMP est invalide (les pixels commenceraient dans l'en-tête)");
        // Figures are grouped by threes with a narrow no-break space, so 7000 appears as 7 000 in
        // the expected text.
        add("truncated", { .reason = Reason::Truncated, .width = 7000, .height = 5000, .bytes = 104999999 },
            "le fichier est tronqué ou son en-tête est faux (7\u202f000 × 5\u202f000 pixels annoncés, "
            "104\u202f999\u202f999 octets "
            "en tout)");
        add("too large", { .reason = Reason::TooLarge, .width = 30000, .height = 30000, .number = 128 },
            "l'image est trop grande (30\u202f000 × 30\u202f000 pixels, plus que les 128 Mo permis)");
        add("unreadable", { .reason = Reason::Unreadable }, "son contenu ne se lit pas comme une image BMP");
        add("cannot read again", { .reason = Reason::CannotReread }, "le fichier ne peut pas être relu");
        add("colour past the palette", { .reason = Reason::ColourPastPalette, .number = 201, .colours = 4 },
            "le fichier est abîmé : un pixel a la couleur n° 201, sa palette n'en a que 4");
    }
    void refusalWords()
    {
        QFETCH(BitmapRefusal, refusal);
        QFETCH(QString, reason);
        QCOMPARE(bitmapRefusalReason(refusal), reason);
        // The file's name as it is, even with what looks like a place for a figure in it.
        const QString path = QStringLiteral("images/100%2 %1.bmp");
        // The path is put in with a single arg() on the template, which substitutes once, so the
        // "%2 %1" inside the name must reach the message unchanged.
        QCOMPARE(bitmapMessage(path, refusal),
            QStringLiteral("Impossible d'afficher l'image « %1 » : ").arg(QDir::toNativeSeparators(path))
                + reason + QLatin1Char('.'));
    }

    void unreadableFile()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, encoded(sample()));
        // Clearing every permission should make the file unreadable to an ordinary user.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        // If the file still opens, the account bypasses permissions, so there is no refusal to
        // observe.
        if (QFile probe(path); probe.open(QIODevice::ReadOnly)) {
            QSKIP("these rights read any file (root)");
        }
        const QString message = failureOf(path);
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
#ifdef Q_OS_UNIX
        QVERIFY2(message.contains(QStringLiteral("n'est pas permise")), qPrintable(message));
#endif
    }
};

// Registers the class with the shared test registry so it runs with the other suites.
REGISTER_TEST(BitmapFileTest);

#include "test_bitmap_file.moc"
