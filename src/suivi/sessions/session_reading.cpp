// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/sessions/session_reading.h"

#include <QElapsedTimer>
#include <QThread>

namespace {
constexpr int stepEveryMs = 20;
} // namespace

SessionReading::SessionReading(SessionSource source, qint64 maxBytes, qint64 readingBytes, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_maxBytes(maxBytes)
    , m_readingBytes(readingBytes)
{
    m_thread = QThread::create([this] {
        // A few dozen steps a second reach the window, not one per file: each is an event on its thread.
        QElapsedTimer sinceStep;
        sinceStep.start();
        m_sessions = LearnerSessions::read(m_source, m_maxBytes, m_readingBytes, [&](int done, int total) {
            if (done >= total || sinceStep.elapsed() >= stepEveryMs) {
                sinceStep.restart();
                emit progressed(done, total);
            }
        });
    });
    connect(m_thread, &QThread::finished, this, &SessionReading::finished);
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
