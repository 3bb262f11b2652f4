// SPDX-License-Identifier: GPL-3.0-or-later
// Adding 50 photos of 12 megapixels to the picture folder through the import's own batch (on the picture
// threads, the window painting meanwhile), against the same conversion run on one thread, and against
// libjpeg's own djpeg decoding the same photos at the same reduction into BMP files, one after another.
// Run by scripts/bench; never by the tests.
//
//   photo_import_bench [--quick]

#include "support.h"

#include "shell/screen_fit.h"
#include "suivi/photos/import_batch.h"
#include "suivi/photos/photo_reading.h"

#include "platform/work_pool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <memory>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

constexpr int photoCount = 50;
const QSize photoSize(4000, 3000);

// A camera-like photo: smooth colour with some texture, so that it compresses as photos do.
QImage cameraPhoto()
{
    QImage image(photoSize, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = (x * 7919 + y * 104729) % 23;
            line[x] = qRgb((x / 16 + grain) & 0xFF, (y / 12 + grain) & 0xFF, ((x + y) / 28) & 0xFF);
        }
    }
    return image;
}

// Today's conversion, photo after photo on this thread: what the batch did before it used the picture
// threads.
void oneThread(const QStringList &photos, const QString &folder, int side)
{
    PhotoBuffers buffers;
    for (const QString &photo : photos) {
        importPhoto(photo, { folder, Framing::Crop, side }, {}, &buffers);
    }
}

// djpeg decoding each photo at `eighths` / 8 into a BMP file, one after another.
bool djpeg(const QString &program, const QStringList &photos, const QString &folder, int eighths)
{
    for (const QString &photo : photos) {
        const QString out
            = QDir(folder).filePath(QFileInfo(photo).completeBaseName() + QStringLiteral(".bmp"));
        if (QProcess::execute(program,
                { QStringLiteral("-scale"), QStringLiteral("%1/8").arg(eighths), QStringLiteral("-bmp"),
                    QStringLiteral("-outfile"), out, photo })
            != 0) {
            return false;
        }
    }
    return true;
}

// Times `body` on a thread made as nice as the batch's threads make themselves (djpeg, started from it,
// inherits it): on a busy machine, every side of a ratio gets the same share of the cores.
double timeAsNice(const std::function<void()> &body)
{
    double elapsed = 0;
    std::unique_ptr<QThread> thread(QThread::create([&] {
#ifdef Q_OS_LINUX
        const pid_t self = gettid();
        setpriority(PRIO_PROCESS, id_t(self), std::min(getpriority(PRIO_PROCESS, id_t(self)) + 10, 19));
#endif
        elapsed = bench::timeMs(body);
    }));
    thread->start();
    thread->wait();
    return elapsed;
}

QString spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    QStringList texts;
    for (double value : values) {
        texts << QString::number(value, 'f', 0);
    }
    return texts.join(QStringLiteral(", "));
}

double importBatch(const QStringList &photos, const QString &folder, int side, bench::TickingWindow &window)
{
    ImportBatch batch(photos, { folder, Framing::Crop, side });
    QEventLoop loop;
    QObject::connect(&batch, &ImportBatch::finished, &loop, &QEventLoop::quit);
    window.restart();
    const double start = bench::nowMs();
    batch.start();
    loop.exec();
    return bench::nowMs() - start;
}

} // namespace

