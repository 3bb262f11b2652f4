// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/work_pool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

struct PicturePool : QThreadPool
{
    PicturePool()
    {
        setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        setThreadPriority(QThread::LowPriority);
    }
};

// Qt's low priority does nothing for Linux's ordinary threads: the thread is made nicer by hand, so that
// the window's thread, and the machine's other programs, come first where the cores are all busy.
void yieldToTheWindow()
{
#ifdef Q_OS_LINUX
    thread_local bool lowered = false;
    if (!lowered) {
        lowered = true;
        const pid_t thread = gettid();
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, id_t(thread));
        if (errno == 0) {
            setpriority(PRIO_PROCESS, id_t(thread), std::min(nice + 10, 19));
        }
    }
#endif
}

} // namespace

QThreadPool &picturePool()
{
    static PicturePool pool; // waits for its tasks as the program ends
    return pool;
}

void startPictureTask(std::function<void()> task)
{
    picturePool().start([task = std::move(task)] {
        yieldToTheWindow();
        task();
    });
}
