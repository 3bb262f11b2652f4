// SPDX-License-Identifier: GPL-3.0-or-later
// Memory: the peak resident size of the program dealing a 6000 × 4000 photo and a 10000 × 14000 scan
// against the same program dealing a 256 × 256 picture (separate processes), and what 1,000 deals and
// 10,000 moves leave behind beyond the journal's own lines.

#include "figures.h"
#include "support.h"

#include "game/edition.h"
#include "platform/controls.h"
#include "shell/form1.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <random>

namespace {
const QSize screen(1024, 768);

// Runs this program again as a child and reads the peak it prints, in MB.
double childPeakMb(const QStringList &arguments)
{
    // The child is this same executable run with the given arguments, on the offscreen platform
    // whatever the parent's environment says.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // Its errors reach the console directly, while standard output is kept so the peak line can be
    // read back.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // A child that runs past two minutes or exits non-zero stops the whole benchmark.
    if (!child.waitForFinished(120000) || child.exitCode() != 0) {
        qFatal("the memory child %s failed", qPrintable(arguments.join(QLatin1Char(' '))));
    }
    const QByteArray output = child.readAllStandardOutput();
    // The number after "peak " is in kB, so dividing by 1024 gives MB: "peak 204800" reads as 200.
    return output.mid(output.indexOf("peak ") + 5).trimmed().toDouble() / 1024;
}

void printPeak()
{
    // VmHWM is the highest resident size the process has reached so far, which includes the
    // start-up and every paint before this call.
    std::printf("peak %lld\n", bench::statusKb("VmHWM"));
}
} // namespace

// This runs in the child process, so the high-water mark it prints belongs to this program alone.
// The loop starts at 1, so `deals` of 3 adds two deals after start-up, and each deal is settled so
// its painting counts too.
int peakOfProgram(const char *folder, int deals)
{
    QTemporaryDir base;
    QDir(base.path()).mkpath(QStringLiteral("personnalisation/profil"));
    auto form = bench::makeForm(QString::fromLocal8Bit(folder), base.path(), screen, Edition::fourObjects());
    for (int i = 1; i < deals; ++i) {
        form->RejouerClick();
        bench::settle();
    }
    printPeak();
    return 0;
}

void peakMemoryFigure(int rounds)
{
    QTemporaryDir work;
    // Each folder holds a single picture.bmp written by `write`, so every deal in a child uses
    // that same picture.
    const auto folderWith = [&](const QString &name, const std::function<void(const QString &)> &write) {
        const QString folder = work.filePath(name);
        QDir(folder).mkpath(QStringLiteral("."));
        write(folder + QStringLiteral("/picture.bmp"));
        return folder;
    };
    const QString small = folderWith(QStringLiteral("small"), [](const QString &path) {
        bench::writeBitmap(path, { 256, 256 });
    });
    const QString photo = folderWith(QStringLiteral("photo"), [](const QString &path) {
        bench::writeBitmap(path, { 6000, 4000 });
    });
    const QString scan = folderWith(QStringLiteral("scan"), [](const QString &path) {
        bench::writeGreyScan(path, { 10000, 14000 });
    });
    const auto peak = [](const QString &folder) {
        // Start-up and first paint, then two more deals.
        return childPeakMb({ QStringLiteral("--peak-of-program"), folder, QStringLiteral("3") });
    };
    std::vector<double> smallPeaks, photoPeaks, scanPeaks;
    // Each run starts three fresh children in the same order, and the medians over `rounds` runs
    // are compared below.
    for (int run = 0; run < rounds; ++run) {
        smallPeaks.push_back(peak(small));
        photoPeaks.push_back(peak(photo));
        scanPeaks.push_back(peak(scan));
    }
    // A target of 1.1 allows the large picture's peak at most a tenth above the 256 × 256 one.
    bench::reportRatio(QStringLiteral("peak memory, three deals of a 6000 × 4000 photo against 256 × 256"),
        bench::median(photoPeaks), bench::median(smallPeaks), QStringLiteral("MB"), 1.1);
    bench::reportRatio(
        QStringLiteral("peak memory, three deals of a 10000 × 14000 8-bit scan against 256 × 256"),
        bench::median(scanPeaks), bench::median(smallPeaks), QStringLiteral("MB"), 1.1);
}

void growthFigure()
{
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("images"));
    QDir(work.path()).mkpath(QStringLiteral("personnalisation/profil"));
    // Ten pictures of different sizes, from 320 × 240 up to 896 × 528 (for i = 9), so caches see
    // varied copies.
    for (int i = 0; i < 10; ++i) {
        bench::writeBitmap(
            work.filePath(QStringLiteral("images/p%1.bmp").arg(i)), { 320 + 64 * i, 240 + 32 * i });
    }
    auto form = bench::makeForm(
        work.filePath(QStringLiteral("images")), work.path(), screen, Edition::fourObjects());
    // A fixed seed makes every run play the same sequence of moves.
    std::mt19937 rng(5);
    // Picks uniformly among the slots whose SlotRank is non-zero (`full` true) or zero (`full`
    // false).
    const auto anySlot = [&](bool full) {
        std::vector<SlotRef> found;
        for (const SlotRef ref : form->board().allSlots()) {
            if ((form->board().slot(ref).SlotRank != 0) == full) {
                found.push_back(ref);
            }
        }
        return found[std::uniform_int_distribution<size_t>(0, found.size() - 1)(rng)];
    };
    // Deals, each followed by ten drags of a picture to an empty slot, painted as they happen.
    const auto play = [&](int deals) {
        for (int d = 0; d < deals; ++d) {
            form->RejouerClick();
            bench::settle();
            for (int m = 0; m < 10; ++m) {
                QWidget *target = form->slotBox(anySlot(false));
                QWidget *source = form->slotBox(anySlot(true));
                // The drop is made only where the drag-over accepts it, just as with a real drag.
                if (form->ImageDragOver(target, source)) {
                    form->ImageDragDrop(target, source);
                }
                bench::settle();
            }
        }
    };
    // Growth is measured only after these 100 deals, so one-time cache fills are not counted as
    // growth.
    play(100); // caches warm up
    const qint64 heapBefore = bench::heapInUse();
    const qint64 rssBefore = bench::statusKb("VmRSS");
    // Only the journal lines added from this mark onwards are subtracted below.
    const bench::JournalMark journalBefore = bench::markJournal(form->journal());
    play(1000);
    const double journal = double(bench::journalFootprint(form->journal(), journalBefore));
    const double heap = double(bench::heapInUse() - heapBefore);
    // VmRSS is in kB, so this converts it to bytes, the unit of the heap and journal figures.
    const double rss = double(bench::statusKb("VmRSS") - rssBefore) * 1024;
    // The heap may grow by at most 1024 kB beyond what the journal itself holds.
    bench::reportBound(QStringLiteral("heap growth over 1,000 deals and 10,000 moves, less the journal"),
        (heap - journal) / 1024, QStringLiteral("kB"), 1024);
    // Resident growth is reported with no target, for information only.
    bench::reportInfo(QStringLiteral("resident growth over the same, less the journal"),
        QString::number((rss - journal) / 1024, 'f', 0) + QStringLiteral(" kB"));
}
