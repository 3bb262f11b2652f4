// SPDX-License-Identifier: GPL-3.0-or-later
#include "bitmap_bytes.h"
#include "fixture.h"
#include "game/deal.h"
#include "game/picture_supply.h"
#include "journal/journal.h"
#include "platform/failure.h"
#include "platform/proportional.h"
#include "registry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A picture that carries its own file name in its pixels, so a test sees which file was read.
void writePicture(const QString &path)
{
    // The name is taken without its folder, so a picture reached through a link carries the
    // target's name: "s.bmp@../t.bmp" is read back as "t.bmp". Each UTF-16 unit becomes one pixel,
    // with its low byte in red and its high byte in green; "a.bmp" gives a 5 × 1 picture whose
    // first pixel is red 0x61.
    const QString name = QFileInfo(path).fileName();
    // A 24-bit format keeps each byte exactly through the BMP file, which lets nameIn read the
    // name back.
    QImage image(int(name.size()), 1, QImage::Format_RGB888);
    for (int i = 0; i < name.size(); ++i) {
        image.setPixel(i, 0, qRgb(name.at(i).unicode() & 0xff, name.at(i).unicode() >> 8, 0));
    }
    QVERIFY(image.save(path, "BMP"));
}

// Undoes writePicture, one character per pixel from red (low byte) and green (high byte). It only
// reads back the name if the picture was decoded at its own width, one pixel per character.
QString nameIn(const QImage &picture)
{
    QString name;
    for (int i = 0; i < picture.width(); ++i) {
        const QRgb pixel = picture.pixel(i, 0);
        name.append(QChar(char16_t(qRed(pixel) | qGreen(pixel) << 8)));
    }
    return name;
}

// Gives a file that holds no bitmap header, whatever its name, so a ".bmp" name on it makes the
// load fail.
void writeText(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture\n");
}

// Makes one folder entry from its description:
// "x.bmp" a picture (any other name: a text file), "x.bmp/" a folder, "x.bmp#" a truncated picture,
// "x.bmp|" a named pipe, "x.bmp@target" a symbolic link (a target "../t.bmp" is a picture made beside).
void makeEntry(const QDir &folder, const QString &description)
{
    // The name runs up to the first of the four marks: "s.bmp@../t.bmp" gives "s.bmp" and "x.bmp/"
    // gives "x.bmp"; a description with no mark is its own name.
    const QString name = description.section(QRegularExpression(QStringLiteral("[/#|@]")), 0, 0);
    const QString path = folder.filePath(name);
    // With no mark, the null QChar matches no branch, so the entry falls through to a picture or
    // text file by its extension.
    const QChar mark = description.size() > name.size() ? description.at(name.size()) : QChar();
    if (mark == QLatin1Char('/')) {
        QVERIFY(folder.mkdir(name));
    } else if (mark == QLatin1Char('#')) {
        // Written whole, then cut by two bytes, so the header promises more bytes than the file
        // holds.
        writePicture(path);
        QFile file(path);
        QVERIFY(file.resize(file.size() - 2));
#ifdef Q_OS_UNIX
    } else if (mark == QLatin1Char('|')) {
        // A named pipe would block a reader that opens it, so the supply must pass it by without
        // reading.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (mark == QLatin1Char('@')) {
        // The target is kept as written and resolved from the link's own folder, so "../t.bmp"
        // names the same file that the next line writes one level up.
        const QString target = description.mid(name.size() + 1);
        // Only a target outside the folder gets a picture; "l.bmp" (a link to itself), "gone.bmp"
        // (nothing there) and "." (a folder) are left as they are.
        if (target.startsWith(QLatin1String("../")) && target.endsWith(QLatin1String(".bmp"))) {
            writePicture(folder.filePath(target));
        }
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
#endif
    } else if (name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        writePicture(path);
    } else {
        writeText(path);
    }
}

