#include "platform/SecretStore.h"

#include "platform/RunningApplications.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <qt6keychain/keychain.h>

namespace Platform {

namespace {

// qtkeychain queues its jobs through one object of its own, made on first use and not safe to
// use from several threads; its Secret Service calls also need an event loop that runs on.
// So every job of the program runs on this one thread, started once and kept as long as the
// process runs, and callers wait for it.
QObject& keyringContext()
{
    static QObject* context = [] {
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("keyring"));
        thread->start();
        auto* created = new QObject;
        created->moveToThread(thread);
        return created;
    }();
    return *context;
}

struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString text;
};

// Makes a job with `make` on the keyring thread, runs it and waits for its end.
template <typename Make> JobOutcome runJob(const QString& key, Make make)
{
    JobOutcome outcome;
    QSemaphore finished;
    QMetaObject::invokeMethod(
        &keyringContext(),
        [&] {
            QKeychain::Job* job = make(QString::fromLatin1(ownBundleIdentifier));
            job->setKey(key);
            job->setAutoDelete(true);
            // Without a keyring the secret is not kept: never in a file of plain text instead.
            job->setInsecureFallback(false);
            QObject::connect(job, &QKeychain::Job::finished, job, [&](QKeychain::Job* done) {
                outcome.error = done->error();
                outcome.errorText = done->errorString();
                if (const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
                    outcome.text = read->textData();
                finished.release();
            });
            job->start();
        },
        Qt::QueuedConnection);
    finished.acquire();
    return outcome;
}

QString reason(const JobOutcome& outcome)
{
    return outcome.errorText.isEmpty() ? QStringLiteral("the keyring gave no reason") : outcome.errorText;
}

class Keyring : public SecretStore {
public:
    SecretRead read(const QString& key) override
    {
        const JobOutcome outcome
            = runJob(key, [](const QString& service) { return new QKeychain::ReadPasswordJob(service); });
        if (outcome.error == QKeychain::NoError)
            return {outcome.text, {}};
        if (outcome.error == QKeychain::EntryNotFound)
            return {};
        return {std::nullopt, reason(outcome)};
    }

    std::optional<QString> write(const QString& key, const QString& secret) override
    {
        const JobOutcome outcome = runJob(key, [&secret](const QString& service) {
            auto* job = new QKeychain::WritePasswordJob(service);
            job->setTextData(secret);
            return job;
        });
        if (outcome.error == QKeychain::NoError)
            return std::nullopt;
        return reason(outcome);
    }

    std::optional<QString> remove(const QString& key) override
    {
        const JobOutcome outcome
            = runJob(key, [](const QString& service) { return new QKeychain::DeletePasswordJob(service); });
        if (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound)
            return std::nullopt;
        return reason(outcome);
    }
};

QMutex storeLock;
std::shared_ptr<SecretStore> replacement;

} // namespace

std::shared_ptr<SecretStore> secretStore()
{
    static const std::shared_ptr<SecretStore> keyring = std::make_shared<Keyring>();
    QMutexLocker locker(&storeLock);
    return replacement ? replacement : keyring;
}

void setSecretStoreForTesting(std::shared_ptr<SecretStore> store)
{
    QMutexLocker locker(&storeLock);
    replacement = std::move(store);
}

} // namespace Platform
