// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/photos/photo_import.h"

#include <QObject>
#include <QStringList>

class QThread;

// Photos made into pictures one after another on a thread beside the window's. Cancelling stops it between
// steps: only whole pictures are left, and no temporary file; once cancel() has returned, no picture is
// committed any more.
class ImportBatch : public QObject
{
    Q_OBJECT

public:
    ImportBatch(QStringList photos, ImportSettings settings, QObject *parent = nullptr);
    ~ImportBatch() override; // cancels, then waits for the photo under way to stop

    void start();
    void cancel();
    // Cancels and lets go at once, without waiting for the photo under way: its signals reach nobody any
    // more, it becomes the application's, and it deletes itself once its thread has stopped (the
    // application waits for that as it quits).
    void abandon();
    bool isRunning() const;
    // Blocks until the thread has stopped (finished is still to be delivered).
    void wait();
    const QStringList &photos() const { return m_photos; }
    // What the batch did so far; whole once the thread has stopped.
    ImportReport report() const { return m_gate.report(); }

signals:
    // On the batch's thread: a connection made directly runs there.
    void photoStarted(int index, const QString &fileName);
    void photoDone(int index, const PhotoOutcome &outcome);
    // On the window's thread, once the thread has stopped.
    void finished(const ImportReport &report);

private:
    void run();

    const QStringList m_photos;
    ImportSettings m_settings;
    ImportGate m_gate;
    QThread *m_thread = nullptr;
};