// The images folder lies inside a temporary folder and exists only once make is called, which lets
// a test start with no folder at all.
class Fixture
{
public:
    // Members are built in declaration order: m_dir, then m_folder, then supply, which reads
    // m_folder's path. Moving supply above the private members would hand it an unbuilt path.
    Fixture()
        : m_folder(m_dir.filePath(QStringLiteral("images")))
        , supply(m_folder.path())
    { }
    void make(const QStringList &entries)
    {
        // "." makes the images folder itself, even when no entries are given.
        QVERIFY(m_folder.mkpath(QStringLiteral(".")));
        for (const QString &entry : entries) {
            makeEntry(m_folder, entry);
        }
    }
    QString path(const QString &name) const { return m_folder.filePath(name); }
    const QDir &folder() const { return m_folder; }

    // One deal's use of the supply. Gives the name read from the picture shown, or "!" followed by the
    // entry that was current when the load failed, after checking that the message names it.
    QString deal()
    {
        // Read before the load, because a successful deal advances and the name would then be the
        // next entry's.
        const QString current = supply.currentName();
        try {
            // The same order as a deal: load, then advance, then step over non-bitmaps. After a
            // failure this helper calls neither, yet the tables expect the following deal to go on
            // to the next picture.
            const QImage picture = supply.LoadCurrent().image;
            supply.Advance();
            supply.SkipNonBitmap();
            return nameIn(picture);
        } catch (const Failure &failure) {
            lastMessage = failure.message();
            // An empty current name means there is no entry at all, and the message must then
            // carry the general phrase instead.
            const QString named = current.isEmpty() ? QStringLiteral("Aucune image à afficher") : current;
            if (!lastMessage.contains(named)) {
                // A result that matches no expected entry, so QCOMPARE prints the faulty message.
                return QStringLiteral("! (message without %1: %2)").arg(named, lastMessage);
            }
            // With no current entry this gives "!" alone, as the tables write it.
            return QLatin1Char('!') + current;
        }
    }
    QStringList deals(int count)
    {
        QStringList shown;
        for (int i = 0; i < count; ++i) {
            shown << deal();
        }
        return shown;
    }

private:
    QTemporaryDir m_dir;
    QDir m_folder;

public:
    // Public so tests can drive the supply step by step; it must stay declared after m_folder.
    PictureSupply supply;
    QString lastMessage;
};

} // namespace

