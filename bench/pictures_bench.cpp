// SPDX-License-Identifier: GPL-3.0-or-later
// The adult's pictures page on a folder of 500 pictures of 1024 × 768. Its opening up to its first paint,
// against the same page opening on an empty folder, in turns. Then, from its making until every thumbnail
// is shown, against reading them the plain way on one thread (each file loaded whole by QImage and scaled
// smoothly to the thumbnail's box), in turns, with the longest wait between two paints of a window beside
// the page meanwhile. Run by scripts/bench; never by the tests.
//
//   pictures_bench [--quick]

#include "support.h"

#include "bitmap/bitmap_file.h"
#include "platform/work_pool.h"
#include "suivi/pictures/picture_folder.h"
#include "suivi/pictures/pictures_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int pictureCount = 500;

// Tells when a window was last painted.
class PaintWatch : public QObject
{
public:
    const QWidget *window = nullptr;
    bool painted = false;
    double lastPaint = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == window) {
            painted = true;
            lastPaint = bench::nowMs();
        }
        return false;
    }
};

struct Opening
{
    double firstPaint = 0; // from making the page to the end of its first paint
    double thumbnails = 0; // to the paint that shows the last thumbnail, when asked for
    QSize thumbnail; // the thumbnails' box in device pixels
    int batches = 0; // the readings handed to the window in one go
};

Opening openPage(const QString &folder, PaintWatch &watch, bool untilThumbnails = false)
{
    Opening opening;
    const double start = bench::nowMs();
    PicturesPageOptions options;
    options.folder = folder;
    options.screenSize = QSize(1024, 768);
    PicturesPage page(options);
    watch.window = &page;
    watch.painted = false;
    page.resize(1024, 768);
    page.show();
    while (!watch.painted) {
        QCoreApplication::processEvents(); // returns once the whole window is painted
    }
    opening.firstPaint = bench::nowMs() - start;
    const PictureFolder &pictures = *page.findChild<PictureFolder *>();
    opening.thumbnail = pictures.thumbnailSize() * page.devicePixelRatioF();
    if (untilThumbnails) {
        double lastUpdate = 0;
        bool allRead = false;
        QObject::connect(&pictures, &PictureFolder::entriesUpdated, &page, [&] {
            ++opening.batches;
            lastUpdate = bench::nowMs();
            allRead = pictures.counts().waiting == 0;
        });
        while (!allRead || watch.lastPaint <= lastUpdate) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        opening.thumbnails = watch.lastPaint - start;
    }
    watch.window = nullptr;
    return opening;
}

// Thumbnails as a plain program makes them, on one thread: each picture decoded whole, then scaled.
void plainThumbnails(const QStringList &paths, QSize box)
{
    for (const QString &path : paths) {
        const QImage thumbnail = QImage(path).scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (thumbnail.isNull()) {
            std::fprintf(stderr, "pictures_bench: cannot read %s\n", qPrintable(path));
            std::exit(2);
        }
    }
}

// The game's reader straight to the thumbnail's size, on one thread: what the pool shares out.
void readerThumbnails(const QStringList &paths, QSize box)
{
    for (const QString &path : paths) {
        loadBitmap(path, [box](QSize fileSize) { return fileSize.scaled(box, Qt::KeepAspectRatio); });
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is named (scripts/bench runs it on Xvfb too).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int rounds = quick ? 5 : 15;
    const int thumbnailRounds = quick ? 2 : 5;

    // 500 names for one picture's file (hard links): the page lists and checks 500 regular files, without
    // writing a gigabyte to the disk.
    QTemporaryDir work;
    const QString full = work.filePath(QStringLiteral("images"));
    const QString empty = work.filePath(QStringLiteral("vide"));
    QDir().mkpath(full);
    QDir().mkpath(empty);
    const QString original = work.filePath(QStringLiteral("original.bmp"));
    bench::writeBitmap(original, QSize(1024, 768));
    QStringList paths;
    for (int i = 0; i < pictureCount; ++i) {
        paths << QDir(full).filePath(QStringLiteral("photo-%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
        if (::link(QFile::encodeName(original).constData(), QFile::encodeName(paths.last()).constData())
            != 0) {
            std::fprintf(stderr, "pictures_bench: cannot make %s\n", qPrintable(paths.last()));
            return 2;
        }
    }

    PaintWatch watch;
    app.installEventFilter(&watch);
    std::vector<double> ours, baseline;
    QSize thumbnail;
    for (int run = -1; run < rounds; ++run) { // one run to warm up
        const double bare = openPage(empty, watch).firstPaint;
        const Opening loaded = openPage(full, watch);
        thumbnail = loaded.thumbnail;
        if (run >= 0) {
            baseline.push_back(bare);
            ours.push_back(loaded.firstPaint);
        }
    }

    bench::TickingWindow ticking;
    ticking.resize(200, 150);
    ticking.show();
    bench::settle();
    std::vector<double> shown, plain, reader, gaps, batches;
    for (int run = 0; run < thumbnailRounds; ++run) {
        plain.push_back(bench::timeMs([&] { plainThumbnails(paths, thumbnail); }));
        ticking.restart();
        const Opening opening = openPage(full, watch, true);
        shown.push_back(opening.thumbnails);
        batches.push_back(opening.batches);
        gaps.push_back(ticking.longestGapMs());
        reader.push_back(bench::timeMs([&] { readerThumbnails(paths, thumbnail); }));
    }

    bench::printHeader();
    bench::reportRatio(
        QStringLiteral("pictures page: first paint, 500 pictures of 1024 × 768 vs an empty folder"),
        bench::median(ours), bench::median(baseline), QStringLiteral("ms"), 1.2);
    bench::reportRatio(QStringLiteral("pictures page: from its making to every thumbnail shown, vs each "
                                      "picture loaded whole by QImage and scaled, on one thread"),
        bench::median(shown), bench::median(plain), QStringLiteral("ms"), 0.25);
    bench::reportBound(QStringLiteral("pictures page: the longest wait between two paints of a window "
                                      "beside it meanwhile"),
        bench::median(gaps), QStringLiteral("ms"), 50);
    bench::reportInfo(
        QStringLiteral("pictures page: the game's reader to the %1 × %2 thumbnails, on one thread")
            .arg(thumbnail.width())
            .arg(thumbnail.height()),
        QString::number(bench::median(reader), 'f', 0) + QStringLiteral(" ms"));
    bench::reportInfo(QStringLiteral("pictures page: batches of readings handed to the window"),
        QString::number(bench::median(batches), 'f', 0));
    bench::reportInfo(QStringLiteral("pictures page: threads of the picture pool"),
        QString::number(picturePool().maxThreadCount()));
    return bench::allMet() ? 0 : 1;
}
