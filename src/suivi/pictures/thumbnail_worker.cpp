// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/thumbnail_worker.h"

#include "bitmap/bitmap_file.h"
#include "platform/proportional.h"
#include "platform/scaled_picture.h"
#include "platform/work_pool.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>
#include <algorithm>
#include <climits>
#include <deque>
#include <iterator>

struct ThumbnailWorker::Queue
{
    QMutex mutex;
    QWaitCondition idle; // a reading ended while the worker stops
    std::function<void()> ready;
    std::deque<Job> jobs;
    std::optional<Job> urgent;
    std::vector<Result> results;
    bool held = false;
    bool stopping = false;
    int starting = 0; // tasks handed to the pool that have not taken a job yet
    int reading = 0;
};

namespace {

using Queue = ThumbnailWorker::Queue;

void runOne(const std::shared_ptr<Queue> &queue);

// With the mutex held: a task for each job waiting, as many as the pool has threads. Each task reads one
// picture and hands its turn on to a new task at the pool's back, so that the photo import's tasks are
// not kept waiting behind a whole folder's thumbnails.
void startTasks(const std::shared_ptr<Queue> &queue)
{
    QThreadPool &pool = picturePool();
    const qsizetype waiting = qsizetype(queue->jobs.size()) + (queue->urgent ? 1 : 0);
    while (!queue->held && !queue->stopping && queue->starting < waiting
        && queue->starting + queue->reading < pool.maxThreadCount()) {
        ++queue->starting;
        startPictureTask([queue] { runOne(queue); });
    }
}

void runOne(const std::shared_ptr<Queue> &queue)
{
    ThumbnailWorker::Job job;
    {
        const QMutexLocker lock(&queue->mutex);
        --queue->starting;
        if (queue->stopping || queue->held || (!queue->urgent && queue->jobs.empty())) {
            return;
        }
        if (queue->urgent) {
            job = std::move(*queue->urgent);
            queue->urgent.reset();
            // Its reading gives the thumbnail too.
            std::erase_if(queue->jobs, [&job](const ThumbnailWorker::Job &waiting) {
                return waiting.name == job.name && waiting.generation == job.generation;
            });
        } else {
            job = std::move(queue->jobs.front());
            queue->jobs.pop_front();
        }
        ++queue->reading;
    }
    ThumbnailWorker::Result result = ThumbnailWorker::read(job);
    const QMutexLocker lock(&queue->mutex);
    --queue->reading;
    if (queue->stopping) {
        queue->idle.wakeAll();
        return;
    }
    const bool first = queue->results.empty();
    queue->results.push_back(std::move(result));
    if (first) {
        queue->ready();
    }
    startTasks(queue);
}

} // namespace

ThumbnailWorker::ThumbnailWorker(std::function<void()> ready)
    : m_queue(std::make_shared<Queue>())
{
    m_queue->ready = std::move(ready);
}

ThumbnailWorker::~ThumbnailWorker()
{
    QMutexLocker lock(&m_queue->mutex);
    m_queue->stopping = true;
    m_queue->jobs.clear();
    m_queue->urgent.reset();
    m_queue->results.clear();
    while (m_queue->reading > 0) {
        m_queue->idle.wait(&m_queue->mutex);
    }
}

void ThumbnailWorker::post(std::vector<Job> jobs)
{
    if (jobs.empty()) {
        return;
    }
    const QMutexLocker lock(&m_queue->mutex);
    std::move(jobs.begin(), jobs.end(), std::back_inserter(m_queue->jobs));
    startTasks(m_queue);
}

void ThumbnailWorker::postUrgent(Job job)
{
    const QMutexLocker lock(&m_queue->mutex);
    m_queue->urgent = std::move(job);
    startTasks(m_queue);
}

void ThumbnailWorker::reorder(const QHash<QString, int> &rank)
{
    const QMutexLocker lock(&m_queue->mutex);
    std::stable_sort(m_queue->jobs.begin(), m_queue->jobs.end(), [&rank](const Job &a, const Job &b) {
        return rank.value(a.name, INT_MAX) < rank.value(b.name, INT_MAX);
    });
}

void ThumbnailWorker::cancelBefore(quint64 generation)
{
    const QMutexLocker lock(&m_queue->mutex);
    const auto older = [generation](const Job &job) { return job.generation < generation; };
    std::erase_if(m_queue->jobs, older);
    if (m_queue->urgent && older(*m_queue->urgent)) {
        m_queue->urgent.reset();
    }
    std::erase_if(m_queue->results, [&older](const Result &result) { return older(result.job); });
}

void ThumbnailWorker::setHeld(bool held)
{
    const QMutexLocker lock(&m_queue->mutex);
    m_queue->held = held;
    startTasks(m_queue);
}

std::vector<ThumbnailWorker::Result> ThumbnailWorker::takeResults()
{
    const QMutexLocker lock(&m_queue->mutex);
    return std::exchange(m_queue->results, {});
}

ThumbnailWorker::Result ThumbnailWorker::read(const Job &job)
{
    Result result;
    result.job = job;
    const QFileInfo status(job.path);
    result.size = status.isFile() ? status.size() : 0;
    result.modified = status.exists() ? status.lastModified().toMSecsSinceEpoch() : 0;
    try {
        // Decoded at the size it is shown, as the game's deal decodes it: a large scan in full would cost
        // hundreds of megabytes, and a failed allocation would call refused a picture the game shows.
        const BitmapPicture read = loadBitmap(job.path, [&job](QSize fileSize) {
            const QSize thumbnail = fileSize.scaled(job.thumbnail, Qt::KeepAspectRatio);
            if (!job.keepPicture) {
                return thumbnail;
            }
            if (job.pictureBox.isEmpty()) {
                return QSize();
            }
            return ScaledPicture::devicePixels(
                proportionalSize(fileSize, job.pictureBox), job.devicePixelRatio)
                .expandedTo(thumbnail);
        });
        const QImage &picture = read.image;
        result.pixels = read.fileSize;
        // Already at the thumbnail's size unless the preview asked for more.
        result.thumbnail = picture.scaled(job.thumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        result.thumbnail.setDevicePixelRatio(job.devicePixelRatio);
        if (job.keepPicture) {
            result.picture = picture;
        }
    } catch (const BitmapRefusal &refusal) {
        result.refusal = refusal;
    }
    return result;
}
