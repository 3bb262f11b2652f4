// SPDX-License-Identifier: GPL-3.0-or-later
// The batch converting several photos at once: what it leaves in the folder and says in its report is
// what one photo after another would leave and say, whatever photo finishes converting first.
#include "bitmap/bitmap_file.h"
#include "registry.h"
#include "suivi/photos/import_batch.h"
#include "suivi/photos/import_dialog.h"

#include "platform/work_pool.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <mutex>

namespace {

constexpr int side = 750;

// Four picture threads, whatever the machine has: the photos do convert side by side.
struct FourThreads
{
    const int previous = picturePool().maxThreadCount();
    FourThreads() { picturePool().setMaxThreadCount(4); }
    ~FourThreads() { picturePool().setMaxThreadCount(previous); }
};

struct Folders
{
    QTemporaryDir dir;
    QString pictures = dir.filePath(QStringLiteral("images"));
    Folders() { QDir().mkpath(pictures); }
    // A photo of one colour, in a folder of its own so that two photos may share a name.
    QString photo(const QString &path, QSize size, QColor colour) const
    {
        const QString file = dir.filePath(QStringLiteral("photos/") + path);
        QDir().mkpath(QFileInfo(file).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image.save(file, "JPEG", 95) ? file : QString();
    }
    QString text(const QString &path, const QByteArray &bytes) const
    {
        const QString file = dir.filePath(QStringLiteral("photos/") + path);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() ? file : QString();
    }
    QStringList entries() const
    {
        return QDir(pictures).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    void addPicture(const QString &name) const
    {
        QImage(8, 8, QImage::Format_RGB888).save(QDir(pictures).filePath(name), "BMP");
    }
};

// "750 red": what a user sees of a picture, its side and its colour.
QString looks(const QString &path)
{
    const QImage image = loadBitmap(path).image;
    if (image.isNull()) {
        return QStringLiteral("unreadable");
    }
    const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
    const QString colour = qRed(centre) > 200 && qBlue(centre) < 60 ? QStringLiteral("red")
        : qBlue(centre) > 200 && qRed(centre) < 60                  ? QStringLiteral("blue")
                                                                    : QStringLiteral("other");
    return QStringLiteral("%1 %2").arg(image.width()).arg(colour);
}

// The batch's signals as they came, "started 0", "done 0", ...: what the dialog's progress follows.
struct Progress
{
    std::mutex mutex;
    QStringList said;
    void watch(ImportBatch *batch)
    {
        QObject::connect(
            batch, &ImportBatch::photoStarted, batch,
            [this](int index) {
                const std::lock_guard lock(mutex);
                said << QStringLiteral("started %1").arg(index);
            },
            Qt::DirectConnection);
        QObject::connect(
            batch, &ImportBatch::photoDone, batch,
            [this](int index) {
                const std::lock_guard lock(mutex);
                said << QStringLiteral("done %1").arg(index);
            },
            Qt::DirectConnection);
    }
    QStringList inOrder(int from, int to)
    {
        QStringList expected;
        for (int i = from; i < to; ++i) {
            expected << QStringLiteral("started %1").arg(i) << QStringLiteral("done %1").arg(i);
        }
        return expected;
    }
};

// Holds the first photo on its picture thread until the test lets it go: the photos after it finish
// converting before it, as they would behind a photo much larger than theirs.
struct HeldFirst
{
    QSemaphore underWay, letGo;
    void hold(ImportBatch *batch)
    {
        QObject::connect(
            batch, &ImportBatch::photoStarted, batch,
            [this](int index) {
                if (index == 0) {
                    underWay.release();
                    letGo.tryAcquire(1, 120000); // a bound, so that a batch that waits fails the test
                }
            },
            Qt::DirectConnection);
    }
    // Once every other photo the batch converts meanwhile has been converted.
    bool othersConverted()
    {
        return QTest::qWaitFor([this] { return underWay.available() == 1; }, 30000)
            && QTest::qWaitFor([] { return picturePool().activeThreadCount() == 1; }, 30000);
    }
};

} // namespace

class ImportBatchTest : public QObject
{
    Q_OBJECT

private slots:
    // Photos that finish converting out of their order, two of one name, and one refused in the middle:
    // each picture takes the name and number it would take one photo at a time, the refused one none.
    void picturesKeepThePhotosOrder_data()
    {
        QTest::addColumn<QStringList>("pictures"); // in the folder before
        QTest::addColumn<QStringList>("added");
        QTest::newRow("named after the photos")
            << QStringList { "zebre.bmp" } << QStringList { "chat.bmp", "chat (2).bmp", "chien.bmp" };
        QTest::newRow("numbered") << QStringList { "01-zebre.bmp", "02-ane.bmp" }
                                  << QStringList { "03-chat.bmp", "04-chat.bmp", "05-chien.bmp" };
    }
    void picturesKeepThePhotosOrder()
    {
        QFETCH(QStringList, pictures);
        QFETCH(QStringList, added);
        const FourThreads threads;
        Folders work;
        for (const QString &name : pictures) {
            work.addPicture(name);
        }
        const QStringList photos { work.photo(QStringLiteral("a/chat.jpg"), QSize(3000, 2000), Qt::red),
            work.text(QStringLiteral("notes.jpg"), "Liste des courses : pain, lait.\n"),
            work.photo(QStringLiteral("b/chat.jpg"), QSize(300, 200), Qt::blue),
            work.photo(QStringLiteral("chien.jpg"), QSize(200, 300), Qt::blue) };
        QVERIFY(!photos.contains(QString()));

        ImportBatch batch(photos, { work.pictures, Framing::Crop, side });
        Progress progress;
        progress.watch(&batch);
        HeldFirst first;
        first.hold(&batch);
        QSignalSpy finished(&batch, &ImportBatch::finished);
        batch.start();
        QVERIFY(first.othersConverted());
        first.letGo.release();
        QVERIFY(finished.wait(30000));

        const auto report = finished.at(0).at(0).value<ImportReport>();
        QCOMPARE(report.added, added);
        QCOMPARE(report.failed.size(), 1);
        QCOMPARE(report.failed.at(0).photo, photos.at(1));
        QCOMPARE(report.failed.at(0).reason, QStringLiteral("format non reconnu"));
        QStringList expectedEntries = pictures + added;
        expectedEntries.sort();
        QCOMPARE(work.entries(), expectedEntries);
        QCOMPARE(looks(QDir(work.pictures).filePath(added.at(0))), QStringLiteral("750 red"));
        QCOMPARE(looks(QDir(work.pictures).filePath(added.at(1))), QStringLiteral("200 blue"));
        QCOMPARE(looks(QDir(work.pictures).filePath(added.at(2))), QStringLiteral("200 blue"));
        QCOMPARE(progress.said, progress.inOrder(0, 4));
    }

