// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/import_batch.h"

#include "suivi/photos/photo_reading.h"
#include "suivi/photos/picture_order.h"

#include "game/picture_supply.h"
#include "platform/work_pool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThreadPool>
#include <algorithm>

// m_gate is sized to the photo count, and m_window to the picture pool's thread count, with at
// least 1 even when the pool reports 0. m_convertSettings is copied from m_settings before
// prepareFolder sets firstPlace, so converting tasks read a copy that the writing never changes.
ImportBatch::ImportBatch(QStringList photos, ImportSettings settings, QObject *parent)
    : QObject(parent)
    , m_photos(std::move(photos))
    , m_settings(std::move(settings))
    , m_convertSettings(m_settings)
    , m_gate(int(m_photos.size()))
    , m_window(std::max(1, picturePool().maxThreadCount()))
{ }

// Cancelling first makes the tasks under way stop at their next step, so the wait is short.
// Waiting keeps any task from touching the object once it is freed.
ImportBatch::~ImportBatch()
{
    cancel();
    wait();
}

// Only the first call acts. With no photos, or after a cancel, stopped() (and so finished) is
// still delivered, but through the event loop, never inside start().
void ImportBatch::start()
{
    const std::lock_guard lock(m_mutex);
    if (m_started) {
        return;
    }
    m_started = true;
    if (m_photos.isEmpty() || m_gate.isCancelled()) {
        m_stopped = true;
        QMetaObject::invokeMethod(this, &ImportBatch::stopped, Qt::QueuedConnection);
        return;
    }
    // Launches min(m_window, count) tasks, e.g. 4 threads and 10 photos launch 0 to 3; each later
    // index is launched by writeInOrder once a photo is written.
    while (m_launched < std::min(m_window, int(m_photos.size()))) {
        launch(m_launched++);
    }
}

void ImportBatch::cancel()
{
    m_gate.cancel();
}

// Disconnecting first means no signal reaches the old receivers. Reparenting to the application
// keeps the dialog's deletion from deleting it, and aboutToQuit waits for its tasks.
void ImportBatch::abandon()
{
    cancel();
    disconnect(this, nullptr, nullptr, nullptr);
    setParent(QCoreApplication::instance());
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { wait(); });
    m_abandoned = true;
    // m_stopDelivered is set by stopped(), which runs queued on this object's thread, the same one
    // abandon is called on.
    bool stoppedBefore = m_stopDelivered;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_started) { // never started: a start still on its way finds nothing to do
            m_started = m_stopped = stoppedBefore = true;
        }
    }
    // If stopped() has already run, or never will because the batch never started, nothing else
    // deletes the batch, so it is deleted here.
    if (stoppedBefore) {
        deleteLater();
    } // else the tasks' end, still to be delivered, deletes it
}

bool ImportBatch::isRunning() const
{
    const std::lock_guard lock(m_mutex);
    return m_started && !m_stopped;
}

// Returns at once if never started; otherwise it waits for the last task's notify_all in convert.
void ImportBatch::wait()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_started || m_stopped; });
}

void ImportBatch::launch(int index)
{
    // Counted under the lock before the task can run, so a task already running cannot bring
    // m_tasks to zero early.
    ++m_tasks;
    startPictureTask([this, index] { convert(index); });
}

void ImportBatch::convert(int index)
{
    const auto cancelled = [this] { return m_gate.isCancelled(); };
    // Photo 0 has no earlier write to announce it, so its own task does; every later index is
    // announced by writeInOrder.
    if (index == 0 && !cancelled()) {
        emit photoStarted(0, QFileInfo(m_photos.at(0)).fileName());
    }
    std::unique_ptr<PhotoBuffers> buffers;
    {
        const std::lock_guard lock(m_mutex);
        if (!m_spareBuffers.empty()) {
            buffers = std::move(m_spareBuffers.back());
            m_spareBuffers.pop_back();
        }
    }
    if (!buffers) {
        buffers = std::make_unique<PhotoBuffers>();
    }
    // Converts without the lock, so several photos convert at once; buffers are taken from, and
    // given back to, a shared spare pool.
    ConvertedPhoto converted = convertPhoto(m_photos.at(index), m_convertSettings, cancelled, buffers.get());

    std::unique_lock lock(m_mutex);
    m_spareBuffers.push_back(std::move(buffers));
    // The result is kept by index. If another task is writing, that writer's loop finds it after
    // relocking, so no result is missed. E.g. photo 2 finishing before 0 waits here until 0 and 1
    // are written.
    m_converted.emplace(index, std::move(converted));
    if (!m_writing) {
        writeInOrder(lock);
    }
    if (--m_tasks == 0) {
        // No task is left to launch another: every photo was written, or the batch ended.
        m_stopped = true;
        // Once no task remains, the spare buffers are freed.
        m_spareBuffers.clear();
        QMetaObject::invokeMethod(this, &ImportBatch::stopped, Qt::QueuedConnection);
        m_idle.notify_all(); // the last touch of the batch: it may be deleted once the lock is let go
    }
}

// The lock is released during the folder preparation and the write, so other tasks can store
// results meanwhile. After each write, one more photo is launched, keeping at most m_window in
// flight: with a window of 4, writing photo 0 launches photo 4.
void ImportBatch::writeInOrder(std::unique_lock<std::mutex> &lock)
{
    m_writing = true;
    const int total = int(m_photos.size());
    const auto cancelled = [this] { return m_gate.isCancelled(); };
    for (;;) {
        if (m_ended) {
            m_converted.clear(); // the photos after a cancelled one are dropped unwritten
            break;
        }
        const auto found = m_converted.find(m_next);
        if (found == m_converted.end()) {
            break;
        }
        ConvertedPhoto converted = std::move(found->second);
        m_converted.erase(found);
        const int index = m_next;
        const bool first = index == 0;
        lock.unlock();

        if (first && !cancelled()) {
            prepareFolder();
        }
        const PhotoOutcome outcome = writePicture(std::move(converted), m_settings, cancelled, &m_gate);
        // A failure is recorded but does not end the batch; only a cancel or the last photo makes
        // `more` false.
        if (outcome.picture.isEmpty() && !outcome.cancelled) {
            m_gate.noteFailure(outcome);
        }
        emit photoDone(index, outcome);
        const bool more = !outcome.cancelled && index + 1 < total && !cancelled();
        if (more) {
            emit photoStarted(index + 1, QFileInfo(m_photos.at(index + 1)).fileName());
        }

        lock.lock();
        ++m_next;
        // Also true after the last photo, where the map is already empty.
        m_ended = !more;
        if (more && m_launched < total) {
            launch(m_launched++);
        }
    }
    m_writing = false;
}

// Runs once, on a picture thread, before the first picture. madeFolder is true only if the folder
// was missing and mkpath succeeded; firstPlace follows the names already dealt in the folder.
void ImportBatch::prepareFolder()
{
    // The adult's program run by hand where the game has never been: the folder the pictures go to is made.
    const bool madeFolder = !QFileInfo::exists(m_settings.folder) && QDir().mkpath(m_settings.folder);
    m_settings.firstPlace = placeAfterNumbered(PictureSupply::dealtNames(takeSnapshot(m_settings.folder)));
    m_gate.noteSettings(m_settings, madeFolder);
}

// Runs on this object's thread after every task has returned, so the report is whole. An abandoned
// batch deletes itself here.
void ImportBatch::stopped()
{
    m_stopDelivered = true;
    emit finished(m_gate.report());
    if (m_abandoned) {
        deleteLater();
    }
}
