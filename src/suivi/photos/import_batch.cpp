// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/import_batch.h"

#include "suivi/photos/photo_reading.h"

#include <QFileInfo>
#include <QThread>

ImportBatch::ImportBatch(QStringList photos, ImportSettings settings, QObject *parent)
    : QObject(parent)
    , m_photos(std::move(photos))
    , m_settings(std::move(settings))
{
    m_thread = QThread::create([this] { run(); });
    connect(m_thread, &QThread::finished, this, [this] { emit finished(m_report); });
}

ImportBatch::~ImportBatch()
{
    cancel();
    m_thread->wait();
    delete m_thread;
}

void ImportBatch::start()
{
    m_thread->start(QThread::LowPriority);
}

void ImportBatch::cancel()
{
    m_cancel = true;
}

bool ImportBatch::isRunning() const
{
    return m_thread->isRunning();
}

void ImportBatch::wait()
{
    m_thread->wait();
}

void ImportBatch::run()
{
    m_report.total = int(m_photos.size());
    const auto cancelled = [this] { return m_cancel.load(); };
    PhotoBuffers buffers;
    for (int i = 0; i < m_photos.size(); ++i) {
        if (cancelled()) {
            break;
        }
        emit photoStarted(i, QFileInfo(m_photos.at(i)).fileName());
        const PhotoOutcome outcome = importPhoto(m_photos.at(i), m_settings, cancelled, &buffers);
        if (!outcome.picture.isEmpty()) {
            m_report.added << outcome.picture;
        } else if (!outcome.cancelled) {
            m_report.failed << outcome;
        }
        emit photoDone(i, outcome);
    }
    m_report.cancelled = cancelled() && m_report.added.size() + m_report.failed.size() < m_report.total;
}