class PictureSupplyTest : public QObject
{
    Q_OBJECT

private slots:
    // Expected order: names compared case-insensitively, with ties settled by byte order ("A.bmp"
    // before "a.bmp"), and the sequence wraps at the end.
    void sequence_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a, b, c wrap around") << QStringList { "c.bmp", "a.bmp", "b.BMP" }
                                             << QStringList { "a.bmp", "b.BMP", "c.bmp", "a.bmp", "b.BMP" };
        QTest::newRow("a text file stepped over") << QStringList { "a.bmp", "notes.txt", "b.bmp" }
                                                  << QStringList { "a.bmp", "b.bmp", "a.bmp", "b.bmp" };
        QTest::newRow("non-bitmaps in a row, first and last") << QStringList { "0.txt", "a.bmp", "Thumbs.db",
            "desktop.ini", "x.txt", "b.bmp", "z.txt" } << QStringList { "a.bmp", "b.bmp", "a.bmp", "b.bmp" };
        QTest::newRow("a folder named x.bmp")
            << QStringList { "a.bmp", "x.bmp/", "b.bmp" } << QStringList { "a.bmp", "b.bmp", "a.bmp" };
        QTest::newRow("a single picture")
            << QStringList { "a.bmp" } << QStringList { "a.bmp", "a.bmp", "a.bmp" };
        QTest::newRow("c.Bmp offered")
            << QStringList { "a.bmp", "c.Bmp" } << QStringList { "a.bmp", "c.Bmp", "a.bmp" };
        // Only a final ".bmp" in any case qualifies; "bmp" has no extension, and "a.bmpx" and
        // "b.bmp.txt" end in something else.
        QTest::newRow("only the last extension counts")
            << QStringList { "bmp", "a.bmpx", "b.bmp.txt", "c.BmP" } << QStringList { "c.BmP", "c.BmP" };
        QTest::newRow("case ignored, then byte order") << QStringList { "b.bmp", "B.bmp", "a.bmp",
            "A.bmp" } << QStringList { "A.bmp", "a.bmp", "B.bmp", "b.bmp", "A.bmp" };
        // Compared in upper case, '_' (0x5F) follows 'Z' (0x5A); compared in lower case it would
        // come before 'a' (0x61).
        QTest::newRow("letters compared in upper case") << QStringList { "_b.bmp", "a.bmp", "Z.bmp",
            "0.bmp" } << QStringList { "0.bmp", "a.bmp", "Z.bmp", "_b.bmp", "0.bmp" };
        // '.' (0x2E) sorts before letters, so the hidden picture comes first.
        QTest::newRow("a hidden picture offered")
            << QStringList { "a.bmp", ".h.bmp" } << QStringList { ".h.bmp", "a.bmp", ".h.bmp" };
        QTest::newRow("a broken picture is passed")
            << QStringList { "a.bmp#", "b.bmp" } << QStringList { "!a.bmp", "b.bmp", "!a.bmp", "b.bmp" };
        QTest::newRow("the only picture broken")
            << QStringList { "a.bmp#" } << QStringList { "!a.bmp", "!a.bmp" };
        // Each deal gives "!" because there is no current entry to name.
        QTest::newRow("no bitmap file") << QStringList { "notes.txt", "x.bmp/" } << QStringList { "!", "!" };
#ifdef Q_OS_UNIX
        QTest::newRow("a named pipe p.bmp")
            << QStringList { "a.bmp", "p.bmp|", "b.bmp" } << QStringList { "a.bmp", "b.bmp", "a.bmp" };
        // A link to itself, a link to nothing and a link to a folder are each passed over without
        // a failure.
        QTest::newRow("looping, broken and folder links") << QStringList { "a.bmp", "l.bmp@l.bmp",
            "d.bmp@gone.bmp", "f.bmp@.", "z.bmp" } << QStringList { "a.bmp", "z.bmp", "a.bmp" };
        QTest::newRow("a link to a picture")
            << QStringList { "a.bmp", "s.bmp@../t.bmp" } << QStringList { "a.bmp", "t.bmp", "a.bmp" };
#endif
    }
    // Deals exactly as many times as the row lists, so a wrap or a repeat shows as an extra or a
    // missing name.
    void sequence()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, shown);
        Fixture fixture;
        fixture.make(entries);
        fixture.supply.OpenListing();
        // Each deal's result is compared in order, including the "!" entries.
        QCOMPARE(fixture.deals(int(shown.size())), shown);
    }

    // Every deal without a picture says so and looks again, so a picture added later is found.
    void noPicture_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no folder") << "none"
                                   << "est introuvable";
        QTest::newRow("an empty folder") << "empty"
                                         << "ne contient aucun fichier BMP";
        QTest::newRow("no bitmap file") << "text"
                                        << "ne contient aucun fichier BMP";
        QTest::newRow("a file in its place") << "file"
                                             << "n'est pas un dossier";
    }
    // The "file" setting puts a text file where the folder should be; "none" leaves the path
    // absent.
    void noPicture()
    {
        QFETCH(QString, setting);
        QFETCH(QString, reason);
        Fixture fixture;
        const QString folder = fixture.folder().path();
        if (setting == QLatin1String("file")) {
            writeText(folder);
        } else if (setting != QLatin1String("none")) {
            fixture.make(setting == QLatin1String("text") ? QStringList { "notes.txt" } : QStringList {});
        }
        // Opened once; the recovery later in this test has no second OpenListing, so the supply
        // must look again by itself.
        fixture.supply.OpenListing();
        QCOMPARE(fixture.deals(2), (QStringList { "!", "!" }));
        // The folder must appear in native separators between guillemets.
        QVERIFY2(fixture.lastMessage.contains(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(folder))),
            qPrintable(fixture.lastMessage));
        QVERIFY2(fixture.lastMessage.contains(reason), qPrintable(fixture.lastMessage));

        // Deleting only succeeds where a plain file stands; for a folder or a missing path it
        // fails, and make then reuses what is there.
        QFile::remove(folder);
        fixture.make({ "a.bmp" });
        QCOMPARE(fixture.deals(2), (QStringList { "a.bmp", "a.bmp" }));
    }

    // Messages name the folder as the user knows it, relative to the working directory.
    void namesTheFolderAsGiven()
    {
        // A default-built supply looks for "images" in the current directory, so the test moves
        // into an empty temporary one.
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // Puts the directory back on every exit, including the early return that QFAIL causes.
        const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });
        PictureSupply supply;
        supply.OpenListing();
        try {
            supply.LoadCurrent();
            QFAIL("loaded a picture from a missing folder");
        } catch (const Failure &failure) {
            // The message gives the folder as the user named it and, in parentheses, its full
            // native path.
            QCOMPARE(failure.message(),
                QStringLiteral("Aucune image à afficher : le dossier « images » est "
                               "introuvable (%1).")
                    .arg(QDir::toNativeSeparators(QDir::current().filePath(QStringLiteral("images")))));
        }
        // A text file named a.bmp, added with no new OpenListing: the next load must find it and
        // fail on it.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("images")));
        QFile text(QStringLiteral("images/a.bmp"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("text");
        text.close();
        try {
            supply.LoadCurrent();
            QFAIL("loaded a text file");
        } catch (const Failure &failure) {
            // The file is named by its path relative to the working directory, not by its full
            // path.
            const QString shown = QDir::toNativeSeparators(QStringLiteral("images/a.bmp"));
            QVERIFY2(failure.message().startsWith(
                         QStringLiteral("Impossible d'afficher l'image « %1 » : ").arg(shown)),
                qPrintable(failure.message()));
        }
    }

    // A picture added after the listing appears only once the sequence wraps: c comes first, then
    // a, then the new b.
    void picturesAddedShowAtTheWrap()
    {
        Fixture fixture;
        fixture.make({ "a.bmp", "c.bmp" });
        fixture.supply.OpenListing();
        QCOMPARE(fixture.deal(), QStringLiteral("a.bmp"));
        writePicture(fixture.path(QStringLiteral("b.bmp")));
        QCOMPARE(fixture.deals(4), (QStringList { "c.bmp", "a.bmp", "b.bmp", "c.bmp" }));
    }

    // b.bmp changes after a is shown, before its own load: its load fails, naming it, and the next deal
    // goes on with c.
    void changedBeforeLoad_data()
    {
        // Shared with changedBeforeStepOver: each row is one thing that takes b.bmp's place.
        changes();
    }
    void changedBeforeLoad()
    {
        Fixture fixture;
        fixture.make({ "a.bmp", "b.bmp", "c.bmp" });
        fixture.supply.OpenListing();
        QCOMPARE(fixture.deal(), QStringLiteral("a.bmp"));
        QFETCH(QString, change);
        // b.bmp is already the current entry, picked after a was shown.
        QVERIFY(QFile::remove(fixture.path(QStringLiteral("b.bmp"))));
        if (!change.isEmpty()) {
            makeEntry(fixture.folder(), change);
        }
        // The load of b fails and names it; c follows, and after the wrap b is no longer listed,
        // so a and c alternate.
        QCOMPARE(fixture.deals(4), (QStringList { "!b.bmp", "c.bmp", "a.bmp", "c.bmp" }));
    }

    // b.bmp changes between the advance onto it and the step over non-bitmaps: it is stepped over silently.
    void changedBeforeStepOver_data()
    {
        changes();
    }
    void changedBeforeStepOver()
    {
        Fixture fixture;
        fixture.make({ "a.bmp", "b.bmp", "c.bmp" });
        fixture.supply.OpenListing();
        QCOMPARE(nameIn(fixture.supply.LoadCurrent().image), QStringLiteral("a.bmp"));
        fixture.supply.Advance();
        // Advance moves onto b without checking what b is.
        QCOMPARE(fixture.supply.currentName(), QStringLiteral("b.bmp"));
        QFETCH(QString, change);
        QVERIFY(QFile::remove(fixture.path(QStringLiteral("b.bmp"))));
        if (!change.isEmpty()) {
            makeEntry(fixture.folder(), change);
        }
        // Here the change must be noticed without a failure, so the next deal shows c.
        fixture.supply.SkipNonBitmap();
        QCOMPARE(fixture.deals(3), (QStringList { "c.bmp", "a.bmp", "c.bmp" }));
    }

    // The last picture goes: the next deal names it, the one after finds no picture, then one comes back.
    void folderEmptiedAfterListing()
    {
        Fixture fixture;
        fixture.make({ "a.bmp" });
        fixture.supply.OpenListing();
        // Removed after the listing, so the supply still holds a.bmp as current.
        QVERIFY(QFile::remove(fixture.path(QStringLiteral("a.bmp"))));
        // The first deal fails naming a.bmp; the second looks again and finds no picture.
        QCOMPARE(fixture.deals(2), (QStringList { "!a.bmp", "!" }));
        QVERIFY2(fixture.lastMessage.contains(QStringLiteral("ne contient aucun fichier BMP")),
            qPrintable(fixture.lastMessage));
        // The picture comes back with no new OpenListing and is found by the next deal.
        fixture.make({ "b.bmp" });
        QCOMPARE(fixture.deal(), QStringLiteral("b.bmp"));
    }

private:
    // An empty string means b.bmp is only removed, with nothing put in its place.
    static void changes()
    {
        QTest::addColumn<QString>("change"); // what takes b.bmp's place, in makeEntry's terms
        QTest::newRow("removed") << "";
        QTest::newRow("a folder") << "b.bmp/";
#ifdef Q_OS_UNIX
        QTest::newRow("a named pipe") << "b.bmp|";
        QTest::newRow("a broken link") << "b.bmp@gone.bmp";
#endif
    }
};

