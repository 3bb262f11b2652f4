// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/session_reading.h"

#include <QThread>

SessionReading::SessionReading(SessionSource source, qint64 maxBytes, qint64 readingBytes, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_maxBytes(maxBytes)
    , m_readingBytes(readingBytes)
{
    m_thread = QThread::create([this] {
        m_sessions = LearnerSessions::read(m_source, m_maxBytes, m_readingBytes,
            [this](int done, int total) { emit progressed(done, total); });
    });
    connect(m_thread, &QThread::finished, this, [this] { emit finished(m_sessions); });
}

SessionReading::~SessionReading()
{
    m_thread->wait();
    delete m_thread;
}

void SessionReading::start()
{
    m_thread->start();
}
