// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/failure.h"
#include "registry.h"
#include "suivi/pictures/picture_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

namespace {

using State = PictureFolder::State;

void writePicture(const QString &path, QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(0x20, 0x60, 0xC0));
    QVERIFY(image.save(path, "BMP"));
}

// Three pictures the game deals and a file it steps over, listed and left unwatched: only the test lists
// the folder again.
class Folder
{
public:
    Folder()
    {
        writePicture(path(QStringLiteral("a.bmp")), { 40, 30 });
        writePicture(path(QStringLiteral("b.bmp")), { 24, 36 });
        writePicture(path(QStringLiteral("c.bmp")), { 30, 30 });
        QFile notes(path(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("texte") == 5);
        notes.close();
        pictures.setRefreshDelay(60 * 60 * 1000);
        pictures.setFolder(m_dir.path());
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QStringList files() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    PictureFolder pictures;

private:
    QTemporaryDir m_dir;
};

// A photo-like picture: gradients and a fine pattern, so that the reduction is seen at work.
QImage detailedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            line[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), ((x / 3 + y / 2) % 2) * 200);
        }
    }
    return image;
}

// The largest difference of a channel between two pictures of one size, and the mean one.
std::pair<int, double> difference(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    qint64 total = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            for (int shift : { 0, 8, 16 }) {
                const int d = std::abs(
                    int((left.pixel(x, y) >> shift) & 0xFF) - int((right.pixel(x, y) >> shift) & 0xFF));
                largest = std::max(largest, d);
                total += d;
            }
        }
    }
    return { largest, double(total) / (3.0 * left.width() * left.height()) };
}

// The failure a command ends with, or empty.
QString failureOf(const std::function<void()> &command)
{
    try {
        command();
    } catch (const Failure &failure) {
        return failure.message();
    }
    return {};
}

} // namespace

