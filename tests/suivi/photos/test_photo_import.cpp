// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap/bitmap_file.h"
#include "game/picture_supply.h"
#include "registry.h"
#include "shell/screen_fit.h"
#include "suivi/photos/import_batch.h"
#include "suivi/photos/import_dialog.h"
#include "suivi/photos/import_panel.h"
#include "suivi/photos/picture_order.h"
#include "support/photo_bombs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// Tests turning photos into square pictures for the game and managing the folder that holds them:
// one photo at a time in both framings, bad or oversized inputs refused with a reason, long names
// shortened, and cancellation at each step. Further tests cover batches cancelled or abandoned
// midway, the panel and dialog a user drives, how new pictures are numbered after the existing
// ones, reordering by renaming with a full rollback on failure, and sending a picture to the
// trash. Input photos are made by running ImageMagick's convert or heif-enc as external programs,
// so both must be installed. Each test works inside its own temporary folders, and `side` is the
// largest picture side that every conversion is checked against.
constexpr int side = 750;

// Loose thresholds, so the red block still counts as red after JPEG compression and rescaling have
// blurred its colour.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 170 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// QProcess::execute returns -2 when the program cannot be started and -1 when it crashes, so a
// missing tool or a crash reads as failure, just like a non-zero exit code.
bool run(const QString &program, const QStringList &arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable file gives an empty array, which later comparisons then fail on rather than
    // crash.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // False also on a short write, so a test never goes on with a half-written input.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A JPEG with an EXIF orientation tag: an APP1 segment right after the start-of-image marker, holding a
// big-endian TIFF header and one directory entry (tag 0x0112, one SHORT).
QByteArray withOrientation(const QByteArray &jpeg, int orientation)
{
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);
    // The entry's four-byte value field carries the orientation as a big-endian SHORT, high byte
    // first: zero, then the orientation, then two bytes of padding.
    tiff += char(0);
    tiff += char(orientation);
    tiff += QByteArray(2, 0);
    tiff += QByteArray(4, 0);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The JPEG segment length is big-endian and counts its own two bytes along with the payload,
    // but not the marker.
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xFF);
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// A photo upright of the size given, blue with a red block over its top-left fifth (transparent
// instead of blue for `transparent`), made with ImageMagick into `path` with `extra` options before it.
bool makePhoto(const QString &path, QSize size, const QStringList &extra = {}, bool transparent = false)
{
    // The rectangle's corners are inclusive, hence the -1. For 400 × 300 this draws "rectangle 0,0
    // 79,59", exactly 80 × 60 pixels, which is a fifth of each side.
    const QString block
        = QStringLiteral("rectangle 0,0 %1,%2").arg(size.width() / 5 - 1).arg(size.height() / 5 - 1);
    // `extra` comes after the drawing, so options such as "-rotate -90" act on the finished
    // upright picture. That is how a photo stored sideways is made.
    return run(QStringLiteral("/usr/bin/convert"),
        QStringList { QStringLiteral("-size"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
            transparent ? QStringLiteral("xc:none") : QStringLiteral("xc:blue"), QStringLiteral("-fill"),
            QStringLiteral("red"), QStringLiteral("-draw"), block }
            + extra + QStringList { path });
}

// The files of a folder, sorted, hidden ones included: what a user finds there.
QStringList entries(const QString &folder)
{
    // Hidden and system entries are listed as well, so a leftover temporary file or stepped-aside
    // name would show up in a comparison.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A photos folder and a pictures folder inside one temporary directory. Both are made up front and
// removed with the directory when the test ends.
struct Photos
{
    QTemporaryDir dir;
    QString photos = dir.filePath(QStringLiteral("photos"));
    QString pictures = dir.filePath(QStringLiteral("images"));
    Photos()
    {
        QDir().mkpath(photos);
        QDir().mkpath(pictures);
    }
    QString photo(const QString &name) const { return QDir(photos).filePath(name); }
    QString picture(const QString &name) const { return QDir(pictures).filePath(name); }
};

} // namespace

class PhotoImportTest : public QObject
{
    Q_OBJECT

private slots:
    void largestSideIsTheDealsLargestCopy()
    {
        // Ties this test's `side` to the size the deal uses for the largest screen, so the
        // expected sizes below follow the game's own rule.
        QCOMPARE(largestCopy(largestScreen).width(), side);
        QCOMPARE(largestCopy(QSize(1024, 768)).width(), 200); // the deal's own figure for that screen
    }

    void photosBecomeUprightSquarePictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("upright");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("orientation"); // the EXIF tag written, 0 for none
        QTest::addColumn<bool>("transparent");

        const QSize photo(400, 300);
        // The stored image is 300 × 400, because the upright 400 × 300 was rotated by -90.
        // Orientation 6 says it should be shown turned back, so the red block only lands top-left
        // if the importer applies the tag.
        QTest::newRow("JPEG stored sideways, orientation 6")
            << "portrait.jpg" << photo << QStringList { "-rotate", "-90" } << 6 << false;
        QTest::newRow("CMYK JPEG") << "cmyk.jpg" << photo << QStringList { "-colorspace", "CMYK" } << 0
                                   << false;
        QTest::newRow("progressive JPEG")
            << "progressive.jpg" << photo << QStringList { "-interlace", "Plane" } << 0 << false;
        // Larger than `side` in both framings: the crop keeps min(750, 8000, 6000) = 750 and the
        // pad keeps min(750, 8000) = 750.
        QTest::newRow("8000 × 6000 JPEG") << "grand.jpg" << QSize(8000, 6000) << QStringList {} << 0 << false;
        QTest::newRow("1600 × 1200 JPEG, decoded at 5/8")
            << "cinq.jpg" << QSize(1600, 1200) << QStringList {} << 0 << false;
        QTest::newRow("3001 × 2001 JPEG, sides no multiple of 8")
            << "impair.jpg" << QSize(3001, 2001) << QStringList {} << 0 << false;
        QTest::newRow("PNG with transparency") << "transparent.png" << photo << QStringList {} << 0 << true;
        // Smaller than `side`, so nothing is enlarged: the crop gives min(750, 200, 150) = 150 and
        // the pad gives min(750, 200) = 200.
        QTest::newRow("16-bit PNG, smaller than the picture")
            << "profond.png" << QSize(200, 150) << QStringList { "-depth", "16" } << 0 << false;
        QTest::newRow("WebP") << "photo.webp" << photo << QStringList {} << 0 << false;
        QTest::newRow("TIFF") << "scan.tiff" << photo << QStringList {} << 0 << false;
        QTest::newRow("HEIC") << "iphone.heic" << photo << QStringList {} << 0 << false;
        // The options are heif-enc's for HEIC: a thumbnail of at most that many pixels a side.
        QTest::newRow("HEIC, its thumbnail large enough")
            << "vignette.heic" << QSize(2000, 1500) << QStringList { "-t", "1000" } << 0 << false;
        // With a 320-pixel thumbnail below the 750 needed, the picture must still come out at 750,
        // so the full image has to be decoded.
        QTest::newRow("HEIC, its thumbnail too small")
            << "petite-vignette.heic" << QSize(2000, 1500) << QStringList { "-t", "320" } << 0 << false;
        // Only the last dot ends the name, so the pictures are "éléphant.été.bmp" and
        // "éléphant.été (2).bmp".
        QTest::newRow("accented name, inner dot")
            << "éléphant.été.jpg" << photo << QStringList {} << 0 << false;
    }

    // Each photo in both framings: cropped first ("name.bmp"), then padded ("name (2).bmp").
    void photosBecomeUprightSquarePictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, upright);
        QFETCH(QStringList, options);
        QFETCH(int, orientation);
        QFETCH(bool, transparent);
        Photos work;
        const QString path = work.photo(name);
        // HEIC rows are made from an upright PNG by heif-enc, so for these rows `options` go to
        // heif-enc, not to convert.
        if (name.endsWith(QLatin1String(".heic"))) {
            const QString png = work.photo(QStringLiteral("source.png"));
            QVERIFY(makePhoto(QStringLiteral("PNG24:") + png, upright)); // heif-enc misreads a palette
            QVERIFY2(run(QStringLiteral("heif-enc"),
                         QStringList { QStringLiteral("-o"), path } + options + QStringList { png }),
                "heif-enc failed");
        } else {
            QVERIFY(makePhoto(path, upright, options, transparent));
        }
        // Only the JPEG row sets an orientation, and the segment is spliced into the file convert
        // already wrote.
        if (orientation) {
            QVERIFY(writeAll(path, withOrientation(readAll(path), orientation)));
        }

        // The stem ends at the last dot, for example "éléphant.été.jpg" gives "éléphant.été".
        const QString stem = name.left(name.lastIndexOf(QLatin1Char('.')));
        // Both framings write into the same folder, one after the other, so the second picture
        // finds the first one's name taken and gets " (2)".
        for (Framing framing : { Framing::Crop, Framing::Pad }) {
            const PhotoOutcome outcome = importPhoto(path, { work.pictures, framing, side });
            QCOMPARE(outcome.reason, QString());
            QCOMPARE(outcome.picture,
                framing == Framing::Crop ? stem + QStringLiteral(".bmp") : stem + QStringLiteral(" (2).bmp"));

            const QString written = work.picture(outcome.picture);
            // Byte 28 of a BMP is the bit count in the header after the 14-byte file header, so
            // this checks for 24-bit output whatever the source depth or alpha.
            QCOMPARE(quint8(readAll(written).at(28)), quint8(24)); // bits per pixel
            const QImage picture = loadBitmap(written).image; // the game's own checks
            // For a 400 × 300 photo the crop gives 300 and the pad gives 400. For 3001 × 2001 both
            // give 750.
            const int expectedSide = framing == Framing::Crop
                ? std::min({ side, upright.width(), upright.height() })
                : std::min(side, std::max(upright.width(), upright.height()));
            QCOMPARE(picture.size(), QSize(expectedSide, expectedSide));

            // The photo's corners, inside the white bands when padded.
            const int height
                = framing == Framing::Crop ? expectedSide : expectedSide * upright.height() / upright.width();
            const int top = (expectedSide - height) / 2;
            // Corners are sampled a twentieth inside the photo, away from blurred edges. For the
            // 300-pixel crop of 400 × 300, inset 15 puts the top-left sample at (15, 15). That
            // lies inside the red block, which after losing 50 columns to the crop spans x 0–29
            // and y 0–59.
            const int inset = expectedSide / 20;
            const QPoint topLeft(inset, top + inset);
            const QPoint others[] = { { expectedSide - 1 - inset, top + inset },
                { inset, top + height - 1 - inset }, { expectedSide - 1 - inset, top + height - 1 - inset } };
            QVERIFY2(isRed(picture.pixel(topLeft)), "the top-left corner is not red");
            for (QPoint corner : others) {
                QVERIFY2(!isRed(picture.pixel(corner)), "another corner is red: not upright");
                // A transparent photo's background must be flattened onto white, not black, so the
                // blank corners read exactly white.
                if (transparent) {
                    QCOMPARE(picture.pixel(corner), qRgb(255, 255, 255));
                }
            }
            // Skipped when the photo is about square and leaves no band. Otherwise the top centre
            // pixel must be the white padding.
            if (framing == Framing::Pad && top > 1) {
                QCOMPARE(picture.pixel(expectedSide / 2, 0), qRgb(255, 255, 255));
            }
        }
        // The game deals both.
        PictureSupply supply(work.pictures);
        supply.OpenListing();
        QVERIFY(!supply.LoadCurrent().image.isNull());
        supply.Advance();
        QVERIFY(!supply.LoadCurrent().image.isNull());
        // " (2).bmp" sorts before ".bmp" because a space comes before a dot.
        QCOMPARE(entries(work.pictures), QStringList({ stem + " (2).bmp", stem + ".bmp" }));
    }

    void badPhotosAreListedWithWhy()
    {
        Photos work;
        QVERIFY(makePhoto(work.photo(QStringLiteral("entier.jpg")), QSize(400, 300)));
        QByteArray whole = readAll(work.photo(QStringLiteral("entier.jpg")));
        // Half of a valid JPEG: it starts right but breaks partway, so it is reported as damaged
        // rather than unrecognised.
        QVERIFY(writeAll(work.photo(QStringLiteral("coupé.jpg")), whole.left(whole.size() / 2)));
        QVERIFY(writeAll(work.photo(QStringLiteral("notes.jpg")), "Liste des courses : pain, lait.\n"));
        QVERIFY(writeAll(work.photo(QStringLiteral("vide.png")), {}));
        // A directory carrying a photo's extension has to be refused as not a file.
        QDir().mkpath(work.photo(QStringLiteral("dossier.jpg")));
        // An HEIF box naming a brand libheif reads, with nothing decodable after it.
        QVERIFY(writeAll(work.photo(QStringLiteral("abîmée.heic")),
            QByteArray("\0\0\0\x18"
                       "ftypheic",
                12)
                + QByteArray("\0\0\0\0mif1heic", 12)));
        // The one good photo comes last, so the test shows that five failures before it do not
        // stop the batch.
        const QStringList names { "coupé.jpg", "notes.jpg", "vide.png", "dossier.jpg", "abîmée.heic",
            "entier.jpg" };
        QStringList paths;
        for (const QString &name : names) {
            paths << work.photo(name);
        }

        ImportBatch batch(paths, { work.pictures, Framing::Crop, side });
        QSignalSpy finished(&batch, &ImportBatch::finished);
        batch.start();
        QVERIFY(finished.wait(30000));
        const auto report = finished.at(0).at(0).value<ImportReport>();
        QCOMPARE(report.added, QStringList { "entier.bmp" });
        // Failures are reported in the order the photos were given, each by its file name alone,
        // and the failed photos leave nothing in the folder.
        QCOMPARE(reportText(report),
            QStringLiteral("1 image ajoutée.\n5 photos n'ont pas pu être ajoutées :\n"
                           "coupé.jpg : fichier abîmé\nnotes.jpg : format non reconnu\n"
                           "vide.png : le fichier est vide\ndossier.jpg : ce n'est pas un fichier\n"
                           "abîmée.heic : fichier abîmé"));
        QCOMPARE(entries(work.pictures), QStringList { "entier.bmp" });
    }

    void declaredSizesAreJudgedBeforeDecoding_data()
    {
        QTest::addColumn<QString>("kind"); // "jpeg", "progressive" or "grid"
        QTest::addColumn<QSize>("declared"); // the frame's, or the grid's output
        QTest::addColumn<QSize>("tiles"); // columns × rows of a grid of one 512 × 512 tile
        QTest::addColumn<int>("tileSays"); // the side the tile's size property gives it
        QTest::addColumn<QString>("reason"); // empty: added

        const QString tooLarge = QStringLiteral("image trop grande");
        // Each of these inputs stays small on disk while declaring a size whose decoded pixels
        // would need gigabytes.
        QTest::newRow("progressive JPEG declaring 45000 × 45000")
            << "progressive" << QSize(45000, 45000) << QSize() << 0 << tooLarge;
        QTest::newRow("JPEG declaring 20000 × 15000")
            << "jpeg" << QSize(20000, 15000) << QSize() << 0 << tooLarge;
        // Thirty-two 512-pixel tiles cover 16384 exactly, so the grid is consistent, but 16384 ×
        // 16384 is still refused for its size.
        QTest::newRow("HEIC grid of 32 × 32 references to one tile")
            << "grid" << QSize(16384, 16384) << QSize(32, 32) << 512 << tooLarge;
        QTest::newRow("HEIC grid of 32767 × 32767")
            << "grid" << QSize(32767, 32767) << QSize(64, 64) << 512 << tooLarge;
        const QString damaged = QStringLiteral("fichier abîmé");
        // Two 512-pixel tiles cover only 1024 of the declared 2048, which is inconsistent and so
        // reported as damaged.
        QTest::newRow("HEIC grid larger than its tiles cover")
            << "grid" << QSize(2048, 2048) << QSize(2, 2) << 512 << damaged;
        // Two columns already cover 1024 ≥ 1000, so the third column lies wholly outside the image
        // and the file counts as damaged.
        QTest::newRow("HEIC grid with a whole column of tiles to spare")
            << "grid" << QSize(1000, 900) << QSize(3, 2) << 512 << damaged;
        // 1024 references to a tile said to be 64 × 64 would decode 1024 pictures of 512 × 512.
        QTest::newRow("HEIC grid whose tile codes more than its size says")
            << "grid" << QSize(2048, 2048) << QSize(32, 32) << 64 << damaged;
        // Two 512-pixel tiles each way cover 1024 × 1024, enough for 1000 × 900 with the last row
        // and column cut. This is the one grid accepted.
        QTest::newRow("HEIC grid that its tiles cover, the last ones cut")
            << "grid" << QSize(1000, 900) << QSize(2, 2) << 512 << QString();
    }

    // A few kilobytes that would have the decoder allocate gigabytes are refused before it starts.
    void declaredSizesAreJudgedBeforeDecoding()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, declared);
        QFETCH(QSize, tiles);
        QFETCH(int, tileSays);
        QFETCH(QString, reason);
        Photos work;
        QByteArray bytes;
        if (kind == QLatin1String("grid")) {
            const QString png = work.photo(QStringLiteral("tuile.png"));
            const QString heic = work.photo(QStringLiteral("tuile.heic"));
            QImage tile(512, 512, QImage::Format_RGB32);
            tile.fill(Qt::blue);
            QVERIFY(tile.save(png));
            QVERIFY2(run(QStringLiteral("heif-enc"), { QStringLiteral("-o"), heic, png }), "heif-enc failed");
            // The arguments go as tile size, then rows from the height of `tiles`, then columns
            // from its width, then the declared output size.
            bytes = photo_bombs::heifGrid(
                readAll(heic), QSize(tileSays, tileSays), tiles.height(), tiles.width(), declared);
        } else {
            bytes = photo_bombs::jpegDeclaring(declared, kind == QLatin1String("progressive"));
        }
        QVERIFY(!bytes.isEmpty());
        // Keeps each case a small file, so a refusal has to rest on the declared size and not on
        // the file's own size.
        QVERIFY(bytes.size() < 64 * 1024);
        const QString photo = work.photo(kind == QLatin1String("grid") ? "photo.heic" : "photo.jpg");
        QVERIFY(writeAll(photo, bytes));

        const PhotoOutcome outcome = importPhoto(photo, { work.pictures, Framing::Crop, side });
        QCOMPARE(outcome.reason, reason);
        if (reason.isEmpty()) {
            const QImage picture = loadBitmap(work.picture(outcome.picture)).image;
            // The accepted 1000 × 900 grid is cropped to the centre square and scaled down to 750.
            QCOMPARE(picture.size(), QSize(side, side));
            const QRgb corner = picture.pixel(side - 1, side - 1); // the cut tile's own blue
            QVERIFY2(qBlue(corner) > 200 && qRed(corner) < 60 && qGreen(corner) < 60, "not the tile's blue");
        } else {
            // A refused photo leaves nothing behind, no partial picture and no temporary file.
            QCOMPARE(entries(work.pictures), QStringList());
        }
    }

    void longNamesAreShortenedToFit_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");

        const QString a(251, QLatin1Char('a'));
        // A name of 255 bytes. Both results come to 248 UTF-8 bytes: 244 + ".bmp", or 240 + "
        // (2).bmp".
        QTest::newRow("255 bytes") << a + ".jpg" << a.left(244) + ".bmp" << a.left(240) + " (2).bmp";
        // Shortening counts bytes, not characters: 122 × 2 + 4 = 248 and 120 × 2 + 8 = 248.
        const QString e = QString(QStringLiteral("é")).repeated(125); // two bytes each
        QTest::newRow("accents") << e + ".jpeg" << e.left(122) + ".bmp" << e.left(120) + " (2).bmp";
        const QString smile = QString(QStringLiteral("😀")).repeated(62); // four bytes, two UTF-16 units
        // QString::left counts UTF-16 units, so 2 × 61 keeps 61 whole emoji, which is 244 bytes.
        // The cut never splits a surrogate pair.
        QTest::newRow("characters beyond 16 bits")
            << smile + "abc.jpg" << smile.left(2 * 61) + ".bmp" << smile.left(2 * 60) + " (2).bmp";
        // With no dot, the whole 254-byte name is the stem and is cut like the others.
        QTest::newRow("no extension") << a + "bcd" << a.left(244) + ".bmp" << a.left(240) + " (2).bmp";
    }

    // Imported twice, a photo with the longest name a disk takes gives two pictures, both named after it.
    void longNamesAreShortenedToFit()
    {
        QFETCH(QString, photo);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Photos work;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(work.photo(photo), "PNG"));
        for (const QString &expected : { first, second }) {
            const PhotoOutcome outcome
                = importPhoto(work.photo(photo), { work.pictures, Framing::Crop, side });
            QCOMPARE(outcome.reason, QString());
            QCOMPARE(outcome.picture, expected);
            QVERIFY(!loadBitmap(work.picture(expected)).image.isNull());
        }
        // The second import must not overwrite the first, so both shortened names stay side by
        // side.
        QCOMPARE(entries(work.pictures), QStringList({ second, first }));
    }

    void nothingIsWrittenOnceCancelled_data()
    {
        QTest::addColumn<int>("cancelAtStep");
        QTest::newRow("before reading") << 1;
        QTest::newRow("once read") << 2;
        QTest::newRow("before the file is whole") << 3;
    }

    void nothingIsWrittenOnceCancelled()
    {
        QFETCH(int, cancelAtStep);
        Photos work;
        QVERIFY(makePhoto(work.photo(QStringLiteral("chat.jpg")), QSize(400, 300)));
        int step = 0;
        const PhotoOutcome outcome = importPhoto(work.photo(QStringLiteral("chat.jpg")),
            { work.pictures, Framing::Crop, side }, [&] { return ++step >= cancelAtStep; });
        QVERIFY(outcome.cancelled);
        QCOMPARE(outcome.picture, QString());
        // Whichever step the cancel comes at, the folder stays empty, with no partial file.
        QCOMPARE(entries(work.pictures), QStringList());
    }

    void cancellingABatchKeepsTheFinishedPictures()
    {
        Photos work;
        QVERIFY(makePhoto(work.photo(QStringLiteral("0.jpg")), QSize(2000, 1500)));
        QStringList paths;
        // Ten copies of one 2000 × 1500 photo, so every conversion takes about as long as the
        // others.
        for (int i = 0; i < 10; ++i) {
            paths << work.photo(QStringLiteral("%1.jpg").arg(i));
            if (i > 0) {
                QVERIFY(QFile::copy(paths.first(), paths.last()));
            }
        }
        ImportBatch batch(paths, { work.pictures, Framing::Crop, side });
        // Cancelled on the batch's own thread the moment its first picture is written.
        connect(
            &batch, &ImportBatch::photoDone, &batch,
            [&batch](int index) {
                if (index == 0) {
                    batch.cancel();
                }
            },
            Qt::DirectConnection);
        QSignalSpy finished(&batch, &ImportBatch::finished);
        batch.start();
        QVERIFY(finished.wait(30000));
        const auto report = finished.at(0).at(0).value<ImportReport>();
        QVERIFY(report.cancelled);
        // Photos converted after the cancel are not written, even when a picture thread has
        // already finished them.
        QCOMPARE(report.added, QStringList { "0.bmp" });
        QCOMPARE(reportText(report), QStringLiteral("Ajout annulé : 1 image ajoutée sur 10."));
        QCOMPARE(entries(work.pictures), QStringList { "0.bmp" });
        QVERIFY(!loadBitmap(work.picture(QStringLiteral("0.bmp"))).image.isNull());
    }

    // The panel as the pictures page hosts it: photos dropped from a file manager, then the button.
    void panelAddsDroppedAndChosenPhotos()
    {
        Photos work;
        QVERIFY(makePhoto(work.photo(QStringLiteral("chat.jpg")), QSize(400, 300)));
        QVERIFY(makePhoto(work.photo(QStringLiteral("chien.png")), QSize(300, 400)));
        QVERIFY(writeAll(work.photo(QStringLiteral("notes.jpg")), "texte"));
        // An INI file in the temporary folder holds the remembered framing, so the user's own
        // settings are left alone.
        QSettings settings(work.dir.filePath(QStringLiteral("réglages.ini")), QSettings::IniFormat);
        QStringList chosen { work.photo(QStringLiteral("chat.jpg")) };
        QStringList startFolders;
        // The chooser stands in for the file dialog: it records the folder it was asked to open on
        // and returns `chosen`.
        ImportPanel panel({ &settings,
            [&](QWidget *, const QString &start) {
                startFolders << start;
                return chosen;
            },
            side });
        panel.setFolder(work.pictures);
        panel.show();
        QSignalSpy added(&panel, &ImportPanel::picturesAdded);

        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(work.photo(QStringLiteral("chat.jpg"))),
            QUrl::fromLocalFile(work.photo(QStringLiteral("chien.png"))),
            QUrl::fromLocalFile(work.photo(QStringLiteral("notes.jpg"))) });
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&panel, &enter);
        // The drag must be accepted on entry, or the drop that follows would never reach the
        // panel.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(&panel, &drop);
        auto *dialog = panel.findChild<ImportDialog *>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->framing(), Framing::Crop); // the first time
        // The dialog's framing is what the batch uses, so chien.png, 300 × 400, comes out padded
        // to 400 × 400, as checked below.
        dialog->setFraming(Framing::Pad);
        QTest::mouseClick(dialog->startButton(), Qt::LeftButton);
        QVERIFY(added.wait(30000));
        QCOMPARE(added.at(0).at(0).toStringList(), QStringList({ "chat.bmp", "chien.bmp" }));
        QCOMPARE(dialog->reportLabel()->text(),
            QStringLiteral(
                "2 images ajoutées.\n1 photo n'a pas pu être ajoutée :\nnotes.jpg : format non reconnu"));
        // Once the batch is done, the cancel button turns into a close button.
        QCOMPARE(dialog->cancelButton()->text(), QStringLiteral("Fermer"));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel.findChild<ImportDialog *>()); // closed, and gone

        // The button goes through the chooser, which returns chat.jpg again. The new picture is
        // "chat (2).bmp" because chat.bmp is taken.
        QTest::mouseClick(panel.addButton(), Qt::LeftButton);
        dialog = panel.findChild<ImportDialog *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->framing(), Framing::Pad); // remembered
        dialog->start();
        QVERIFY(added.wait(30000));
        QCOMPARE(added.at(1).at(0).toStringList(), QStringList { "chat (2).bmp" });
        QCOMPARE(entries(work.pictures), QStringList({ "chat (2).bmp", "chat.bmp", "chien.bmp" }));
        QCOMPARE(loadBitmap(work.picture(QStringLiteral("chien.bmp"))).image.size(), QSize(400, 400));

        // The chooser opened on the system's pictures folder, then on the folder photos were chosen from.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel.findChild<ImportDialog *>());
        // An empty choice only serves to record the chooser's start folder once more.
        chosen.clear();
        QTest::mouseClick(panel.addButton(), Qt::LeftButton);
        // Only two start folders are recorded, because the dropped photos never went through the
        // chooser.
        QCOMPARE(startFolders,
            QStringList({ QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), work.photos }));
    }

    // New photos come last in the game's order where the adult numbered the pictures, and the report says
    // where; a folder named otherwise takes them by their names; a missing folder is made for them.
    void newPhotosComeLast_data()
    {
        QTest::addColumn<QStringList>("pictures"); // null: no picture folder at all
        QTest::addColumn<QStringList>("photos");
        QTest::addColumn<QStringList>("order"); // the game's order afterwards
        QTest::addColumn<QString>("said"); // the report's line after the count; empty: none
        const QStringList photos { "20240512_143000.jpg", "camera.jpg" };
        // Numbering continues after the highest number, 23, not after the count of pictures. The
        // width stays at two digits and each photo keeps its whole name after the number.
        QTest::newRow("numbered")
            << QStringList { "01-chat.bmp", "02-chien.bmp", "23-zèbre.bmp" } << photos
            << QStringList { "01-chat.bmp", "02-chien.bmp", "23-zèbre.bmp", "24-20240512_143000.bmp",
                   "25-camera.bmp" }
            << "Elles viennent en dernier dans l'ordre du jeu, de la 24e à la 25e place.";
        QTest::newRow("numbered, one photo")
            << QStringList { "01-chat.bmp", "02-chien.bmp" } << QStringList { "camera.jpg" }
            << QStringList { "01-chat.bmp", "02-chien.bmp", "03-camera.bmp" }
            << "Elle vient en dernier dans l'ordre du jeu, à la 3e place.";
        // Pictures without numbers keep their names, so new ones fall into name order among them.
        QTest::newRow("named") << QStringList { "ane.bmp", "zebre.bmp" } << photos
                               << QStringList { "20240512_143000.bmp", "ane.bmp", "camera.bmp", "zebre.bmp" }
                               << QString();
        // A single picture without a number is enough for the folder to be treated as named.
        QTest::newRow("partly numbered")
            << QStringList { "01-chat.bmp", "zebre.bmp" } << QStringList { "camera.jpg" }
            << QStringList { "01-chat.bmp", "camera.bmp", "zebre.bmp" } << QString();
        QTest::newRow("empty") << QStringList {} << QStringList { "camera.jpg" }
                               << QStringList { "camera.bmp" } << QString();
        // A null list here creates no picture at all. The folder itself is removed at the start of
        // the test, for this tag only.
        QTest::newRow("no folder") << QStringList() << QStringList { "camera.jpg" }
                                   << QStringList { "camera.bmp" }
                                   << "Le dossier des images a été créé : %1.";
    }
    void newPhotosComeLast()
    {
        QFETCH(QStringList, pictures);
        QFETCH(QStringList, photos);
        QFETCH(QStringList, order);
        QFETCH(QString, said);
        Photos work;
        if (QTest::currentDataTag() == QLatin1String("no folder")) {
            QVERIFY(QDir(work.pictures).removeRecursively());
            // The report shows the folder in native separators, so the expected line is filled in
            // the same way.
            said = said.arg(QDir::toNativeSeparators(work.pictures));
        }
        for (const QString &name : pictures) {
            QVERIFY(QImage(8, 8, QImage::Format_RGB888).save(work.picture(name), "BMP"));
        }
        QStringList paths;
        for (const QString &name : photos) {
            QVERIFY(makePhoto(work.photo(name), QSize(40, 30)));
            paths << work.photo(name);
        }
        ImportBatch batch(paths, { work.pictures, Framing::Crop, side });
        QSignalSpy finished(&batch, &ImportBatch::finished);
        batch.start();
        QVERIFY(finished.wait(30000));

        // The order is taken as the game deals it, from a snapshot of the folder, rather than from
        // the report.
        QCOMPARE(PictureSupply::dealtNames(takeSnapshot(work.pictures)), order);
        const QStringList lines
            = reportText(finished.at(0).at(0).value<ImportReport>()).split(QLatin1Char('\n'));
        // `value` gives an empty string when the report has no second line, which matches rows
        // that expect nothing said.
        QCOMPARE(lines.value(1), said);
    }

    // The choices and the report say everything in the dialog itself, the report scrolling where it is long.
    void dialogSaysItAllOnScreen()
    {
        Photos work;
        QStringList paths;
        for (int i = 0; i < 40; ++i) {
            paths << work.photo(QStringLiteral("photo-%1-au-nom-bien-long-pour-la-ligne.jpg").arg(i));
            // Forty photos that all fail, each with a long name, make a report taller than any
            // screen.
            QVERIFY(writeAll(paths.last(), "pas une photo"));
        }
        ImportDialog dialog(paths, work.pictures, nullptr, side);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList shown;
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            shown << label->text();
        }
        QVERIFY2(
            shown.contains(QStringLiteral("garde le centre de la photo et coupe ce qui dépasse du carré")),
            qPrintable(shown.join(QLatin1Char('|'))));
        QVERIFY(shown.contains(QStringLiteral("garde toute la photo et remplit le reste du carré de blanc")));

        QSignalSpy finished(&dialog, &ImportDialog::batchFinished);
        dialog.start();
        QVERIFY(finished.wait(30000));
        // The dialog, frame included, must fit the screen's available area even with such a long
        // report.
        const QRect screen = dialog.screen()->availableGeometry();
        QVERIFY2(screen.contains(dialog.frameGeometry()),
            qPrintable(QStringLiteral("%1 %2").arg(
                QDebug::toString(screen), QDebug::toString(dialog.frameGeometry()))));
        auto *area = dialog.findChild<QScrollArea *>(QStringLiteral("reportArea"));
        QVERIFY(area && area->isVisible());
        // The report area must lie wholly inside the dialog, not be cut off by the dialog's own
        // edge.
        QVERIFY(dialog.rect().contains(QRect(area->mapTo(&dialog, QPoint(0, 0)), area->size())));
        // All of it is there to read: in view, or by scrolling.
        QVERIFY(area->verticalScrollBar()->maximum() > 0
            || area->viewport()->height() >= dialog.reportLabel()->heightForWidth(area->viewport()->width()));
        QVERIFY(area->verticalScrollBar()->maximum() > 0); // forty failures do not fit on the screen
    }

    void closingTheDialogMidBatchLeavesWholePictures()
    {
        Photos work;
        QVERIFY(makePhoto(work.photo(QStringLiteral("0.jpg")), QSize(2000, 1500)));
        QStringList paths { work.photo(QStringLiteral("0.jpg")) };
        for (int i = 1; i < 10; ++i) {
            paths << work.photo(QStringLiteral("%1.jpg").arg(i));
            QVERIFY(QFile::copy(paths.first(), paths.last()));
        }
        ImportDialog dialog(paths, work.pictures, nullptr, side);
        dialog.show();
        dialog.start();
        // The third photo held as it starts, so that the dialog closes with a photo under way however fast
        // the picture threads are.
        auto *batch = dialog.findChild<ImportBatch *>();
        QVERIFY(batch);
        // The third photo is held on its picture thread when it starts, so closing the dialog
        // surely finds a photo under way.
        QSemaphore thirdStarted, letGo;
        QObject::connect(
            batch, &ImportBatch::photoStarted, batch,
            [&](int index) {
                if (index == 2) {
                    thirdStarted.release();
                    letGo.tryAcquire(1, 120000); // a bound, so that a batch that waits fails the test
                }
            },
            Qt::DirectConnection);
        QVERIFY(QTest::qWaitFor([&] { return thirdStarted.available() == 1; }, 30000));
        QTRY_VERIFY(!dialog.currentPhoto()->text().isEmpty()); // a photo under way
        QSignalSpy finished(&dialog, &ImportDialog::batchFinished);
        // Closing reports at once, cancelled, and before the held photo is let go. The report
        // cannot wait for the photo under way.
        dialog.reject();
        // Let go only after the close, so the held photo finishes after the cancel and must then
        // not be written.
        letGo.release();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(finished.size(), 1);
        QVERIFY(finished.at(0).at(0).value<ImportReport>().cancelled);
        QCoreApplication::processEvents(); // the thread's own word about its end: not a second report
        QCOMPARE(finished.size(), 1);
        for (const QString &name : entries(work.pictures)) {
            QVERIFY2(name.endsWith(QLatin1String(".bmp")), qPrintable(name)); // no temporary file
            QVERIFY(!loadBitmap(work.picture(name)).image.isNull());
        }
        // Once the photo under way has ended, the folder holds what the report named, and no more.
        QTRY_VERIFY_WITH_TIMEOUT(
            !qApp->findChild<ImportBatch *>(QString(), Qt::FindDirectChildrenOnly), 30000);
        // The folder holds exactly the pictures the report named, in the same sorted order, so
        // nothing written after the cancel is kept.
        QCOMPARE(entries(work.pictures), finished.at(0).at(0).value<ImportReport>().added);
    }

    // Escape while a photo is under way: the dialog closes without waiting for it, and it is never written.
    void escapeDropsThePhotoUnderWay()
    {
        Photos work;
        QVERIFY(makePhoto(work.photo(QStringLiteral("0.jpg")), QSize(400, 300)));
        QVERIFY(QFile::copy(work.photo(QStringLiteral("0.jpg")), work.photo(QStringLiteral("1.jpg"))));
        auto *dialog
            = new ImportDialog({ work.photo(QStringLiteral("0.jpg")), work.photo(QStringLiteral("1.jpg")) },
                work.pictures, nullptr, side);
        // The dialog deletes itself on closing, which lets the test see that the batch outlives
        // it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        dialog->start();
        // A guarded pointer, so the test can watch the batch go once its thread ends.
        const QPointer<ImportBatch> batch = dialog->findChild<ImportBatch *>();
        QVERIFY(batch);
        // The first photo held on the batch's thread, as a long decode would hold it, until let go.
        QSemaphore underWay, letGo;
        connect(
            batch, &ImportBatch::photoStarted, batch,
            [&](int) {
                underWay.release();
                letGo.tryAcquire(1, 120000); // a bound for a batch that waits, so that the test fails
            },
            Qt::DirectConnection);
        QTRY_VERIFY_WITH_TIMEOUT(underWay.available() == 1, 30000);
        QSignalSpy finished(dialog, &ImportDialog::batchFinished);

        // Escape closes the dialog and gives the cancelled report straight away, while the first
        // photo is still held.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(reportText(finished.at(0).at(0).value<ImportReport>()),
            QStringLiteral("Ajout annulé : 0 images ajoutées sur 2."));
        QTRY_VERIFY(!dialog->isVisible());

        letGo.release();
        QTRY_VERIFY_WITH_TIMEOUT(batch.isNull(), 30000); // its thread ended, and it went with it
        // The photo that was under way finishes after the cancel, yet nothing is written.
        QCOMPARE(entries(work.pictures), QStringList());
    }

    void numberPrefix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("withoutPrefix");
        QTest::newRow("ours, two digits") << "03-chat.bmp"
                                          << "chat.bmp";
        QTest::newRow("ours, three digits") << "103-chat.bmp"
                                            << "chat.bmp";
        // Only the first number prefix is taken off, so "01-02-chat.bmp" keeps "02-chat.bmp".
        QTest::newRow("ours, only once") << "01-02-chat.bmp"
                                         << "02-chat.bmp";
        QTest::newRow("a phone's") << "20240512_143000.bmp"
                                   << "20240512_143000.bmp";
        QTest::newRow("a date") << "2024-05-12.bmp"
                                << "2024-05-12.bmp";
        QTest::newRow("digits, no separator") << "3chats.bmp"
                                              << "3chats.bmp";
        QTest::newRow("one digit and a space") << "3 chats.bmp"
                                               << "3 chats.bmp";
        // A prefix with nothing after it is left as it is, so the name never becomes just ".bmp".
        QTest::newRow("nothing after it") << "01-.bmp"
                                          << "01-.bmp";
    }
    void numberPrefix()
    {
        QFETCH(QString, name);
        QFETCH(QString, withoutPrefix);
        QCOMPARE(withoutNumberPrefix(name), withoutPrefix);
        // With 120 pictures the number takes three digits, so 7 becomes "007-". The result is the
        // same whether or not the name had a prefix before.
        QCOMPARE(numberedName(name, 7, 120), QStringLiteral("007-") + withoutPrefix);
    }

    void movingRenamesWithNumbers_data()
    {
        QTest::addColumn<QStringList>("names"); // in the game's order
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected"); // the new order
        QTest::addColumn<QStringList>("others"); // entries the game steps over, kept as they are

        // Moving the last picture to the front numbers every picture in the new order.
        QTest::newRow("last to first")
            << QStringList { "chat.bmp", "chien.bmp", "oiseau.bmp" } << 2 << 0
            << QStringList { "01-oiseau.bmp", "02-chat.bmp", "03-chien.bmp" } << QStringList {};
        // "7_chien" does not count as one of these prefixes and is kept whole. "012-" is replaced,
        // and the upper-case extension is kept as it is.
        QTest::newRow("our numbers replaced, the rest kept")
            << QStringList { "01-chat.bmp", "7_chien.bmp", "012-vache.BMP" } << 0 << 1
            << QStringList { "01-7_chien.bmp", "02-chat.bmp", "03-vache.BMP" } << QStringList {};
        QTest::newRow("a phone's names kept whole")
            << QStringList { "20240512_143000.bmp", "20240513_090000.bmp" } << 1 << 0
            << QStringList { "01-20240513_090000.bmp", "02-20240512_143000.bmp" } << QStringList {};
        // After the move, the files swap names. Only the content check further down shows that
        // they really traded places.
        QTest::newRow("two pictures trade names")
            << QStringList { "01-chat.bmp", "02-chat.bmp" } << 1 << 0
            << QStringList { "01-chat.bmp", "02-chat.bmp" } << QStringList {};
        // A folder already holds "01-chien.bmp" and is left untouched, so the picture takes
        // "01-chien (2).bmp".
        QTest::newRow("a name held by a folder stays its own")
            << QStringList { "chat.bmp", "chien.bmp" } << 1 << 0
            << QStringList { "01-chien (2).bmp", "02-chat.bmp" } << QStringList { "01-chien.bmp" };
        QStringList hundred, moved;
        for (int i = 0; i < 100; ++i) {
            hundred << QStringLiteral("p%1.bmp").arg(i);
        }
        // With 100 pictures every number takes three digits: "001-p99.bmp" first, then
        // "002-p0.bmp" through "100-p98.bmp".
        moved << "001-p99.bmp";
        for (int i = 0; i < 99; ++i) {
            moved << QStringLiteral("%1-p%2.bmp").arg(i + 2, 3, 10, QLatin1Char('0')).arg(i);
        }
        QTest::newRow("three digits past 99") << hundred << 99 << 0 << moved << QStringList {};
    }

    void movingRenamesWithNumbers()
    {
        QFETCH(QStringList, names);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, others);
        QTemporaryDir dir;
        for (const QString &name : names) {
            // Each file's content is its original name, so after renaming the content shows which
            // picture now has which name.
            QVERIFY(writeAll(dir.filePath(name), name.toUtf8())); // each file's content says which it was
        }
        for (const QString &name : others) {
            QVERIFY(QDir(dir.path()).mkdir(name));
        }
        const QStringList order = movedOrder(names, from, to);
        const Renaming renaming = applyOrder(dir.path(), order);
        QCOMPARE(renaming.error, QString());
        QCOMPARE(renaming.names, expected);
        QStringList onDisk = expected + others;
        onDisk.sort();
        QCOMPARE(entries(dir.path()), onDisk);
        for (int i = 0; i < order.size(); ++i) {
            // Picture i under its new name must hold what the i-th entry of the requested order
            // held before.
            QCOMPARE(readAll(dir.filePath(expected.at(i))), order.at(i).toUtf8());
        }
    }

    // A renaming that fails halfway is taken back: every picture keeps its first name and content, none is
    // left stepped aside as "~chat.bmp", and the error says which picture failed.
    void aFailedMovingChangesNothing_data()
    {
        QTest::addColumn<QStringList>("names"); // in the game's order, as listed
        QTest::addColumn<QString>("removed"); // gone between the listing and the moving
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("failing");
        // The longest name a folder takes here is 255 bytes: "~" or "03-" before it makes it too long.
        const QString tooLongToStepAside = QString(251, QLatin1Char('x')) + QStringLiteral(".bmp");
        // 249 + 4 = 253 bytes, and "03-" or "01-" in front makes 256, one more than a name may
        // have.
        const QString tooLongToNumber = QString(249, QLatin1Char('x')) + QStringLiteral(".bmp");
        QTest::newRow("a picture removed meanwhile")
            << QStringList { "a.bmp", "b.bmp", "c.bmp" } << "b.bmp" << 2 << 0 << "b.bmp";
        QTest::newRow("a name too long to step aside") << QStringList { "a.bmp", "c.bmp", tooLongToStepAside }
                                                       << QString() << 1 << 0 << tooLongToStepAside;
        QTest::newRow("a name too long once numbered")
            << QStringList { "a.bmp", "b.bmp", tooLongToNumber } << QString() << 1 << 0 << tooLongToNumber;
        QTest::newRow("two pictures traded names before the failure") << QStringList { "01-chat.bmp",
            "02-chat.bmp", tooLongToNumber } << QString() << 0 << 1 << tooLongToNumber;
    }
    void aFailedMovingChangesNothing()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, removed);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, failing);
        QTemporaryDir dir;
        for (const QString &name : names) {
            QVERIFY(writeAll(dir.filePath(name), name.toUtf8()));
        }
        // Removed after the order was worked out from the full list, as if another program had
        // deleted it meanwhile.
        QVERIFY(removed.isEmpty() || QFile::remove(dir.filePath(removed)));
        const Renaming renaming = applyOrder(dir.path(), movedOrder(names, from, to));
        QCOMPARE(renaming.error,
            QStringLiteral("« %1 » n'a pas pu être renommée ; l'ordre des images n'a pas changé.")
                .arg(failing));
        QStringList left = names;
        left.removeAll(removed);
        left.sort();
        // Every remaining picture is back under its first name, with no stepped-aside or partly
        // numbered file left over.
        QCOMPARE(entries(dir.path()), left);
        for (const QString &name : std::as_const(left)) {
            QCOMPARE(readAll(dir.filePath(name)), name.toUtf8());
        }
        // Even on failure the names returned are the order that was asked for, not what is on
        // disk.
        QCOMPARE(renaming.names, movedOrder(names, from, to));
    }

    void removingSendsToTheTrash()
    {
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("données"));
        const QString folder = dir.filePath(QStringLiteral("images"));
        QDir().mkpath(home);
        QDir().mkpath(folder);
        // Saved so it can be put back. Pointing the variable at a temporary folder makes the trash
        // land there, not in the user's own.
        const QByteArray previous = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home));
        QVERIFY(writeAll(QDir(folder).filePath(QStringLiteral("02-chat.bmp")), "chat"));
        QVERIFY(writeAll(QDir(folder).filePath(QStringLiteral("01-chien.bmp")), "chien"));
        const QString reason = moveToTrash(folder, QStringLiteral("02-chat.bmp"));
        // The picture has already gone to the trash, so a second try must be refused with a
        // reason, not treated as done.
        const QString again = moveToTrash(folder, QStringLiteral("02-chat.bmp"));
        // QFile::link takes the target first. This makes "lien.bmp" point at a "parti.bmp" that
        // does not exist.
        QVERIFY(QFile::link(QDir(folder).filePath(QStringLiteral("parti.bmp")),
            QDir(folder).filePath(QStringLiteral("lien.bmp"))));
        const QString brokenLink = moveToTrash(folder, QStringLiteral("lien.bmp"));
        // Put back before any comparison, since a failing QCOMPARE returns from the test at once.
        qputenv("XDG_DATA_HOME", previous);
        QCOMPARE(reason, QString());
        QCOMPARE(again, QStringLiteral("l'image n'est plus dans le dossier"));
        QCOMPARE(brokenLink, QStringLiteral("ce lien ne mène plus à aucune image"));
        // The refused link stays in the folder, and only the trashed picture is gone.
        QCOMPARE(entries(folder), QStringList({ "01-chien.bmp", "lien.bmp" }));
        // The trash follows the freedesktop layout: the file under Trash/files with its name kept,
        // and a .trashinfo record under Trash/info.
        QCOMPARE(readAll(home + QStringLiteral("/Trash/files/02-chat.bmp")), QByteArray("chat"));
        QVERIFY(QFile::exists(home + QStringLiteral("/Trash/info/02-chat.bmp.trashinfo")));
    }
};

REGISTER_TEST(PhotoImportTest);
#include "test_photo_import.moc"
