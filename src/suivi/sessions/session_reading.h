// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "suivi/sessions/session_source.h"

#include <QObject>

class QThread;

// One reading of a source's journals on a thread beside the window's, so that the window keeps painting
// and answering while a large folder is read. A reading is not stopped midway: deleting one waits for it.
class SessionReading : public QObject
{
    Q_OBJECT

public:
    SessionReading(SessionSource source, qint64 maxBytes, qint64 readingBytes, QObject *parent = nullptr);
    ~SessionReading() override;

    void start();
    // The sessions read, once finished() has come; the reading keeps none of them.
    QList<JournalSession> takeSessions() { return std::exchange(m_sessions, {}); }

signals:
    // Queued to the object's thread: done files read of total.
    void progressed(int done, int total);
    // On the object's thread, once the reading's thread has stopped.
    void finished();

private:
    const SessionSource m_source;
    const qint64 m_maxBytes;
    const qint64 m_readingBytes;
    QList<JournalSession> m_sessions;
    QThread *m_thread;
};
