// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/pictures/thumbnail_worker.h"

#include "bitmap/bitmap_file.h"
#include "platform/proportional.h"
#include "platform/scaled_picture.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutexLocker>
#include <iterator>

ThumbnailWorker::ThumbnailWorker(Delivery deliver)
    : m_deliver(std::move(deliver))
{ }

ThumbnailWorker::~ThumbnailWorker()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    wait();
}

void ThumbnailWorker::post(std::vector<Job> jobs)
{
    if (jobs.empty()) {
        return;
    }
    const QMutexLocker lock(&m_mutex);
    std::move(jobs.begin(), jobs.end(), std::back_inserter(m_jobs));
    m_wake.wakeAll();
}

void ThumbnailWorker::postUrgent(Job job)
{
    const QMutexLocker lock(&m_mutex);
    m_urgent = std::move(job);
    m_wake.wakeAll();
}

void ThumbnailWorker::cancelBefore(quint64 generation)
{
    const QMutexLocker lock(&m_mutex);
    std::erase_if(m_jobs, [generation](const Job &job) { return job.generation < generation; });
    if (m_urgent && m_urgent->generation < generation) {
        m_urgent.reset();
    }
}

void ThumbnailWorker::setHeld(bool held)
{
    const QMutexLocker lock(&m_mutex);
    m_held = held;
    m_wake.wakeAll();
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

void ThumbnailWorker::run()
{
    for (;;) {
        Job job;
        {
            QMutexLocker lock(&m_mutex);
            while (!m_stopping && (m_held || (!m_urgent && m_jobs.empty()))) {
                m_wake.wait(&m_mutex);
            }
            if (m_stopping) {
                return;
            }
            if (m_urgent) {
                job = std::move(*m_urgent);
                m_urgent.reset();
            } else {
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
        }
        m_deliver(read(job));
    }
}