REGISTER_TEST(PictureSupplyTest);

// Lets DealGeometry serve as a QTest data column.
Q_DECLARE_METATYPE(DealGeometry)

namespace {
// The geometry a deal gets from the window fitted to a screen (Image box, Panel1, the two factors).
DealGeometry screen(QSize imageBox, QSize box, QSize screenSize, qreal devicePixelRatio = 1)
{
    // The factors scale the window from its 650 × 500 layout; 1024 × 768 gives 1.575 across and
    // 1.536 down.
    return DealGeometry { imageBox, box, screenSize.width() / 650.0, screenSize.height() / 500.0,
        devicePixelRatio };
}

// A picture whose left half is white and right half black, with a fine pattern in the top rows.
quint32 halves(int width, int x, int y)
{
    // The top eight rows alternate white and 0x404040 pixel by pixel; below them the split falls
    // at width / 2, so for width 3 only x = 0 is white.
    if (y < 8) {
        return (x + y) % 2 ? 0xFFFFFF : 0x404040;
    }
    return x < width / 2 ? 0xFFFFFF : 0x000000;
}

void writeHalves(const QString &path, QSize size, int bitCount)
{
    bitmap_bytes::Layout layout;
    layout.width = size.width();
    layout.height = size.height();
    layout.bitCount = bitCount;
    // In the grey palette, index i is grey level i, so a colour's low byte is the index of the
    // same shade.
    if (bitCount == 8) {
        for (int i = 0; i < 256; ++i) {
            layout.palette.append(qRgb(i, i, i));
        }
    }
    const int width = size.width();
    QVERIFY(bitmap_bytes::write(path, layout, [width, bitCount](int x, int y) {
        const quint32 colour = halves(width, x, y);
        // For 8 bits the low byte is used as the palette index: 0xFF white, 0x40 grey, 0 black.
        return bitCount == 8 ? colour & 0xff : colour;
    }));
}

struct Dealt
{
    // A board for the four-object edition, whose object count sets the copies dealt.
    Board board { Edition::fourObjects() };
    QStringList errors;
};

// Deals once from a fresh journal and supply; errors passed to the reporter and a thrown Failure
// land in the same list.
void deal(Dealt &dealt, const QString &folder, const DealGeometry &geometry)
{
    Journal journal;
    PictureSupply supply(folder);
    supply.OpenListing();
    ScriptedRandom random;
    // Four zero draws; once they are used up ScriptedRandom gives 0 as well.
    random.draws = { 0, 0, 0, 0 };
    try {
        dealGame(dealt.board, journal, supply, random, geometry,
            [&dealt](const QString &message) { dealt.errors << message; });
    } catch (const Failure &failure) {
        dealt.errors << failure.message();
    }
}
} // namespace