class PictureFolderTest : public QObject
{
    Q_OBJECT

private slots:
    // Listed again, a file that did not change keeps what was read of it at once; one that changed waits
    // for a new reading, and one that is no picture any more is stepped over.
    void listedAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("stateListed"); // b.bmp's, before anything is read again
        QTest::addColumn<QString>("sizeRead"); // b.bmp's, once read
        QTest::newRow("unchanged") << QString() << int(State::Shown) << QStringLiteral("24 × 36");
        QTest::newRow("written again")
            << QStringLiteral("written") << int(State::Waiting) << QStringLiteral("50 × 20");
        QTest::newRow("made a folder") << QStringLiteral("folder") << int(State::SteppedOver) << QString();
    }
    void listedAgain()
    {
        QFETCH(QString, change);
        QFETCH(int, stateListed);
        QFETCH(QString, sizeRead);
        Folder folder;
        PictureFolder &pictures = folder.pictures;
        QTRY_COMPARE(pictures.counts().waiting, 0);
        pictures.holdReading(true);
        const QString b = folder.path(QStringLiteral("b.bmp"));
        if (change == QLatin1String("written")) {
            writePicture(b, { 50, 20 });
        } else if (change == QLatin1String("folder")) {
            QVERIFY(QFile::remove(b) && QDir().mkdir(b));
        }
        pictures.refresh();
        const auto entryB = [&] { return pictures.entry(pictures.rowOf(QStringLiteral("b.bmp"))); };
        QCOMPARE(int(entryB().state), stateListed);
        QCOMPARE(pictures.entry(pictures.rowOf(QStringLiteral("a.bmp"))).state, State::Shown);
        pictures.holdReading(false);
        QTRY_COMPARE(pictures.counts().waiting, 0);
        const QSize pixels = entryB().pixels;
        QCOMPARE(pixels.isEmpty()
                ? QString()
                : QStringLiteral("%1 × %2").arg(QLocale(QLocale::French).toString(pixels.width()),
                    QLocale(QLocale::French).toString(pixels.height())),
            sizeRead);
        QCOMPARE(pictures.dealtNames().contains(QStringLiteral("b.bmp")), !sizeRead.isEmpty());
    }

    // The thumbnail the reader reduces as it reads looks like the picture decoded whole and scaled
    // smoothly: both average the pixels that fall into each of the thumbnail's, but Qt's scaling works in
    // fixed point, rounding as it goes, where the reader sums exactly and rounds once: a channel may be a
    // level or two off, never a shade anyone sees. A larger gap would be another filter or a shifted grid.
    void thumbnailLikeASmoothScaling_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio"); // the screen's pixels a view pixel
        QTest::newRow("photo, 1024 × 768") << QSize(1024, 768) << qreal(1);
        QTest::newRow("photo on a dense screen") << QSize(1024, 768) << qreal(2);
        QTest::newRow("tall scan") << QSize(300, 910) << qreal(1);
        QTest::newRow("smaller than the box") << QSize(40, 20) << qreal(1);
    }
    void thumbnailLikeASmoothScaling()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.bmp"));
        QVERIFY(detailedPicture(size).convertToFormat(QImage::Format_RGB888).save(path, "BMP"));
        PictureFolder pictures;
        pictures.setThumbnailSize({ 64, 48 }, ratio);
        pictures.setFolder(dir.path());
        QTRY_COMPARE(pictures.entry(0).state, State::Shown);
        const QImage thumbnail = pictures.entry(0).thumbnail;
        const QImage scaled
            = QImage(path).scaled(QSize(64, 48) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(thumbnail.size(), scaled.size());
        QCOMPARE(thumbnail.devicePixelRatio(), ratio);
        const auto [largest, mean] = difference(thumbnail, scaled);
        QVERIFY2(largest <= 2 && mean <= 1.0,
            qPrintable(QStringLiteral("largest %1, mean %2").arg(largest).arg(mean)));
    }

    // Read on several threads at once, each file keeps its own reading: its size, or why the game would
    // refuse it, worded as the game words it.
    void readingsKeepTheirFiles()
    {
        QTemporaryDir dir;
        QImage png(16, 16, QImage::Format_RGB32);
        png.fill(Qt::red);
        constexpr int count = 40;
        for (int i = 0; i < count; ++i) {
            const QString path = dir.filePath(QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0')));
            switch (i % 3) {
            case 0:
                writePicture(path, { 10 + i, 20 });
                break;
            case 1:
                QVERIFY(png.save(path, "PNG"));
                break;
            default:
                writePicture(path, { 10 + i, 20 });
                QVERIFY(QFile::resize(path, 60));
                break;
            }
        }
        PictureFolder pictures;
        pictures.setFolder(dir.path());
        QTRY_COMPARE(pictures.counts().waiting, 0);
        QCOMPARE(pictures.counts().refused, count * 2 / 3);
        for (int i = 0; i < count; ++i) {
            const PictureFolder::Entry &entry = pictures.entry(i);
            const QString name = QStringLiteral("images/p%1.bmp").arg(i, 2, 10, QLatin1Char('0'));
            switch (i % 3) {
            case 0:
                QCOMPARE(entry.state, State::Shown);
                QCOMPARE(entry.pixels, QSize(10 + i, 20));
                QVERIFY(!entry.thumbnail.isNull());
                break;
            case 1:
                QCOMPARE(entry.remark, QStringLiteral("refusé : ce n'est pas un fichier BMP"));
                QCOMPARE(entry.errorText,
                    QStringLiteral("Impossible d'afficher l'image « %1 » : ce n'est pas un fichier BMP.")
                        .arg(name));
                break;
            default:
                QCOMPARE(entry.remark,
                    QStringLiteral("refusé : le fichier est tronqué ou son en-tête est faux (%1 × 20 "
                                   "pixels annoncés, 60 octets en tout)")
                        .arg(10 + i));
                break;
            }
        }
    }

    // Another folder opened while the first is being read: nothing read from the first reaches the rows,
    // though its files have the same names.
    void folderChangeDropsOldReadings()
    {
        // So many large pictures in the first that it is still being read when its first readings come in:
        // names for one file, which is written once.
        QTemporaryDir first, second;
        const QString large = first.filePath(QStringLiteral("grande.bmp"));
        writePicture(large, { 2000, 1500 });
        constexpr int count = 200;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("p%1.bmp").arg(i, 3, 10, QLatin1Char('0'));
            std::filesystem::create_hard_link(large.toStdWString(), first.filePath(name).toStdWString());
            writePicture(second.filePath(name), { 30, 40 });
        }
        PictureFolder pictures;
        QList<QSize> read; // each reading as it came in
        connect(
            &pictures, &PictureFolder::entryRead, this, [&](int row) { read << pictures.entry(row).pixels; });
        pictures.setFolder(first.path());
        QTRY_VERIFY(!read.isEmpty());
        QVERIFY(pictures.counts().waiting > 0);
        read.clear();
        pictures.setFolder(second.path());
        QTRY_COMPARE(pictures.counts().waiting, 0);
        QCOMPARE(read, QList<QSize>(count, QSize(30, 40)));
        QCOMPARE(pictures.entries().size(), qsizetype(count));
        for (const PictureFolder::Entry &entry : pictures.entries()) {
            QCOMPARE(entry.pixels, QSize(30, 40));
            QCOMPARE(entry.thumbnail.height(), 48);
        }
    }

    // A picture moved in the game's order is renamed in its place; a place out of the order or an entry the
    // game steps over renames nothing, and a picture gone since the listing leaves every name as it was and
    // the folder listed again.
    void movePicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("removed"); // since the listing
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("to the first place")
            << "c.bmp" << 0 << QString() << "01-c.bmp" << QString()
            << QStringList { "01-c.bmp", "02-a.bmp", "03-b.bmp", "notes.txt" };
        QTest::newRow("past the last place") << "a.bmp" << 3 << QString() << QString() << QString()
                                             << QStringList { "a.bmp", "b.bmp", "c.bmp", "notes.txt" };
        QTest::newRow("stepped over") << "notes.txt" << 0 << QString() << QString() << QString()
                                      << QStringList { "a.bmp", "b.bmp", "c.bmp", "notes.txt" };
        QTest::newRow("another gone since the listing")
            << "c.bmp" << 0 << "b.bmp" << QString()
            << QStringLiteral("« b.bmp » n'a pas pu être renommée ; l'ordre des images n'a pas changé.")
            << QStringList { "a.bmp", "c.bmp", "notes.txt" };
    }
    void movePicture()
    {
        QFETCH(QString, name);
        QFETCH(int, place);
        QFETCH(QString, removed);
        QFETCH(QString, newName);
        QFETCH(QString, failure);
        QFETCH(QStringList, files);
        Folder folder;
        if (!removed.isEmpty()) {
            QVERIFY(QFile::remove(folder.path(removed)));
        }
        QString moved;
        QCOMPARE(failureOf([&] { moved = folder.pictures.movePicture(name, place); }), failure);
        QCOMPARE(moved, newName);
        QCOMPARE(folder.files(), files);
        QStringList listed;
        for (const PictureFolder::Entry &entry : folder.pictures.entries()) {
            listed << entry.name;
        }
        QCOMPARE(listed, files);
    }

    // Only a picture the game deals goes to the trash; a picture gone since the listing says so.
    void trash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed"); // since the listing
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("failure");
        QTest::newRow("a picture") << "b.bmp" << false << true << QString();
        QTest::newRow("stepped over") << "notes.txt" << false << false << QString();
        QTest::newRow("gone since the listing")
            << "b.bmp" << true << true
            << QStringLiteral(
                   "« b.bmp » n'a pas été mise à la corbeille : l'image n'est plus dans le dossier.");
    }
    void trash()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QFETCH(bool, taken);
        QFETCH(QString, failure);
        Folder folder;
        QTemporaryDir data;
        const QByteArray previousData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        if (removed) {
            QVERIFY(QFile::remove(folder.path(name)));
        }
        bool result = false;
        const QString error = failureOf([&] { result = folder.pictures.trash(name); });
        qputenv("XDG_DATA_HOME", previousData);
        QCOMPARE(error, failure);
        QCOMPARE(result, taken && failure.isEmpty());
        QCOMPARE(QFile::exists(data.filePath(QStringLiteral("Trash/files/") + name)), taken && !removed);
        QCOMPARE(QFileInfo::exists(folder.path(name)), !taken);
        QCOMPARE(folder.pictures.rowOf(name) >= 0, !taken);
    }
};

REGISTER_TEST(PictureFolderTest);
#include "test_picture_folder.moc"
