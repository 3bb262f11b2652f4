// SPDX-License-Identifier: GPL-3.0-or-later
// The follow-up window reading a class's year: 3,000 journals of 300 lines, all but the last 30 in the
// archives (33 sub-folders of 90, as the launcher makes them), as the window reads them, with its progress
// bar in its status bar, against reading the same files' bytes with QFile on the same thread, the two in
// turns. Also, for the record, the whole opening of the folder to the first paint. Run by scripts/bench;
// never by the tests.
//
//   suivi_archives_bench [--quick]

#include "sessions_wait.h"
#include "support.h"

#include "journal/profile_store.h"
#include "suivi/reading/archive_reader.h"
#include "suivi/reading/journal_parser.h"
#include "suivi/sessions/reading_progress.h"
#include "suivi/sessions/sessions_page.h"
#include "suivi/suivi_window.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

// Gives 3000 / 90 = 33 full archive sub-folders (files 0 to 2969) and leaves the last 30 (2970 to
// 2999) in the profile folder.
constexpr int fileCount = 3000;
constexpr int perArchive = 90;
constexpr int linesPerFile = 300;

// Every file's bytes read with QFile, one after the other: what any reading of them costs at least.
qint64 readBytes(const QStringList &paths)
{
    // A file that fails to open adds nothing, so the total falls short of the written byte count
    // and the caller counts that reading as wrong.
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
    const bench::OffscreenApplication app(argc, argv);
    const int rounds = app.quick() ? 4 : 12;

    QTemporaryDir work;
    const QString profiles = work.filePath(QStringLiteral("personnalisation/profil"));
    const QString archives = work.filePath(QStringLiteral("personnalisation/archives"));
    QStringList paths;
    qint64 bytes = 0;
    const QDateTime first = QDateTime::currentDateTime().addDays(-365);
    for (int i = 0; i < fileCount; ++i) {
        const int archive = i / perArchive;
        // Only the index 33 lands past the full sub-folders, so exactly the last 30 files are
        // current.
        const bool current = archive == fileCount / perArchive;
        // Files are spaced three hours apart in the order of their index, so each file's
        // modification time follows its number.
        const QDateTime saved = first.addSecs(qint64(i) * 3 * 3600);
        // An archive sub-folder is named after the time just past its last file: archive 0 holds
        // files 0 to 89, saved up to 267 h after the first, and is named at 270 h.
        const QString folder = current
            ? profiles
            : QDir(archives).filePath(first.addSecs(qint64(archive + 1) * perArchive * 3 * 3600)
                                          .toString(QStringLiteral("yyyy-MM-dd HH-mm")));
        QDir().mkpath(folder);
        const QString path
            = QDir(folder).filePath(QStringLiteral("kolVUS-profil-%1.txt").arg(i % perArchive + 1));
        const QByteArray content = ProfileStore::encodeJournal(bench::journalLines(i, linesPerFile));
        QFile file(path);
        // The bytes are flushed before the time is set, so no write left in the buffer for the
        // close can change the modification time afterwards.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush()
            || !file.setFileTime(saved, QFileDevice::FileModificationTime)) {
            std::fprintf(stderr, "suivi_archives_bench: cannot write %s\n", qPrintable(path));
            return 2;
        }
        paths << path;
        bytes += content.size();
    }

    SuiviOptions options;
    options.folder = profiles;
    SuiviWindow window(options);
    // The page may still be reading when the window is made, so the wait comes before the show and
    // the session count.
    auto *page = window.findChild<SessionsPage *>();
    const auto untilRead = [page] { bench::waitUntilRead(page); };
    untilRead();
    window.resize(1024, 768);
    window.show();
    bench::untilPainted();
    // All 3000 sessions, the archived ones included, must show before anything is timed.
    if (page->sessionsInViewOrder().size() != fileCount) {
        std::fprintf(stderr, "suivi_archives_bench: the window shows %d sessions\n",
            int(page->sessionsInViewOrder().size()));
        return 2;
    }

    // Where the reading's time goes: reading and keeping every file's bytes, and parsing bytes already in
    // memory.
    QList<QByteArray> contents;
    for (const QString &path : paths) {
        QFile file(path);
        contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    std::vector<double> ours, baseline, opening, parsing, keeping;
    int wrong = 0;
    // Run -1 gives -1 % 2 == -1 and takes the second branch. Runs 0, 2, 4 then time the window
    // first, and runs 1, 3, 5 time QFile first.
    for (int run = -1; run < rounds; ++run) { // one run to warm up
        const auto readByWindow = [&] {
            // A new progress bar in the status bar for each reading, fed each (done, total) step
            // as the window's reading would feed it.
            ReadingProgress progress(window.statusBar());
            const QList<JournalSession> sessions = JournalReader::readPlaces(
                JournalReader::withArchives(profiles), JournalReader::defaultMaxBytes,
                JournalReader::defaultReadingBytes, [&](int done, int total) { progress.step(done, total); });
            // Counts a reading as wrong unless it finds all 3000 sessions and the last one is
            // readable.
            wrong += sessions.size() == fileCount && sessions.constLast().readable ? 0 : 1;
        };
        const auto readByQFile = [&] { wrong += readBytes(paths) == bytes ? 0 : 1; };
        double oursMs = 0;
        double baselineMs = 0;
        if (run % 2 == 0) {
            oursMs = bench::timeMs(readByWindow);
            baselineMs = bench::timeMs(readByQFile);
        } else {
            baselineMs = bench::timeMs(readByQFile);
            oursMs = bench::timeMs(readByWindow);
        }
        // Reopening the folder in the page times its whole reading, then the paint that follows.
        const double openMs = bench::timeMs([&] {
            page->openFolder(profiles);
            untilRead();
            bench::untilPainted();
        });
        const double parseMs = bench::timeMs([&] {
            for (const QByteArray &content : std::as_const(contents)) {
                wrong += JournalReader::parse(content).readable ? 0 : 1;
            }
        });
        // Reads and holds every file's bytes at once, so the figure includes keeping them, not
        // just reading them.
        const double keepMs = bench::timeMs([&] {
            QList<QByteArray> kept;
            for (const QString &path : std::as_const(paths)) {
                QFile file(path);
                kept << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
            }
            wrong += kept.size() == fileCount ? 0 : 1;
        });
        if (run >= 0) {
            keeping.push_back(keepMs);
            parsing.push_back(parseMs);
            ours.push_back(oursMs);
            baseline.push_back(baselineMs);
            opening.push_back(openMs);
        }
    }
    // Any wrong check in any run, the warm-up included, stops the program before a figure is
    // printed.
    if (wrong > 0) {
        std::fprintf(stderr, "suivi_archives_bench: %d readings went wrong\n", wrong);
        return 2;
    }

    bench::printHeader();
    // With 3000 and 90, this reports 2970 journals in 33 sub-folders.
    bench::reportInfo(QStringLiteral("suivi, archives: the folder"),
        QStringLiteral("%1 journals of %2 lines (%3 MB), %4 of them in %5 archive sub-folders")
            .arg(fileCount)
            .arg(linesPerFile)
            .arg(double(bytes) / 1e6, 0, 'f', 1)
            .arg(fileCount / perArchive * perArchive)
            .arg(fileCount / perArchive));
    // The target is met when the window's median reading takes at most twice the median bare QFile
    // read.
    bench::reportRatio(
        QStringLiteral("suivi, archives: the window reading them, vs their bytes read with QFile"),
        bench::median(ours), bench::median(baseline), QStringLiteral("ms"), 2.0);
    bench::reportInfo(
        QStringLiteral("suivi, archives: their bytes read with QFile and all kept, as sessions keep them"),
        QString::number(bench::median(keeping), 'f', 1) + QStringLiteral(" ms"));
    bench::reportInfo(QStringLiteral("suivi, archives: of the reading, parsing the bytes already read"),
        QString::number(bench::median(parsing), 'f', 1) + QStringLiteral(" ms"));
    bench::reportInfo(QStringLiteral("suivi, archives: opening the folder in the window, to the first paint"),
        QString::number(bench::median(opening), 'f', 0) + QStringLiteral(" ms"));
    // Exit status 1 when any reported target was missed.
    return bench::allMet() ? 0 : 1;
}
