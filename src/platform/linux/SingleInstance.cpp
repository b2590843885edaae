#include "platform/SingleInstance.h"

#include "platform/Home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
}

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
{
}

QString SingleInstance::socketPath() const
{
    // The runtime folder is private to the user; the home folder's hash keeps separate homes
    // (tests, other accounts sharing a runtime folder) apart.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray key = QCryptographicHash::hash(Platform::homeFolder().toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/brimwick-") + QString::fromLatin1(key.left(16)) + QStringLiteral(".sock");
}

bool SingleInstance::claim()
{
    const QString path = socketPath();
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(500)) {
        probe.write(kShowRequest);
        probe.waitForBytesWritten(500);
        probe.disconnectFromServer();
        return false;
    }

    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered, so a socket file left there belongs to an instance that died.
    QLocalServer::removeServer(path);
    if (!server_->listen(path))
        return true;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->readAll().startsWith(kShowRequest.trimmed()))
                    emit activationRequested();
                client->disconnectFromServer();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    return true;
}
