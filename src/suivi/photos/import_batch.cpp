// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/photos/import_batch.h"

#include "suivi/photos/photo_reading.h"
#include "suivi/photos/picture_order.h"

#include "game/picture_supply.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

ImportBatch::ImportBatch(QStringList photos, ImportSettings settings, QObject *parent)
    : QObject(parent)
    , m_photos(std::move(photos))
    , m_settings(std::move(settings))
    , m_gate(int(m_photos.size()))
{
    m_thread = QThread::create([this] { run(); });
    connect(m_thread, &QThread::finished, this, [this] { emit finished(m_gate.report()); });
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
    m_gate.cancel();
}

void ImportBatch::abandon()
{
    cancel();
    disconnect(this, nullptr, nullptr, nullptr);
    setParent(QCoreApplication::instance());
    connect(m_thread, &QThread::finished, this, &QObject::deleteLater);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { wait(); });
    if (!m_thread->isRunning()) {
        deleteLater(); // never started, or stopped before the connection above
    }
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
    const auto cancelled = [this] { return m_gate.isCancelled(); };
    // The adult's program run by hand where the game has never been: the folder the pictures go to is made.
    const bool madeFolder = !QFileInfo::exists(m_settings.folder) && QDir().mkpath(m_settings.folder);
    m_settings.firstPlace = placeAfterNumbered(PictureSupply::dealtNames(takeSnapshot(m_settings.folder)));
    m_gate.noteSettings(m_settings, madeFolder);
    PhotoBuffers buffers;
    for (int i = 0; i < m_photos.size(); ++i) {
        if (cancelled()) {
            break;
        }
        emit photoStarted(i, QFileInfo(m_photos.at(i)).fileName());
        const PhotoOutcome outcome = importPhoto(m_photos.at(i), m_settings, cancelled, &buffers, &m_gate);
        if (outcome.picture.isEmpty() && !outcome.cancelled) {
            m_gate.noteFailure(outcome);
        }
        emit photoDone(i, outcome);
    }
}
