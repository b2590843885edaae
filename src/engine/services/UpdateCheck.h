#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// The state of the settings' update check, and the check itself.
struct UpdateCheck {
    enum class Case {
        idle, // no check has run yet
        checking, // a check is running
        available, // a newer release exists; `version` is its tag without a leading "v"
        current, // the latest release is not newer than the running version
        failed, // no answer, an error status or an answer that could not be read
    };
    Case state = Case::idle;
    QString version; // meaningful for available

    static UpdateCheck idle() { return {Case::idle, {}}; }
    static UpdateCheck checking() { return {Case::checking, {}}; }
    static UpdateCheck available(const QString& version) { return {Case::available, version}; }
    static UpdateCheck current() { return {Case::current, {}}; }
    static UpdateCheck failed() { return {Case::failed, {}}; }

    bool operator==(const UpdateCheck&) const = default;

    // Asks GitHub for the project's latest release and compares it with the running version.
    // Ends available, current or failed; never throws. Runs on the main thread.
    static QCoro::Task<UpdateCheck> run();

    // What a release tag means for a program running `runningVersion`: one lower-case "v" is
    // dropped from the tag, and the tag is newer when it sorts after the version in numeric order.
    static UpdateCheck verdict(QString tag, const QString& runningVersion);

    // Tests shorten the 15 seconds a silent server is waited for; nothing brings them back.
    static void setTimeoutForTesting(std::optional<int> milliseconds);
};
