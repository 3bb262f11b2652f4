// SPDX-License-Identifier: GPL-3.0-or-later
// The deal (RejouerClick) against a bare QImage load of the whole picture and the same four smooth
// scalings, and painting the whole board with a huge picture against the same board with a small one.

#include "figures.h"
#include "support.h"

#include "game/edition.h"
#include "shell/form1.h"

#include <QDir>
#include <QTemporaryDir>

namespace {
const QSize screen(1024, 768);

struct PictureFolder
{
    explicit PictureFolder(QSize size)
    {
        QDir(work.path()).mkpath(QStringLiteral("images"));
        QDir(work.path()).mkpath(QStringLiteral("personnalisation/profil"));
        picture = work.filePath(QStringLiteral("images/photo.bmp"));
        bench::writeBitmap(picture, size);
    }
    QString images() const { return work.filePath(QStringLiteral("images")); }
    QTemporaryDir work;
    QString picture;
};

QString sizeName(QSize size)
{
    return QStringLiteral("%1 × %2").arg(size.width()).arg(size.height());
}
} // namespace

void dealFigure(int rounds)
{
    // The deal decodes a large picture straight to its largest copy's size: far less than a whole decode.
    for (const auto &[size, target] :
        { std::pair { QSize(1024, 768), 1.06 }, std::pair { QSize(6000, 4000), 0.2 } }) {
        const PictureFolder folder(size);
        auto form = bench::makeForm(folder.images(), folder.work.path(), screen, Edition::fourObjects());
        // The sizes the deal scales to (the same at every deal: the folder holds one picture).
        std::vector<QSize> scaled;
        for (int k = 0; k < form->board().objectCount(); ++k) {
            scaled.push_back(form->board().slot({ Row::Source, k }).picture.rendering().size());
        }
        const auto deal = [&] { form->RejouerClick(); };
        const auto bare = [&] {
            const QImage image(folder.picture);
            std::vector<QImage> copies;
            for (const QSize s : scaled) {
                copies.push_back(image.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            }
        };
        const int runs = size.width() > 2000 ? rounds : 30 * rounds;
        std::vector<double> ours, baseline;
        for (int run = -1; run < runs; ++run) { // one run to warm up
            const double a = bench::timeMs(bare);
            const double b = bench::timeMs(deal);
            bench::settle(); // the board is painted, outside the timing
            if (run >= 0) {
                baseline.push_back(a);
                ours.push_back(b);
            }
        }
        bench::reportRatio(QStringLiteral("deal (RejouerClick), %1 bitmap").arg(sizeName(size)),
            bench::median(ours), bench::median(baseline), QStringLiteral("ms"), target);
    }
}

void paintFigure(int rounds)
{
    const PictureFolder huge(QSize(6000, 4000));
    const PictureFolder small(QSize(200, 200));
    auto hugeForm = bench::makeForm(huge.images(), huge.work.path(), screen, Edition::fourObjects());
    auto smallForm = bench::makeForm(small.images(), small.work.path(), screen, Edition::fourObjects());
    // Single paints in turns, many of them: the median shrugs off the other work on the machine.
    std::vector<double> ours, baseline;
    for (int run = -10; run < 20 * rounds; ++run) {
        const double a
            = bench::timeMs([&] { smallForm->repaint(); }); // the whole window, painted and flushed
        const double b = bench::timeMs([&] { hugeForm->repaint(); });
        if (run >= 0) {
            baseline.push_back(a);
            ours.push_back(b);
        }
    }
    bench::reportRatio(QStringLiteral("painting the board, 6000 × 4000 picture against 200 × 200"),
        bench::median(ours), bench::median(baseline), QStringLiteral("ms"), 1.1);
}
