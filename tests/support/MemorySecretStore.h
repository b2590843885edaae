#pragma once

#include "platform/SecretStore.h"

#include <QMap>
#include <QMutex>

// A secret store in memory, in place of the keyring. It can be told to fail every call, as a
// keyring that is locked or missing does.
class MemorySecretStore : public Platform::SecretStore {
public:
    Platform::SecretRead read(const QString& key) override
    {
        QMutexLocker locker(&lock_);
        if (failure_)
            return {std::nullopt, *failure_};
        if (!secrets_.contains(key))
            return {};
        return {secrets_.value(key), {}};
    }

    std::optional<QString> write(const QString& key, const QString& secret) override
    {
        QMutexLocker locker(&lock_);
        if (failure_)
            return failure_;
        secrets_.insert(key, secret);
        return std::nullopt;
    }

    std::optional<QString> remove(const QString& key) override
    {
        QMutexLocker locker(&lock_);
        if (failure_)
            return failure_;
        secrets_.remove(key);
        return std::nullopt;
    }

    // Every call fails with `reason` from now on; nothing makes them work again.
    void failWith(std::optional<QString> reason)
    {
        QMutexLocker locker(&lock_);
        failure_ = std::move(reason);
    }

    QMap<QString, QString> contents() const
    {
        QMutexLocker locker(&lock_);
        return secrets_;
    }

private:
    mutable QMutex lock_;
    QMap<QString, QString> secrets_;
    std::optional<QString> failure_;
};
