// SPDX-License-Identifier: GPL-3.0-or-later
// The follow-up window loading a folder of 100 profile files of 10,000 lines each, against reading the
// same files' bytes and nothing more. Run by scripts/bench; never by the tests.
//
//   suivi_bench [--quick]

#include "support.h"

#include "journal/journal.h"
#include "journal/journal_quick_forms.h"
#include "journal/profile_store.h"
#include "suivi/suivi_window.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cstring>

namespace {

constexpr int fileCount = 100;
constexpr int linesPerFile = 10000;

// A long session as the game writes it: games of a few checks, some help, from 08:00 on, one line every
// 7 seconds, so that the longest sessions run past midnight.
QStringList longSession(int seed)
{
    QStringList lines;
    int clock = 8 * 3600 + seed * 13;
    const auto event = [&](QStringView text) {
        clock += 7;
        const int t = clock % (24 * 3600);
        lines << QStringLiteral("%1:%2:%3 - ")
                     .arg(t / 3600, 2, 10, QLatin1Char('0'))
                     .arg(t / 60 % 60, 2, 10, QLatin1Char('0'))
                     .arg(t % 60, 2, 10, QLatin1Char('0'))
                + text.toString();
    };
    event(JournalEvent::Start);
    for (int game = 0; lines.size() < linesPerFile - 6; ++game) {
        if (game > 0) {
            event(JournalEvent::NewGame);
        }
        for (int help = 0; help < (game + seed) % 3; ++help) {
            event(JournalEvent::Help);
        }
        event(JournalEvent::Check);
        lines << ((game % 2) ? VerdictLine::Incorrect : VerdictLine::CorrectIncomplete).toString();
        event(JournalEvent::Check);
        lines << VerdictLine::Correct.toString();
    }
    while (lines.size() < linesPerFile - 5) {
        event(JournalEvent::Help);
    }
    event(JournalEvent::FinalCheck);
    event(JournalEvent::Check);
    lines << VerdictLine::Empty.toString();
    event(JournalEvent::End);
    return lines;
}

qint64 readAllBytes(const QStringList &paths)
{
    qint64 total = 0;
    for (const QString &path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            total += file.readAll().size();
        }
    }
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> qtArgs { argv[0], const_cast<char *>("-platform"), const_cast<char *>("offscreen") };
    int qtArgc = int(qtArgs.size());
    QApplication app(qtArgc, qtArgs.data());
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int rounds = quick ? 3 : 9;

    // Two folders whose every text differs (figures, dates): loading one after the other leaves the window
    // nothing it could keep from the load before. A third figure reloads the same folder unchanged.
    QTemporaryDir work;
    std::array<QStringList, 2> paths;
    std::array<QString, 2> folders;
    const QDateTime now = QDateTime::currentDateTime();
    for (int which = 0; which < 2; ++which) {
        folders[which] = work.filePath(QStringLiteral("%1/personnalisation/profil").arg(which));
        QDir().mkpath(folders[which]);
        for (int n = 1; n <= fileCount; ++n) {
            const QString path = QDir(folders[which]).filePath(QStringLiteral("kolVUS-profil-%1.txt").arg(n));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly)
                || file.write(ProfileStore::encodeJournal(longSession(n + which * fileCount))) < 0
                || !file.setFileTime(now.addDays(-2 * n - which), QFileDevice::FileModificationTime)) {
                std::fprintf(stderr, "suivi_bench: cannot write %s\n", qPrintable(path));
                return 2;
            }
            paths[which] << path;
        }
    }

    SuiviOptions options;
    options.folder = folders[1];
    SuiviWindow window(options);
    window.resize(1024, 768);
    window.show();
    bench::settle();

    std::vector<double> ours, baseline, again, painting;
    qint64 bytes = 0;
    for (int run = -1; run < rounds; ++run) { // one run to warm up
        const int which = (run + 2) % 2;
        const double bare = bench::timeMs([&] { bytes = readAllBytes(paths[which]); });
        const double load = bench::timeMs([&] { window.openFolder(folders[which]); });
        // The table, the chart and the detail laid out and painted: timed apart, as the figure is the load.
        const double paint = bench::timeMs([&] {
            bench::settle();
            window.repaint();
        });
        const double reload = bench::timeMs([&] { window.reload(); });
        bench::settle();
        if (run >= 0) {
            baseline.push_back(bare);
            ours.push_back(load);
            again.push_back(reload);
            painting.push_back(paint);
        }
    }

    bench::printHeader();
    bench::reportInfo(QStringLiteral("suivi: the folder"),
        QStringLiteral("%1 files, %2 lines each, %3 MB")
            .arg(fileCount)
            .arg(linesPerFile)
            .arg(bytes / 1e6, 0, 'f', 1));
    bench::reportInfo(QStringLiteral("suivi: the journals' quick scan reads with"),
        JournalQuickScan::wideAvailable() ? QStringLiteral("AVX-512") : QStringLiteral("SSE2"));
    bench::reportRatio(QStringLiteral("suivi: load the folder into the window vs read its bytes"),
        bench::median(ours), bench::median(baseline), QStringLiteral("ms"), 2.0);
    bench::reportInfo(QStringLiteral("suivi: then laying out and painting the window"),
        QString::number(bench::median(painting), 'f', 1) + QStringLiteral(" ms"));
    bench::reportInfo(QStringLiteral("suivi: read the same folder again, nothing changed (Actualiser)"),
        QString::number(bench::median(again), 'f', 1) + QStringLiteral(" ms"));
    return bench::allMet() ? 0 : 1;
}
