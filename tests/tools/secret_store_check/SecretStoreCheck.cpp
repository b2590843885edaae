// Round-trips the secret on standard input through the desktop's keyring from a background
// thread, one line per step: "write: ok", "read: SECRET", "remove: ok", "read: none", or a
// step's "failed: REASON". Tests run it against a keyring on a bus of their own: the process
// that used a bus must end before that bus goes.
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtConcurrent>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

QString readLine(const Platform::SecretRead& read)
{
    if (!read.error.isEmpty())
        return QStringLiteral("read: failed: ") + read.error;
    return QStringLiteral("read: ") + read.secret.value_or(QStringLiteral("none"));
}

QString changeLine(const char* step, const std::optional<QString>& failure)
{
    return QString::fromLatin1(step) + (failure ? QStringLiteral(": failed: ") + *failure : QStringLiteral(": ok"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string secret;
    std::getline(std::cin, secret);
    const QString key = QStringLiteral("check-secret");
    QFuture<QStringList> steps = QtConcurrent::run([&] {
        const std::shared_ptr<Platform::SecretStore> store = Platform::secretStore();
        QStringList lines;
        lines << changeLine("write", store->write(key, QString::fromStdString(secret)));
        lines << readLine(store->read(key));
        lines << changeLine("remove", store->remove(key));
        lines << readLine(store->read(key));
        return lines;
    });
    for (const QString& line : steps.result())
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}
