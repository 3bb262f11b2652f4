// SPDX-License-Identifier: GPL-3.0-or-later
// The long soak: thousands of scripted games in one process through a real main window and verdict window
// (offscreen), every step checked, then the memory the process kept beyond the journal's own lines.
//
//   classer_soak [games] [--three] [--seed N] [--screen WxH] [--paint-every K] [--no-reponse]

#include "soak_script.h"
#include "support.h"

#include "game/edition.h"
#include "game/reponse.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {
// Qt's own share of the growth: what one modal show of a bare dialog, closed by a 1 ms timer as the verdict
// window is, leaves in the heap of this process on this platform (the offscreen platform keeps some).
double qtGrowthPerModalShow(int shows)
{
    QDialog dialog;
    dialog.resize(318, 270);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&dialog] {
        if (dialog.isVisible()) {
            dialog.done(QDialog::Accepted);
        }
    });
    timer.start();
    for (int i = 0; i < shows / 4; ++i) {
        dialog.exec(); // warms Qt's caches up
    }
    const qint64 before = bench::heapInUse();
    for (int i = 0; i < shows; ++i) {
        dialog.exec();
        QCoreApplication::processEvents();
    }
    return double(bench::heapInUse() - before) / shows;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // QT_QPA_PLATFORM=xcb runs it on an X server instead
    }
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    qint64 games = 10000;
    bool three = false;
    quint32 seed = 1;
    QSize screen(1024, 768);
    int paintEvery = 1;
    bool withReponse = true;
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QLatin1String("--three")) {
            three = true;
        } else if (arg == QLatin1String("--seed") && !args.isEmpty()) {
            seed = args.takeFirst().toUInt();
        } else if (arg == QLatin1String("--screen") && !args.isEmpty()) {
            const QStringList wh = args.takeFirst().split(QLatin1Char('x'));
            screen = QSize(wh.value(0).toInt(), wh.value(1).toInt());
        } else if (arg == QLatin1String("--paint-every") && !args.isEmpty()) {
            paintEvery = std::max(1, args.takeFirst().toInt());
        } else if (arg == QLatin1String("--no-reponse")) {
            withReponse = false;
        } else if (arg.toLongLong() > 0) {
            games = arg.toLongLong();
        } else {
            std::fprintf(stderr,
                "usage: classer_soak [games] [--three] [--seed N] [--screen WxH] [--paint-every K] "
                "[--no-reponse]\n");
            return 2;
        }
    }

    // Pictures of several shapes, and entries the supply must step over.
    QTemporaryDir work;
    const QDir dir(work.path());
    dir.mkpath(QStringLiteral("images/x.bmp"));
    dir.mkpath(QStringLiteral("personnalisation/profil"));
    const QSize sizes[] = { { 320, 240 }, { 200, 300 }, { 640, 480 }, { 97, 61 }, { 1024, 768 } };
    for (int i = 0; i < 5; ++i) {
        bench::writeBitmap(dir.filePath(QStringLiteral("images/p%1.bmp").arg(i)), sizes[i]);
    }
    QFile(dir.filePath(QStringLiteral("images/notes.txt"))).open(QIODevice::WriteOnly);

    QStringList startErrors;
    const ErrorReporter previous
        = setErrorReporter([&startErrors](const QString &message) { startErrors << message; });
    const Edition &edition = three ? Edition::threeObjects() : Edition::fourObjects();
    TForm1 form(
        soak::formOptions(edition, screen, dir.filePath(QStringLiteral("images")), work.path(), seed));
    setErrorReporter(previous);
    if (!startErrors.isEmpty()) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(startErrors.join(QLatin1Char('\n'))));
        return 1;
    }
    TReponse reponse(1); // a face closes at the next millisecond tick
    if (withReponse) {
        form.setReponse(&reponse);
    }
    form.showOnScreen(QRect(QPoint(0, 0), screen), false);
    bench::settle();

    qint64 step = 0;
    soak::Player player(form, seed, withReponse ? &reponse : nullptr, [&step, paintEvery] {
        if (++step % paintEvery == 0) {
            QCoreApplication::processEvents(); // the board is painted as a user would see it
        }
    });

    // Memory is taken once the caches are warm, and again at the end.
    const qint64 warmUp = std::min<qint64>(200, games / 10);
    const double start = bench::nowMs();
    bool ok = player.play(warmUp);
    const qint64 heapBefore = bench::heapInUse();
    const qint64 rssBefore = bench::statusKb("VmRSS");
    const bench::JournalMark journalBefore = bench::markJournal(form.journal());
    const qint64 ownBefore = player.expectedFile().capacity();
    const qint64 checksBefore = player.counts.checks;
    ok = ok && player.play(games - warmUp);
    // The player's own account of the journal grows with it: it is not the program's.
    const qint64 own = player.expectedFile().capacity() - ownBefore;
    const qint64 heapGrowth = bench::heapInUse() - heapBefore - own;
    const qint64 rssGrowth = (bench::statusKb("VmRSS") - rssBefore) * 1024 - own;
    const qint64 journal = bench::journalFootprint(form.journal(), journalBefore);
    const double elapsed = bench::nowMs() - start;
    const qint64 checks = player.counts.checks - checksBefore;
    const double qtShare = withReponse ? qtGrowthPerModalShow(2000) * double(checks) : 0;
    ok = ok && player.leave(dir.filePath(QStringLiteral("personnalisation/profil/kolVUS-profil-1.txt")));

    const soak::Counts &c = player.counts;
    std::printf(
        "soak: %s edition, %lld games, %lld steps (%lld drops, %lld refused, %lld helps, %lld checks), "
        "%lld journal lines, %.1f s, screen %dx%d, seed %u, painted every %d steps, %s\n",
        three ? "three-object" : "four-object", c.games, c.steps, c.moves, c.refusals, c.helps, c.checks,
        qint64(form.journal().lines().size()), elapsed / 1000, screen.width(), screen.height(), seed,
        paintEvery, withReponse ? "verdict window shown" : "no verdict window");
    if (!ok) {
        std::printf("soak FAILED %s\n", qPrintable(player.fault()));
        return 1;
    }
    std::printf(
        "soak: every step's board, window and journal as expected; profile file matches the journal\n");
    bench::printHeader();
    const QString measured = QStringLiteral("%1 games").arg(games - warmUp);
    const QString platform = QGuiApplication::platformName();
    bench::reportInfo(
        QStringLiteral("soak (%1): heap growth over %2 less the journal").arg(platform, measured),
        QString::number(double(heapGrowth - journal) / 1024, 'f', 0) + QStringLiteral(" kB"));
    if (withReponse) {
        bench::reportInfo(QStringLiteral("soak (%1): Qt's own growth for %2 modal shows of a bare dialog")
                              .arg(platform)
                              .arg(checks),
            QString::number(qtShare / 1024, 'f', 0) + QStringLiteral(" kB"));
    }
    bench::reportBound(QStringLiteral("soak (%1): heap growth over %2 less the journal and Qt's share")
                           .arg(platform, measured),
        (double(heapGrowth - journal) - qtShare) / 1024, QStringLiteral("kB"), 1024);
    bench::reportInfo(
        QStringLiteral("soak (%1): resident growth over %2 less the journal").arg(platform, measured),
        QString::number(double(rssGrowth - journal) / 1024, 'f', 0) + QStringLiteral(" kB"));
    bench::reportInfo(QStringLiteral("soak (%1): the journal's own lines").arg(platform),
        QString::number(double(journal) / 1024, 'f', 0) + QStringLiteral(" kB"));
    return bench::allMet() ? 0 : 3;
}
