// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bitmap/bitmap_refusal.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Reads pictures with the game's own loader on the picture pool (platform/work_pool.h), so that a folder of
// large photos never holds the window up. A picture wanted for the preview goes first, then the jobs in
// the order posted or as reorder last ranked them. The results wait in a batch: `ready` is called, on a
// pool thread, when a result comes to an empty batch, and takeResults hands the whole batch over.
class ThumbnailWorker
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

    explicit ThumbnailWorker(std::function<void()> ready);
    // Drops what has not begun and waits for the pictures under way.
    ~ThumbnailWorker();
    ThumbnailWorker(const ThumbnailWorker &) = delete;
    ThumbnailWorker &operator=(const ThumbnailWorker &) = delete;

    void post(std::vector<Job> jobs);
    // Goes before every job posted and not yet begun, and once begun stands for the one of its file and
    // generation; replaces an earlier one not yet begun.
    void postUrgent(Job job);
    // The jobs not yet begun, lowest rank first; a name not ranked keeps its place after the ranked ones.
    void reorder(const QHash<QString, int> &rank);
    void cancelBefore(quint64 generation);
    // While held, jobs wait: the window's first paint of a list goes before any reading.
    void setHeld(bool held);
    // The results read since the last call, in the order they were read.
    std::vector<Result> takeResults();

    // What the game's loader makes of the file at `job.path`; called on a pool thread.
    static Result read(const Job &job);

    struct Queue;

private:
    std::shared_ptr<Queue> m_queue; // shared with the pool's tasks, which may outlive the worker
};