int main(int argc, char **argv)
{
    const bench::OffscreenApplication app(argc, argv);
    const int rounds = app.quick() ? 2 : 5;
    const int side = largestCopy(largestScreen).width();

    QTemporaryDir work;
    QStringList photos;
    const QString first = work.filePath(QStringLiteral("photo-0.jpg"));
    if (!cameraPhoto().save(first, "JPEG", 90)) {
        std::fprintf(stderr, "photo_import_bench: cannot write %s\n", qPrintable(first));
        return 2;
    }
    photos << first;
    for (int i = 1; i < photoCount; ++i) {
        photos << work.filePath(QStringLiteral("photo-%1.jpg").arg(i));
        QFile::copy(first, photos.last());
    }

    const int eighths = jpegEighths(photoSize, Framing::Crop, side);
    const QString djpegProgram = QStandardPaths::findExecutable(QStringLiteral("djpeg"));

    bench::TickingWindow window;
    window.resize(400, 300);
    window.show();
    bench::settle();

    std::vector<double> ours, serial, decoder, gaps, idleGaps;
    for (int run = 0; run < rounds; ++run) {
        const QString alone = work.filePath(QStringLiteral("alone-%1").arg(run));
        const QString imported = work.filePath(QStringLiteral("import-%1").arg(run));
        const QString decoded = work.filePath(QStringLiteral("djpeg-%1").arg(run));
        for (const QString &folder : { alone, imported, decoded }) {
            QDir().mkpath(folder);
        }
        serial.push_back(timeAsNice([&] { oneThread(photos, alone, side); }));
        ours.push_back(importBatch(photos, imported, side, window));
        gaps.push_back(window.longestGapMs());
        if (!djpegProgram.isEmpty()) {
            bool decodedAll = true;
            decoder.push_back(
                timeAsNice([&] { decodedAll = djpeg(djpegProgram, photos, decoded, eighths); }));
            if (!decodedAll) {
                std::fprintf(stderr, "photo_import_bench: djpeg failed\n");
                return 2;
            }
        }
        // The same window with nothing else to do, as long: what the machine alone costs it.
        window.restart();
        QEventLoop idle;
        QTimer::singleShot(int(ours.back()), &idle, &QEventLoop::quit);
        idle.exec();
        idleGaps.push_back(window.longestGapMs());
        for (const QString &folder : { alone, imported, decoded }) {
            QDir(folder).removeRecursively();
        }
    }

    const int cores = QThread::idealThreadCount();
    bench::printHeader();
    bench::reportInfo(QStringLiteral("photos: the batch"),
        QStringLiteral("%1 JPEG photos of %2 × %3 (%4 MB each) into %5 × %5 pictures, decoded at %6/8, on %7 "
                       "picture threads of %8 cores")
            .arg(photoCount)
            .arg(photoSize.width())
            .arg(photoSize.height())
            .arg(QFileInfo(first).size() / 1e6, 0, 'f', 1)
            .arg(side)
            .arg(eighths)
            .arg(picturePool().maxThreadCount())
            .arg(cores));
    const QString vsSerial
        = QStringLiteral("photos: adding 50 to the picture folder vs the same conversion on one thread");
    if (cores >= 4) {
        bench::reportRatio(vsSerial, bench::median(ours), bench::median(serial), QStringLiteral("ms"), 0.35);
    } else {
        bench::reportInfo(vsSerial + QStringLiteral(" (the target is for four cores or more)"),
            QStringLiteral("%1 ms vs %2 ms, %3 ×")
                .arg(bench::median(ours), 0, 'f', 0)
                .arg(bench::median(serial), 0, 'f', 0)
                .arg(bench::median(ours) / bench::median(serial), 0, 'f', 2));
    }
    if (!decoder.empty()) {
        bench::reportRatio(
            QStringLiteral("photos: the same vs djpeg -scale %1/8 -bmp of each photo in turn").arg(eighths),
            bench::median(ours), bench::median(decoder), QStringLiteral("ms"), 0.4);
    } else {
        bench::reportInfo(QStringLiteral("photos: against djpeg"), QStringLiteral("djpeg not found"));
    }
    bench::reportBound(QStringLiteral("photos: the longest wait between two paints of the window meanwhile"),
        bench::median(gaps), QStringLiteral("ms"), 50);
    bench::reportInfo(QStringLiteral("photos: the longest waits of each run, batch / window alone"),
        QStringLiteral("%1 / %2 ms").arg(spread(gaps), spread(idleGaps)));
    return bench::allMet() ? 0 : 1;
}
