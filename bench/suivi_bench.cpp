// SPDX-License-Identifier: GPL-3.0-or-later
// The follow-up window opening a teacher's folder of 100 journals of 300 lines, from the start of the
// reading to its first paint, against the same window given the same sessions already read: the share of
// the reading. Run by scripts/bench; never by the tests.
//
//   suivi_bench [--quick]

#include "sessions_wait.h"
#include "support.h"

#include "journal/journal.h"
#include "journal/profile_store.h"
#include "suivi/reading/folder_reader.h"
#include "suivi/sessions/sessions_page.h"
#include "suivi/suivi_window.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <array>

namespace {

constexpr int fileCount = 100;
constexpr int linesPerFile = 300;

// Counts the paint events any widget gets, to be sure that a figure reaches the paint.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    const bench::OffscreenApplication app(argc, argv);
    const int rounds = app.quick() ? 6 : 20;

    // Two folders whose every text differs (figures, dates): opening one after the other leaves the window
    // nothing it could keep from the time before.
    QTemporaryDir work;
    std::array<QString, 2> folders;
    qint64 bytes = 0;
    const QDateTime now = QDateTime::currentDateTime();
    for (int which = 0; which < 2; ++which) {
        folders[which] = work.filePath(QStringLiteral("%1/personnalisation/profil").arg(which));
        QDir().mkpath(folders[which]);
        for (int n = 1; n <= fileCount; ++n) {
            const QString path = QDir(folders[which]).filePath(QStringLiteral("kolVUS-profil-%1.txt").arg(n));
            const QByteArray content
                = ProfileStore::encodeJournal(bench::journalLines(n + which * fileCount, linesPerFile));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush()
                || !file.setFileTime(now.addDays(-2 * n - which), QFileDevice::FileModificationTime)) {
                std::fprintf(stderr, "suivi_bench: cannot write %s\n", qPrintable(path));
                return 2;
            }
            bytes += content.size();
        }
    }
    const std::array<QList<JournalSession>, 2> read
        = { JournalReader::readFolder(folders[0]), JournalReader::readFolder(folders[1]) };

    SuiviOptions options;
    options.folder = folders[1];
    SuiviWindow window(options);
    auto *page = window.findChild<SessionsPage *>();
    const auto untilRead = [page] { bench::waitUntilRead(page); };
    untilRead();
    window.resize(1024, 768);
    window.show();
    bench::untilPainted();
    PaintCounter counter;
    qApp->installEventFilter(&counter);

    std::vector<double> ours, baseline, reading;
    int unpainted = 0;
    const auto measure = [&](std::vector<double> &into, bool timed, const std::function<void()> &load) {
        counter.paints = 0;
        const double ms = bench::timeMs([&] {
            load();
            bench::untilPainted();
        });
        unpainted += counter.paints == 0 ? 1 : 0;
        if (timed) {
            into.push_back(ms);
        }
    };
    for (int run = -1; run < rounds; ++run) { // one run to warm up
        // Every load shows the other folder than the one before it, and each way comes first in turn.
        const bool oursFirst = (run + 2) % 2 == 0;
        const int first = 0;
        const auto open = [&](int which) {
            page->openFolder(folders[which]);
            untilRead();
        };
        const auto show = [&](int which) { page->showSessions(folders[which], read[which]); };
        if (oursFirst) {
            measure(ours, run >= 0, [&] { open(first); });
            measure(baseline, run >= 0, [&] { show(1 - first); });
        } else {
            measure(baseline, run >= 0, [&] { show(first); });
            measure(ours, run >= 0, [&] { open(1 - first); });
        }
        if (run >= 0) {
            reading.push_back(bench::timeMs([&] { JournalReader::readFolder(folders[run % 2]); }));
        }
    }
    if (unpainted > 0) {
        std::fprintf(stderr, "suivi_bench: %d loads painted nothing\n", unpainted);
        return 2;
    }

    bench::printHeader();
    bench::reportInfo(QStringLiteral("suivi: the folder"),
        QStringLiteral("%1 journals of %2 lines, %3 kB each")
            .arg(fileCount)
            .arg(linesPerFile)
            .arg(double(bytes) / 2 / fileCount / 1000, 0, 'f', 1));
    bench::reportRatio(
        QStringLiteral("suivi: open the folder, to the first paint, vs the sessions already read"),
        bench::median(ours), bench::median(baseline), QStringLiteral("ms"), 1.15);
    bench::reportInfo(QStringLiteral("suivi: reading the folder alone"),
        QString::number(bench::median(reading), 'f', 2) + QStringLiteral(" ms"));
    return bench::allMet() ? 0 : 1;
}
