#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace Platform {

// What a read found: the secret; nothing stored (no secret, no error); or why it could not be read.
struct SecretRead {
    std::optional<QString> secret;
    QString error;
};

// A place for the program's secrets, each under a key. Every call is synchronous and may be
// made from any thread. The system's store can hold a call until the user has answered an
// unlock prompt, so a window's main thread leaves the calls to a background step.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    virtual SecretRead read(const QString& key) = 0;
    // Replaces whatever the key held. Nothing on success, else why the secret was not kept.
    virtual std::optional<QString> write(const QString& key, const QString& secret) = 0;
    // Forgets the key; a key that holds nothing is no error. Nothing on success, else why not.
    virtual std::optional<QString> remove(const QString& key) = 0;
};

// The store the program keeps its secrets in: the desktop's keyring (the Secret Service), under
// the service "com.vantrell.brimwick", never a file of plain text in its place.
std::shared_ptr<SecretStore> secretStore();

// Tests (and the command-line probe) put a store of their own in its place; a null store brings
// the keyring back.
void setSecretStoreForTesting(std::shared_ptr<SecretStore> store);

} // namespace Platform
