#pragma once

#include "MemorySecretStore.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

// Gives each test a fresh, empty home folder in a temporary folder and points HOME and the
// XDG folders into it, so no test can read or write the real home. The XDG folders are only
// named, not created: code under test must cope with them missing, as on a new account. The
// session bus is one nobody listens on, and secrets are kept in memory, never in the keyring.
// After each test the tool folder, the seams of the services, the catalog's home and the
// activity log are reset, and the temporary folder goes with every name in it, also those that
// are not UTF-8.
class FakeHome : public ::testing::Test {
protected:
    ~FakeHome() override;
    void SetUp() override;
    void TearDown() override;

    QString home() const { return home_; }
    // The absolute path of `relative` inside the fake home.
    QString path(const QString& relative) const;
    // Creates the folder (and its parents) and returns its absolute path.
    QString makeDir(const QString& relative) const;
    // Creates a file of exactly `bytes` bytes of real data, so its allocated size matches.
    QString makeFile(const QString& relative, qint64 bytes = 0) const;
    QString makeFile(const QString& relative, const QByteArray& contents) const;
    // Creates a file whose allocated size is exactly `bytes` (a multiple of 4096) without
    // writing them, as large files are measured by what they take on disk.
    QString makeAllocatedFile(const QString& relative, qint64 bytes) const;
    // Gives the file at `from` a second name, `to` (both inside the fake home), creating the
    // folder `to` goes in; false if the link could not be made.
    [[nodiscard]] bool hardLink(const QString& from, const QString& to) const;

    // The secret store in place of the keyring, empty when the test starts.
    MemorySecretStore& secrets() const { return *secrets_; }

    // A folder of fake tools that the tool runner searches before its own search path.
    QString toolsDir();
    // Writes an executable shell script named `name` into the tools folder.
    QString addTool(const QString& name, const QString& scriptBody);
    // Makes `which` answer only for the fake tools, so tools installed on the machine running
    // the tests (npm, docker, ...) do not change what the program finds.
    void onlyFakeToolsAreInstalled();
    // A shell line for a fake tool that holds it until `openGate(name)` is called: it waits for
    // the file `name`.gate in the tools folder to exist.
    QString gateWait(const QString& name);
    // Creates the file `gateWait(name)` waits for; false if it could not be created.
    [[nodiscard]] bool openGate(const QString& name);

private:
    QTemporaryDir root_;
    QString home_;
    QString tools_;
    std::shared_ptr<MemorySecretStore> secrets_;
    std::map<QByteArray, std::optional<QByteArray>> savedEnv_;
};
