// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bitmap/bitmap_refusal.h"

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QThread>
#include <QWaitCondition>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// One thread beside the window's that reads pictures with the game's own loader, so that a folder of
// large photos never holds the window up. Jobs run in the order posted, a picture wanted for the preview
// first; each result goes to the callback, on this thread.
class ThumbnailWorker : public QThread
{
public:
    struct Job
    {
        quint64 generation = 0; // jobs older than cancelBefore's are dropped
        QString name; // as the folder lists it
        QString path;
        QSize thumbnail; // the thumbnail's box, in device pixels
        qreal devicePixelRatio = 1;
        bool keepPicture = false; // hand back the picture too, for the preview
        QSize pictureBox; // the largest box the preview shows it in, logical pixels; empty: the file's size
    };
    struct Result
    {
        Job job;
        qint64 size = 0; // the file's, as found just before the reading
        qint64 modified = 0; // milliseconds since the epoch
        QSize pixels; // the picture's size; empty when refused
        QImage thumbnail;
        QImage picture; // only when the job asked to keep it, at the size its largest box shows
        std::optional<BitmapRefusal> refusal; // why the game would refuse the file
    };
    using Delivery = std::function<void(Result)>;

    explicit ThumbnailWorker(Delivery deliver);
    // Stops after the picture under way.
    ~ThumbnailWorker() override;

    // Many at once: one wake of the thread, not one each.
    void post(std::vector<Job> jobs);
    // Goes before every job posted and not yet begun; replaces an earlier one not yet begun.
    void postUrgent(Job job);
    void cancelBefore(quint64 generation);
    // While held, jobs wait: the window's first paint of a list goes before any reading.
    void setHeld(bool held);

    // What the game's loader makes of the file at `job.path`; called on the worker's thread.
    static Result read(const Job &job);

protected:
    void run() override;

private:
    Delivery m_deliver;
    QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_jobs;
    std::optional<Job> m_urgent;
    bool m_stopping = false;
    bool m_held = false;
};
