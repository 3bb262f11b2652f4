// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of a deal from a folder of 10,000 pictures against one of 10, over a whole round of the big
// folder, so the fresh listing taken at its wrap is paid for as well.

#include "figures.h"
#include "support.h"

#include "game/edition.h"
#include "game/picture_supply.h"
#include "shell/form1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace {
// A folder of `count` bitmap entries, all hard links to one small picture: regular files to the listing.
struct Folder
{
    explicit Folder(int count)
    {
        QDir(work.path()).mkpath(QStringLiteral("images"));
        QDir(work.path()).mkpath(QStringLiteral("personnalisation/profil"));
        const QString first = work.filePath(QStringLiteral("images/photo00000.bmp"));
        bench::writeBitmap(first, { 128, 96 });
        for (int i = 1; i < count; ++i) {
            const QString name
                = work.filePath(QStringLiteral("images/photo%1.bmp").arg(i, 5, 10, QLatin1Char('0')));
            if (link(QFile::encodeName(first).constData(), QFile::encodeName(name).constData()) != 0) {
                QFile::copy(first, name);
            }
        }
    }
    QString images() const { return work.filePath(QStringLiteral("images")); }
    QTemporaryDir work;
};

// Milliseconds a deal takes on average over `deals` deals, painting between batches outside the timing.
double perDeal(TForm1 &form, int deals)
{
    double total = 0;
    for (int done = 0; done < deals; done += 100) {
        total += bench::timeMs([&form] {
            for (int i = 0; i < 100; ++i) {
                form.RejouerClick();
            }
        });
        bench::settle();
    }
    return total / deals;
}
} // namespace

void folderFigure(int rounds)
{
    constexpr int big = 10000;
    const Folder large(big);
    const Folder small(10);
    const QSize screen(1024, 768);
    auto largeForm = bench::makeForm(large.images(), large.work.path(), screen, Edition::fourObjects());
    auto smallForm = bench::makeForm(small.images(), small.work.path(), screen, Edition::fourObjects());
    std::vector<double> ours, baseline;
    for (int run = 0; run < rounds; ++run) {
        // One whole round of the big folder each time: 10,000 deals, then the new listing. Each goes first in
        // turn, as the machine's load drifts.
        if (run % 2 == 0) {
            baseline.push_back(perDeal(*smallForm, big));
            ours.push_back(perDeal(*largeForm, big));
        } else {
            ours.push_back(perDeal(*largeForm, big));
            baseline.push_back(perDeal(*smallForm, big));
        }
    }
    bench::reportRatio(QStringLiteral("deal from a folder of 10,000 pictures against one of 10"),
        bench::median(ours) * 1000, bench::median(baseline) * 1000, QStringLiteral("µs"), 1.2);

    std::vector<double> listing;
    for (int run = 0; run < 3 * rounds; ++run) {
        PictureSupply supply(large.images());
        listing.push_back(bench::timeMs([&supply] { supply.OpenListing(); }));
    }
    bench::reportInfo(QStringLiteral("listing a folder of 10,000 pictures (start-up, and at each wrap)"),
        QString::number(bench::median(listing), 'f', 1) + QStringLiteral(" ms"));
}