// A deal decodes its picture at the size of the largest copy, in device pixels, and makes every copy from
// that; the copies' places and sizes still follow the file's own size.
class DealDecodingTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a window geometry with a picture size, from large photos to strips far
    // thinner than they are wide.
    void copiesAsFromTheWholePicture_data()
    {
        QTest::addColumn<DealGeometry>("geometry");
        QTest::addColumn<QSize>("picture");
        const DealGeometry small = screen({ 127, 127 }, { 129, 129 }, { 650, 500 });
        const DealGeometry usual = screen({ 127, 195 }, { 200, 198 }, { 1024, 768 });
        const DealGeometry dense = screen({ 127, 195 }, { 200, 198 }, { 1024, 768 }, 2);
        const DealGeometry large = screen({ 127, 195 }, { 750, 740 }, { 3840, 2160 });
        QTest::newRow("photo, 650 × 500") << small << QSize(3000, 2000);
        QTest::newRow("photo, 1024 × 768") << usual << QSize(3000, 2000);
        QTest::newRow("photo, 1024 × 768 at twice the pixels") << dense << QSize(3000, 2000);
        QTest::newRow("upright, 3840 × 2160") << large << QSize(1001, 3003);
        QTest::newRow("smaller than its copies") << usual << QSize(90, 70);
        QTest::newRow("a thin strip") << usual << QSize(2000, 3);
        // At 200000 × 3 any copy's box scales the height to under one pixel.
        QTest::newRow("a strip thinner than a pixel in every copy") << usual << QSize(200000, 3);
    }
    void copiesAsFromTheWholePicture()
    {
        QFETCH(DealGeometry, geometry);
        QFETCH(QSize, picture);
        QTemporaryDir dir;
        writeHalves(dir.filePath(QStringLiteral("p.bmp")), picture, 24);
        Dealt dealt;
        deal(dealt, dir.path(), geometry);
        QCOMPARE(dealt.errors, QStringList());

        // Without decoding to size: Qt's whole picture, scaled for each box as the slot draws it.
        const QImage whole(dir.filePath(QStringLiteral("p.bmp")), "BMP");
        // The rank-n placement is the largest copy; the decoded picture must fit it in device
        // pixels.
        const int n = dealt.board.objectCount();
        const RankPlacement largest = placementForRank(n, n, geometry);
        const QSize largestBox
            = ScaledPicture::devicePixels(QSize(largest.width, largest.height), geometry.devicePixelRatio);
        // expandedTo leaves largestBox unchanged only if the decoded picture is no larger in
        // either dimension.
        QVERIFY2(largestBox.expandedTo(dealt.board.currentPicture.size()) == largestBox,
            qPrintable(QStringLiteral("decoded at %1 × %2")
                           .arg(dealt.board.currentPicture.width())
                           .arg(dealt.board.currentPicture.height())));
        for (int k = 0; k < n; ++k) {
            const Slot &slot = dealt.board.slot({ Row::Source, k });
            const RankPlacement placement = placementForRank(slot.SlotRank, n, geometry);
            // Sizes and places follow the placement for the rank, whatever size the picture was
            // decoded at.
            QCOMPARE(QList<int>({ slot.width, slot.height, slot.top }),
                QList<int>({ placement.width, placement.height, placement.top }));
            const ScaledPicture fromWhole = ScaledPicture::forBox(whole, QSize(slot.width, slot.height));
            // Qt's whole picture scaled to this box shows nothing, so the dealt copy must show
            // nothing too.
            if (fromWhole.rendering().isNull()) {
                QVERIFY(slot.picture.rendering().isNull()); // too thin to show at all
                continue;
            }
            // The logical size must match the whole-picture scaling, and the device size must be
            // that size times the ratio.
            QCOMPARE(slot.picture.drawnSize(), fromWhole.rendering().size());
            QCOMPARE(slot.picture.rendering().deviceIndependentSize().toSize(), fromWhole.rendering().size());
            QCOMPARE(slot.picture.rendering().size(),
                ScaledPicture::devicePixels(fromWhole.rendering().size(), geometry.devicePixelRatio));
            // A picture smaller than its largest copy is held at its own size: 90 × 70 stays 90 ×
            // 70.
            if (slot.SlotRank == n) {
                // The picture is held at its largest copy's pixels, or as it is when no larger.
                QCOMPARE(
                    dealt.board.currentPicture.size(), picture.boundedTo(slot.picture.rendering().size()));
                // The largest copy's key must equal the held picture's cache key.
                QCOMPARE(slot.picture.pictureKey(), dealt.board.currentPicture.cacheKey());
            }
        }
    }

    // A page scanned at 600 dpi: beyond what Qt's reader allows at 32 bits a pixel, shown all the same.
    void scannedPage_data()
    {
        QTest::addColumn<int>("bitCount");
        QTest::newRow("8-bit grey") << 8;
        QTest::newRow("24-bit") << 24;
    }
    void scannedPage()
    {
        QFETCH(int, bitCount);
        QTemporaryDir dir;
        // 4960 × 7016 is 34,799,360 pixels, 139,197,440 bytes at four bytes a pixel.
        const QSize page(4960, 7016);
        writeHalves(dir.filePath(QStringLiteral("scan.bmp")), page, bitCount);
        Dealt dealt;
        deal(dealt, dir.path(), screen({ 127, 195 }, { 200, 198 }, { 1024, 768 }));
        QCOMPARE(dealt.errors, QStringList());
        for (int k = 0; k < dealt.board.objectCount(); ++k) {
            const Slot &slot = dealt.board.slot({ Row::Source, k });
            const QImage &shown = slot.picture.rendering();
            QCOMPARE(shown.size(), proportionalSize(page, QSize(slot.width, slot.height)));
            // Pixels 1 and width − 2 on the middle row keep clear of the edges, where smoothing
            // mixes colours, and of the patterned top rows.
            const int middle = shown.height() / 2;
            QCOMPARE(QColor(shown.pixel(1, middle)), QColor(Qt::white));
            QCOMPARE(QColor(shown.pixel(shown.width() - 2, middle)), QColor(Qt::black));
        }
    }

    // Cut short by one byte: refused, with its reason, before anything is decoded.
    void truncatedScanRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan.bmp"));
        bitmap_bytes::Layout layout;
        layout.width = 4960;
        layout.height = 7016;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the header is written; the resize supplies the rest as zero bytes.
        file.write(bitmap_bytes::head(layout));
        // 54 header bytes plus 7016 rows of 4960 × 3 = 14,880 bytes (a multiple of four, so rows
        // need no padding) makes 104,398,134; one byte fewer is 104,398,133.
        QVERIFY(file.resize(54 + 4960LL * 3 * 7016 - 1));
        file.close();
        Dealt dealt;
        // A picture already held, whose cache key must survive the refused deal unchanged.
        dealt.board.currentPicture = QImage(2, 2, QImage::Format_RGB32);
        const qint64 held = dealt.board.currentPicture.cacheKey();
        deal(dealt, dir.path(), screen({ 127, 195 }, { 200, 198 }, { 1024, 768 }));
        // The folder's only picture refused, then the turn over with nothing to show.
        QCOMPARE(dealt.errors.size(), 2);
        QVERIFY2(dealt.errors[0].contains(QStringLiteral("scan.bmp")), qPrintable(dealt.errors[0]));
        // The refusal must give its reason, not only name the file.
        QVERIFY2(dealt.errors[0].contains(QStringLiteral("tronqué")), qPrintable(dealt.errors[0]));
        QVERIFY2(dealt.errors[1].startsWith(QStringLiteral("Aucune image à afficher")),
            qPrintable(dealt.errors[1]));
        QCOMPARE(dealt.board.currentPicture.cacheKey(), held);
    }
};

REGISTER_TEST(DealDecodingTest);

#include "test_picture_supply.moc"
