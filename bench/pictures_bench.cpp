// SPDX-License-Identifier: GPL-3.0-or-later
// The adult's pictures page opening on a folder of 500 pictures of 1024 × 768, up to its first paint,
// against the same page opening on an empty folder, in turns. Run by scripts/bench; never by the tests.
//
//   pictures_bench [--quick]

#include "support.h"

#include "suivi/pictures/picture_folder.h"
#include "suivi/pictures/pictures_page.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int pictureCount = 500;

// Tells when a window has been painted for the first time.
class PaintWatch : public QObject
{
public:
    const QWidget *window = nullptr;
    bool painted = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == window) {
            painted = true;
        }
        return false;
    }
};

// Milliseconds from making the page to the end of its first paint; `thumbnails`, when given, gets the time
// until every picture has been read as well.
double openPage(const QString &folder, PaintWatch &watch, double *thumbnails = nullptr)
{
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
    const double painted = bench::nowMs() - start;
    if (thumbnails) {
        while (page.findChild<PictureFolder *>()->counts().waiting > 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        *thumbnails = bench::nowMs() - start;
    }
    watch.window = nullptr;
    return painted;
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

    // 500 names for one picture's file (hard links): the page lists and checks 500 regular files, without
    // writing a gigabyte to the disk.
    QTemporaryDir work;
    const QString full = work.filePath(QStringLiteral("images"));
    const QString empty = work.filePath(QStringLiteral("vide"));
    QDir().mkpath(full);
    QDir().mkpath(empty);
    const QString original = work.filePath(QStringLiteral("original.bmp"));
    bench::writeBitmap(original, QSize(1024, 768));
    for (int i = 0; i < pictureCount; ++i) {
        const QString name
            = QDir(full).filePath(QStringLiteral("photo-%1.bmp").arg(i, 3, 10, QLatin1Char('0')));
        if (::link(QFile::encodeName(original).constData(), QFile::encodeName(name).constData()) != 0) {
            std::fprintf(stderr, "pictures_bench: cannot make %s\n", qPrintable(name));
            return 2;
        }
    }

    PaintWatch watch;
    app.installEventFilter(&watch);
    std::vector<double> ours, baseline;
    for (int run = -1; run < rounds; ++run) { // one run to warm up
        const double bare = openPage(empty, watch);
        const double loaded = openPage(full, watch);
        if (run >= 0) {
            baseline.push_back(bare);
            ours.push_back(loaded);
        }
    }
    double thumbnails = 0;
    openPage(full, watch, &thumbnails);

    bench::printHeader();
    bench::reportRatio(
        QStringLiteral("pictures page: first paint, 500 pictures of 1024 × 768 vs an empty folder"),
        bench::median(ours), bench::median(baseline), QStringLiteral("ms"), 1.2);
    bench::reportInfo(QStringLiteral("pictures page: every thumbnail read, from the opening"),
        QString::number(thumbnails, 'f', 0) + QStringLiteral(" ms"));
    return bench::allMet() ? 0 : 1;
}