    // Cancelled as the third picture is written, with later photos converted or converting: the pictures
    // before it stay, whole and numbered in order, and nothing else is left, no temporary file either.
    void cancellingMidwayLeavesWholePicturesInOrder()
    {
        const FourThreads threads;
        Folders work;
        work.addPicture(QStringLiteral("01-zebre.bmp"));
        QStringList photos;
        for (int i = 0; i < 8; ++i) {
            photos << (i == 1 ? work.text(QStringLiteral("1.jpg"), "texte")
                              : work.photo(QStringLiteral("%1.jpg").arg(i), QSize(1200, 900), Qt::red));
        }
        QVERIFY(!photos.contains(QString()));
        ImportBatch batch(photos, { work.pictures, Framing::Crop, side });
        Progress progress;
        progress.watch(&batch);
        connect(
            &batch, &ImportBatch::photoDone, &batch,
            [&batch](int index) {
                if (index == 3) {
                    batch.cancel();
                }
            },
            Qt::DirectConnection);
        QSignalSpy finished(&batch, &ImportBatch::finished);
        batch.start();
        QVERIFY(finished.wait(30000));

        const auto report = finished.at(0).at(0).value<ImportReport>();
        QVERIFY(report.cancelled);
        const QStringList added { "02-0.bmp", "03-2.bmp", "04-3.bmp" };
        QCOMPARE(report.added, added);
        QCOMPARE(reportText(report).section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("Ajout annulé : 3 images ajoutées sur 8."));
        QCOMPARE(work.entries(), QStringList { "01-zebre.bmp" } + added);
        for (const QString &name : added) {
            QCOMPARE(looks(QDir(work.pictures).filePath(name)), QStringLiteral("750 red"));
        }
        QCOMPARE(progress.said, progress.inOrder(0, 4));
    }

    // Let go of while a photo is under way: abandon() returns at once, nothing more is written nor said,
    // and the batch goes once its tasks have stopped.
    void abandonedMidwayGoesOnceStopped()
    {
        const FourThreads threads;
        Folders work;
        QStringList photos;
        for (int i = 0; i < 6; ++i) {
            photos << work.photo(QStringLiteral("%1.jpg").arg(i), QSize(1200, 900), Qt::red);
        }
        QVERIFY(!photos.contains(QString()));
        QPointer<ImportBatch> batch = new ImportBatch(photos, { work.pictures, Framing::Crop, side });
        // The second photo held where its turn to be written comes, the first one written.
        QSemaphore underWay, letGo;
        connect(
            batch, &ImportBatch::photoStarted, batch,
            [&](int index) {
                if (index == 1) {
                    underWay.release();
                    letGo.tryAcquire(1, 120000);
                }
            },
            Qt::DirectConnection);
        QSignalSpy finished(batch.data(), &ImportBatch::finished);
        batch->start();
        QVERIFY(QTest::qWaitFor([&] { return underWay.available() == 1; }, 30000));

        batch->abandon();
        QVERIFY(batch); // its tasks still run
        QCOMPARE(batch->parent(), QCoreApplication::instance());
        letGo.release();
        QTRY_VERIFY_WITH_TIMEOUT(batch.isNull(), 30000);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(work.entries(), QStringList { "0.bmp" });
        QCOMPARE(looks(QDir(work.pictures).filePath(QStringLiteral("0.bmp"))), QStringLiteral("750 red"));
    }
};

REGISTER_TEST(ImportBatchTest);
#include "test_import_batch.moc"
