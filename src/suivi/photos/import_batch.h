// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/photos/photo_import.h"

#include <QObject>
#include <QStringList>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

struct PhotoBuffers;

// Photos made into pictures on the picture threads beside the window's: several convert at once, at most
// one a thread, and their pictures are written one after another in the photos' order, so that names,
// numbers and the report are those of a batch done one photo at a time. Cancelling stops it between
// steps: only whole pictures are left, and no temporary file; once cancel() has returned, no picture is
// committed any more.
class ImportBatch : public QObject
{
    Q_OBJECT

public:
    ImportBatch(QStringList photos, ImportSettings settings, QObject *parent = nullptr);
    ~ImportBatch() override; // cancels, then waits for the photos under way to stop

    void start();
    void cancel();
    // Cancels and lets go at once, without waiting for the photos under way: its signals reach nobody any
    // more, it becomes the application's, and it deletes itself once its tasks have stopped (the
    // application waits for that as it quits).
    void abandon();
    bool isRunning() const;
    // Blocks until the tasks have stopped (finished is still to be delivered).
    void wait();
    const QStringList &photos() const { return m_photos; }
    // What the batch did so far; whole once the tasks have stopped.
    ImportReport report() const { return m_gate.report(); }

signals:
    // On one picture thread at a time, in the photos' order (a connection made directly runs there):
    // photoStarted(i) once photo i is the next to be written, photoDone(i) once it has been.
    void photoStarted(int index, const QString &fileName);
    void photoDone(int index, const PhotoOutcome &outcome);
    // On the window's thread, once the tasks have stopped.
    void finished(const ImportReport &report);

private:
    void launch(int index); // with m_mutex held
    void convert(int index);
    // Writes the converted photos that come next, for as long as the next one is there. With m_mutex held
    // through `lock`, which it lets go of while writing.
    void writeInOrder(std::unique_lock<std::mutex> &lock);
    void prepareFolder();
    void stopped();

    const QStringList m_photos;
    ImportSettings m_settings; // firstPlace set by the writing, before the first picture
    const ImportSettings m_convertSettings; // the tasks' own copy
    ImportGate m_gate;
    int m_window = 1; // the most photos converting or waiting to be written at once

    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    std::map<int, ConvertedPhoto> m_converted; // waiting for their turn to be written
    std::vector<std::unique_ptr<PhotoBuffers>> m_spareBuffers;
    int m_launched = 0;
    int m_next = 0; // the photo to be written next
    int m_tasks = 0; // launched and not yet returned
    bool m_writing = false; // one task writes at a time
    bool m_ended = false; // the photo to write next was cancelled: nothing more is written
    bool m_started = false;
    bool m_stopped = false; // started and every task returned

    // On the window's thread.
    bool m_abandoned = false;
    bool m_stopDelivered = false;
};
