// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/photos/photo_import.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <atomic>

class QThread;

// What a batch did, in the order the photos were given.
struct ImportReport
{
    QStringList added; // the names written in the folder
    QList<PhotoOutcome> failed; // the photos that could not be read or written, with why
    int total = 0;
    bool cancelled = false;
};

// Photos made into pictures one after another on a thread beside the window's. Cancelling, or destroying
// the batch, stops it between steps: only whole pictures are left, and no temporary file.
class ImportBatch : public QObject
{
    Q_OBJECT

public:
    ImportBatch(QStringList photos, ImportSettings settings, QObject *parent = nullptr);
    ~ImportBatch() override; // cancels, then waits for the photo under way to stop

    void start();
    void cancel();
    bool isRunning() const;
    // Blocks until the thread has stopped (finished is still to be delivered).
    void wait();
    const QStringList &photos() const { return m_photos; }
    // What the batch did; whole once the thread has stopped.
    const ImportReport &report() const { return m_report; }

signals:
    void photoStarted(int index, const QString &fileName);
    void photoDone(int index, const PhotoOutcome &outcome);
    // On the window's thread, once the thread has stopped.
    void finished(const ImportReport &report);

private:
    void run();

    const QStringList m_photos;
    const ImportSettings m_settings;
    std::atomic_bool m_cancel = false;
    ImportReport m_report; // written by the thread, read once it has stopped
    QThread *m_thread = nullptr;
};
