#pragma once

// How a second start of the program hands its request to the one already
// running: a local socket named after the user and the program folder, on
// which the running program listens for one line per request.

#include "uLaunchRequest.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The socket's name for the program folder.
QString LaunchChannelName(const QString &programFolder);

// Writes the request to the running program; false when none listens. The
// running program reads it once it is free, even after this start has ended.
bool HandOverRequest(const QString &channel, const RLaunchRequest &request);

class TLaunchServer final : public QObject {
    Q_OBJECT
public:
    // Listens on the channel, taking over a name left behind by a program
    // that ended without closing it.
    TLaunchServer(const QString &channel, QObject *parent);
    Q_DISABLE_COPY_MOVE(TLaunchServer)

    bool IsListening() const;

signals:
    void RequestArrived(const RLaunchRequest &request);

private:
    void Accept();
    void Read(QLocalSocket *socket);

    QLocalServer *server; // a child
};
