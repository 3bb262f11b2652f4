// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from the spawn of the process to its main window's first paint, the program (its probed build,
// bench_classer_first_paint: the same library and entry as classer) against the bare Qt Widgets window, in
// turns, on the platform the environment gives (offscreen or an X server).

#include "figures.h"
#include "support.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Milliseconds from just before the spawn to the first paint the child reports; negative on failure.
double timeToFirstPaint(
    const QByteArray &program, const QList<QByteArray> &arguments, const QByteArray &folder)
{
    int out[2];
    if (pipe(out) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    std::vector<char *> argv { const_cast<char *>(program.constData()) };
    for (const QByteArray &argument : arguments) {
        argv.push_back(const_cast<char *>(argument.constData()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const qint64 start = monotonicNs();
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    QByteArray output;
    char buffer[256];
    // A program that shows an error box instead would wait for ever: 30 s is plenty.
    pollfd ready { out[0], POLLIN, 0 };
    while (spawned == 0 && poll(&ready, 1, 30000) > 0) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(out[0]);
    if (spawned == 0 && !output.contains('\n')) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    const qsizetype at = output.indexOf("first-paint ");
    if (at < 0) {
        return -1;
    }
    const qint64 painted = output.mid(at + 12).trimmed().toLongLong();
    return double(painted - start) / 1e6;
}

} // namespace

void startupFigure(int rounds)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1); // no X server to start on
    }
    // The program starts in a working folder with one picture, as at a school.
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("images"));
    QDir(work.path()).mkpath(QStringLiteral("personnalisation/profil"));
    bench::writeBitmap(work.filePath(QStringLiteral("images/photo.bmp")), { 1024, 768 });
    const QByteArray folder = QFile::encodeName(work.path());
    const QByteArray classer(CLASSER_PROGRAM);
    const QByteArray bare(BARE_WINDOW_PROGRAM);

    const QList<QByteArray> sameWork { QByteArrayLiteral("--text"), QByteArrayLiteral("--picture"),
        QFile::encodeName(work.filePath(QStringLiteral("images/photo.bmp"))) };
    std::vector<double> ours, baseline, withText, withWork;
    for (int round = -2; round < rounds; ++round) { // two rounds to warm the caches up
        const double a = timeToFirstPaint(bare, {}, folder);
        const double b = timeToFirstPaint(classer, {}, folder);
        const double c = timeToFirstPaint(bare, { QByteArrayLiteral("--text") }, folder);
        const double d = timeToFirstPaint(bare, sameWork, folder);
        if (a < 0 || b < 0 || c < 0 || d < 0) {
            std::fprintf(stderr, "start-up: a program did not report its first paint\n");
            std::exit(1);
        }
        if (round >= 0) {
            baseline.push_back(a);
            ours.push_back(b);
            withText.push_back(c);
            withWork.push_back(d);
        }
    }
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("xcb"));
    bench::reportRatio(QStringLiteral("start-up to first paint (%1)").arg(platform), bench::median(ours),
        bench::median(baseline), QStringLiteral("ms"), 1.3);
    // Not targets: they tell how much of the difference any program showing a caption and a picture pays.
    const auto against = [&](const std::vector<double> &other) {
        return QStringLiteral("%1 ms; ours %2 ×")
            .arg(QString::number(bench::median(other), 'f', 1),
                QString::number(bench::median(ours) / bench::median(other), 'f', 2));
    };
    bench::reportInfo(
        QStringLiteral("the bare window with a line of text (%1)").arg(platform), against(withText));
    bench::reportInfo(
        QStringLiteral("the bare window with the text and the picture loaded and scaled four times (%1)")
            .arg(platform),
        against(withWork));
}
