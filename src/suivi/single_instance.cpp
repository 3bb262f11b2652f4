// SPDX-License-Identifier: GPL-3.0-or-later
#include "suivi/single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
constexpr int waitMs = 3000;
const QByteArray taken = QByteArrayLiteral("ok");
} // namespace

SingleInstance::SingleInstance(QString key, QObject *parent)
    : QObject(parent)
    , m_key(std::move(key))
{ }

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultKey()
{
#ifdef Q_OS_WIN
    // A named pipe's name is machine-wide: the user's name keeps each user's own.
    return QStringLiteral("classer-suivi-") + qEnvironmentVariable("USERNAME");
#else
    // The user's private runtime folder where there is one, so that no other user can take the name.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QStringLiteral("classer-suivi-%1").arg(qEnvironmentVariable("USER"))
                             : QDir(runtime).filePath(QStringLiteral("classer-suivi"));
#endif
}

QString SingleInstance::startLockPath() const
{
    // Beside the socket where the key is its path, else in the user's temporary folder.
    const QFileInfo key(m_key);
    return key.isAbsolute() ? m_key + QStringLiteral(".lock")
                            : QDir::temp().filePath(key.fileName() + QStringLiteral(".lock"));
}

bool SingleInstance::handOver(const QStringList &photos) const
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(waitMs)) {
        return false;
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << photos;
    socket.write(message);
    if (!socket.waitForBytesWritten(waitMs)) {
        return false;
    }
    // Taken only once the running program says so: a program stuck or ending leaves this one to run.
    while (socket.bytesAvailable() < taken.size()) {
        if (!socket.waitForReadyRead(waitMs)) {
            return false;
        }
    }
    return socket.read(taken.size()) == taken;
}

bool SingleInstance::listen()
{
    // Qt takes the name over whoever holds it, so a program answering on it is asked first.
    QLocalSocket probe;
    probe.connectToServer(m_key);
    if (probe.waitForConnected(waitMs)) {
        return false;
    }
    QLocalServer::removeServer(m_key); // what a crashed program left
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::receive);
    if (m_server->listen(m_key)) {
        return true;
    }
    delete m_server;
    m_server = nullptr;
    return false;
}

void SingleInstance::receive()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The whole list, or wait for more of it.
            QDataStream in(socket);
            in.setVersion(QDataStream::Qt_6_0);
            in.startTransaction();
            QStringList photos;
            in >> photos;
            if (!in.commitTransaction()) {
                return;
            }
            socket->write(taken);
            socket->flush();
            emit photosGiven(photos);
        });
    }
}
