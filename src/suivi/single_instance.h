// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One adult's program per user, as desktop programs are: a second start ("Ouvrir avec" while the window is
// open) hands its photos to the running one and ends. The channel is a local socket only its user can open.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // `key` names the channel; tests give their own so that they never meet a real window.
    explicit SingleInstance(QString key = defaultKey(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Gives the photos (absolute paths; none: only to be shown) to the program already running, waiting a
    // few seconds at most. True once it has taken them: this start has nothing more to do.
    bool handOver(const QStringList &photos) const;
    // Takes the channel for this program, a channel left by one that crashed included. False if another
    // program holds it or it cannot be made: this one then runs on its own.
    bool listen();

    static QString defaultKey();
    // A lock file of the channel, held while a start asks for the window and takes the channel: Windows
    // starts one program per photo given to "Ouvrir avec", and they would otherwise each open a window.
    QString startLockPath() const;

signals:
    // A later start handed these over (possibly none): show the window and add them.
    void photosGiven(const QStringList &photos);

private:
    void receive();

    QString m_key;
    QLocalServer *m_server = nullptr;
};
