// SPDX-License-Identifier: GPL-3.0-or-later
// Adding 50 photos of 12 megapixels to the picture folder through the import's own batch (off the window's
// thread), against doing the least the job needs on one thread: each decoded at a reduced size by
// QImageReader, scaled to 750 × 750, saved as BMP with QImage::save. The window keeps painting meanwhile.
// Run by scripts/bench; never by the tests.
//
//   photo_import_bench [--quick]

#include "support.h"

#include "shell/screen_fit.h"
#include "suivi/photos/import_batch.h"
#include "suivi/photos/photo_reading.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int photoCount = 50;
const QSize photoSize(4000, 3000);

// A window that asks to be painted every 16 ms and notes the longest wait between two paints.
class TickingWindow : public QWidget
{
public:
    TickingWindow()
    {
        m_timer.setInterval(16);
        connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
        m_timer.start();
    }
    void restart()
    {
        m_last = 0;
        m_longest = 0;
        m_clock.start();
    }
    double longestGapMs() const { return m_longest; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), (m_frames++ % 2) ? Qt::darkCyan : Qt::darkBlue);
        const double now = m_clock.nsecsElapsed() / 1e6;
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
    int m_frames = 0;
};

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

void bareConversion(const QStringList &photos, const QString &folder, int side)
{
    for (const QString &photo : photos) {
        QImageReader reader(photo);
        const QSize stored = reader.size();
        const int shortSide = std::min(stored.width(), stored.height());
        reader.setScaledSize(stored * side / shortSide);
        const QImage picture
            = reader.read().scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture.save(
            QDir(folder).filePath(QFileInfo(photo).completeBaseName() + QStringLiteral(".bmp")), "BMP");
    }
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

double importBatch(const QStringList &photos, const QString &folder, int side, TickingWindow &window)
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

    TickingWindow window;
    window.resize(400, 300);
    window.show();
    bench::settle();

    std::vector<double> ours, baseline, direct, gaps, idleGaps;
    for (int run = 0; run < rounds; ++run) {
        const QString bare = work.filePath(QStringLiteral("bare-%1").arg(run));
        const QString imported = work.filePath(QStringLiteral("import-%1").arg(run));
        QDir().mkpath(bare);
        QDir().mkpath(imported);
        baseline.push_back(bench::timeMs([&] { bareConversion(photos, bare, side); }));
        ours.push_back(importBatch(photos, imported, side, window));
        // The same work called on this thread, without the batch's thread or the window painting beside it.
        const QString here = work.filePath(QStringLiteral("direct-%1").arg(run));
        QDir().mkpath(here);
        direct.push_back(bench::timeMs([&] {
            PhotoBuffers buffers;
            for (const QString &photo : photos) {
                importPhoto(photo, { here, Framing::Crop, side }, {}, &buffers);
            }
        }));
        QDir(here).removeRecursively();
        gaps.push_back(window.longestGapMs());
        // The same window with nothing else to do, as long: what the machine alone costs it.
        window.restart();
        QEventLoop idle;
        QTimer::singleShot(int(ours.back()), &idle, &QEventLoop::quit);
        idle.exec();
        idleGaps.push_back(window.longestGapMs());
        QDir(bare).removeRecursively();
        QDir(imported).removeRecursively();
    }

    bench::printHeader();
    bench::reportInfo(QStringLiteral("photos: the batch"),
        QStringLiteral("%1 JPEG photos of %2 × %3 (%4 MB each) into %5 × %5 pictures")
            .arg(photoCount)
            .arg(photoSize.width())
            .arg(photoSize.height())
            .arg(QFileInfo(first).size() / 1e6, 0, 'f', 1)
            .arg(side));
    bench::reportRatio(
        QStringLiteral("photos: adding 50 to the picture folder vs a bare conversion on one thread"),
        bench::median(ours), bench::median(baseline), QStringLiteral("ms"), 1.3);
    bench::reportInfo(QStringLiteral("photos: the same photos through importPhoto on one thread, no window"),
        QStringLiteral("%1 ms (%2 × the bare conversion)")
            .arg(bench::median(direct), 0, 'f', 0)
            .arg(bench::median(direct) / bench::median(baseline), 0, 'f', 2));
    bench::reportBound(QStringLiteral("photos: the longest wait between two paints of the window meanwhile"),
        bench::median(gaps), QStringLiteral("ms"), 100);
    bench::reportInfo(QStringLiteral("photos: the longest waits of each run, batch / window alone"),
        QStringLiteral("%1 / %2 ms").arg(spread(gaps), spread(idleGaps)));
    return bench::allMet() ? 0 : 1;
}
