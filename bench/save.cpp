// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a journal of 100,000 lines as leaving does (ProfileStore::save of the journal's file bytes) against
// writing the same bytes durably by hand: one write to a temporary file, fsync, rename, the folder's fsync.
// The journal encodes each line as it is added; that cost is shown beside it, per line.

#include "figures.h"
#include "support.h"

#include "journal/journal.h"
#include "journal/profile_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {
QStringList journalOf(int count)
{
    const QStringList pattern { QStringLiteral("09:05:03 - Nouvelle partie"),
        QStringLiteral("09:05:04 - Aide"), QStringLiteral("09:05:09 - Vérification : "),
        QStringLiteral("    incorrect"), QStringLiteral("09:05:17 - Vérification : "),
        QStringLiteral("    correct incomplet"), QStringLiteral("09:05:20 - Vérification : "),
        QStringLiteral("    correct") };
    QStringList lines { QStringLiteral("09:05:01 - Début") };
    while (lines.size() < count) {
        lines << pattern.at(lines.size() % pattern.size());
    }
    return lines;
}

void writeDurably(const QByteArray &path, const QByteArray &bytes)
{
    const QByteArray temporary = path + ".tmp";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0
        || ::close(fd) != 0 || ::rename(temporary.constData(), path.constData()) != 0) {
        qFatal("cannot write %s", path.constData());
    }
    // The new name is durable only once its folder is.
    const QByteArray folder = path.left(path.lastIndexOf('/'));
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0 || ::fsync(folderFd) != 0 || ::close(folderFd) != 0) {
        qFatal("cannot sync %s", folder.constData());
    }
}
} // namespace

// Times a durable write from a quiet disk: what earlier writes and deletions left to commit is flushed
// first, or the file system's journal makes a write pay for the one before it.
double quiet(const std::function<void()> &write)
{
    ::sync();
    return bench::timeMs(write);
}

void saveFigure(int rounds)
{
    const QStringList lines = journalOf(100000);
    const QByteArray bytes = ProfileStore::encodeJournal(lines);
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("personnalisation/profil"));
    ProfileStore store(work.path());
    const QString saved = store.profilePath(1);
    const QByteArray byHand = QFile::encodeName(work.filePath(QStringLiteral("by-hand.txt")));

    const std::shared_ptr<FileSystem> fileSystem = FileSystem::real();
    const QString atomic = work.filePath(QStringLiteral("atomic.txt"));
    std::vector<double> ours, baseline, encoding, writing;
    for (int run = -1; run < rounds; ++run) {
        // Each goes first in turn, as the machine's load drifts.
        double a = 0;
        double b = 0;
        if (run % 2 == 0) {
            a = quiet([&] { writeDurably(byHand, bytes); });
            b = quiet([&] { store.save(bytes); });
        } else {
            b = quiet([&] { store.save(bytes); });
            a = quiet([&] { writeDurably(byHand, bytes); });
        }
        Journal journal;
        const double c = bench::timeMs([&] {
            for (const QString &line : lines) {
                journal.AddLine(line);
            }
        });
        const double d
            = quiet([&] { (void)fileSystem->writeDurably(atomic, bytes, FileSystem::Naming::New); });
        QFile::remove(atomic);
        QFile savedFile(saved);
        if (!savedFile.open(QIODevice::ReadOnly) || savedFile.readAll() != bytes) {
            qFatal("the saved profile is not the journal");
        }
        QFile::remove(saved); // the next save takes number 1 again
        QFile::remove(QString::fromLocal8Bit(byHand));
        if (run >= 0) {
            baseline.push_back(a);
            ours.push_back(b);
            encoding.push_back(c);
            writing.push_back(d);
        }
    }
    bench::reportRatio(QStringLiteral("saving a journal of 100,000 lines (%1 MB)")
                           .arg(QString::number(double(bytes.size()) / 1e6, 'f', 1)),
        bench::median(ours), bench::median(baseline), QStringLiteral("ms"), 1.5);
    bench::reportInfo(
        QStringLiteral("journalling a line, its Windows-1252 encoding included (Journal::AddLine)"),
        QString::number(bench::median(encoding) * 1e6 / double(lines.size()), 'f', 0)
            + QStringLiteral(" ns"));
    bench::reportInfo(
        QStringLiteral("of which writing the bytes whole or not at all (FileSystem::writeDurably)"),
        QString::number(bench::median(writing), 'f', 1) + QStringLiteral(" ms"));
}
