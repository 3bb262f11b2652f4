// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/work_pool.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace {

struct PicturePool : QThreadPool
{
    PicturePool()
    {
        setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        setThreadPriority(QThread::LowPriority);
    }
};

} // namespace

QThreadPool &picturePool()
{
    static PicturePool pool; // waits for its tasks as the program ends
    return pool;
}
