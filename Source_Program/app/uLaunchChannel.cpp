/*
 * Passes one line over a local socket: HandOverRequest connects, writes and leaves without waiting
 * for an answer, while TLaunchServer gathers bytes until a whole line is there and emits
 * RequestArrived. The two meet only when given the same channel name. A connection carries one
 * request: the server disconnects after the first line.
 */
#include "uLaunchChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

constexpr int kConnectWaitMs = 1000;
constexpr int kWriteWaitMs = 3000;
// A request is one short line: a peer sending more is cut off.
constexpr qint64 kMaxMessage = 64 * 1024;

} // namespace

QString LaunchChannelName(const QString &programFolder) {
    // Hashing gives a name of fixed length, 7 + 16 characters, however long the path is;
    // absolutePath makes a relative spelling of the folder agree with the absolute one.
    const QByteArray key =
        QDir(programFolder).absolutePath().toUtf8() + '|' + qgetenv("USER") + qgetenv("USERNAME");
    return QStringLiteral("orvelo-") +
           QString::fromLatin1(
               QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

bool HandOverRequest(const QString &channel, const RLaunchRequest &request) {
    QLocalSocket socket;
    socket.connectToServer(channel);
    if (!socket.waitForConnected(kConnectWaitMs)) {
        return false;
    }
    const QByteArray message = LaunchMessage(request);
    if (socket.write(message) != message.size() || !socket.waitForBytesWritten(kWriteWaitMs)) {
        return false;
    }
    socket.disconnectFromServer();
    return true;
}

TLaunchServer::TLaunchServer(const QString &channel, QObject *parent)
    : QObject(parent), server(new QLocalServer(this)) {
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(channel)) {
        QLocalServer::removeServer(channel);
        // This try may fail as well: the object then exists without listening, which IsListening
        // tells.
        server->listen(channel);
    }
    connect(server, &QLocalServer::newConnection, this, &TLaunchServer::Accept);
}

bool TLaunchServer::IsListening() const {
    return server->isListening();
}

void TLaunchServer::Accept() {
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that arrived before readyRead was connected would otherwise wait for a signal that
        // may not come again.
        Read(socket); // what came with the connection
        // A socket already closed by now may have sent disconnected before the connection above
        // was made, so it is deleted here; a second deleteLater does no harm.
        if (socket->state() == QLocalSocket::UnconnectedState) {
            socket->deleteLater();
        }
    }
}

void TLaunchServer::Read(QLocalSocket *socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessage) {
            socket->abort();
        }
        return;
    }
    const RLaunchRequest request = ReadLaunchMessage(socket->readLine(kMaxMessage));
    socket->disconnectFromServer();
    if (request.Kind != RLaunchRequest::EKind::None) {
        emit RequestArrived(request);
    }
}
