// SPDX-License-Identifier: GPL-3.0-or-later
// The follow-up window loading a folder of 100 profile files of 10,000 lines each, against reading the
// same files' bytes and nothing more. Run by scripts/bench; never by the tests.
//
//   suivi_bench [--quick]

#include "support.h"

#include "journal/journal.h"
#include "journal/profile_store.h"
#include "suivi/suivi_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("personnalisation/profil"));
    QDir().mkpath(folder);
    QStringList paths;
    for (int n = 1; n <= fileCount; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("kolVUS-profil-%1.txt").arg(n));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(ProfileStore::encodeJournal(longSession(n))) < 0) {
            std::fprintf(stderr, "suivi_bench: cannot write %s\n", qPrintable(path));
            return 2;
        }
        paths << path;
    }

    SuiviOptions options;
    options.folder = folder;
    SuiviWindow window(options);
    window.resize(1024, 768);
    window.show();
    bench::settle();

    std::vector<double> ours, baseline;
    qint64 bytes = 0;
    for (int run = -1; run < rounds; ++run) { // one run to warm up
        const double bare = bench::timeMs([&] { bytes = readAllBytes(paths); });
        const double load = bench::timeMs([&] { window.reload(); });
        bench::settle(); // the table and the chart are painted, outside the timing
        if (run >= 0) {
            baseline.push_back(bare);
            ours.push_back(load);
        }
    }

    bench::printHeader();
    bench::reportInfo(QStringLiteral("suivi: the folder"),
        QStringLiteral("%1 files, %2 lines each, %3 MB")
            .arg(fileCount)
            .arg(linesPerFile)
            .arg(bytes / 1e6, 0, 'f', 1));
    bench::reportRatio(QStringLiteral("suivi: load the folder into the window vs read its bytes"),
        bench::median(ours), bench::median(baseline), QStringLiteral("ms"), 2.0);
    return bench::allMet() ? 0 : 1;
}
