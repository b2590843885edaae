#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Anonymous usage events, recorded only while the user has switched usage statistics on and
// never in a non-interactive run (screenshots, reports, the headless scan), and sent in batches
// to the usage-statistics service. Everything here is called on the main thread, where the
// pending events, the flush and the requests live too: each event costs microseconds.
namespace UsageStats {

// The stored switch. Switching on stores it and records the open (and the install, when due);
// switching off erases the local ids and pending events and asks the service to forget what
// this install sent. Setting the value it already has does nothing.
bool isEnabled();
void setEnabled(bool on);

// Called once when the central state is created: the install event (once per install) and
// the open event.
void opened();
// The screen now shown (a tab's raw value); a repeat of the current screen records nothing.
void screen(const QString& name);
void scanCompleted(double seconds, qint64 clearable);
void cleanCompleted(qint64 freed);

// False for a run whose command line names one of the non-interactive modes; set at start.
bool isInteractive();
void setInteractive(bool on);
std::optional<QString> currentScreen();
// Events recorded and not yet delivered, oldest first.
QList<QJsonObject> pendingEvents();
// Requests sent to the service whose answer (or its absence, at the time-out) has not been
// dealt with yet.
int requestsInFlight();

// Decimal gigabytes with one decimal, halves away from zero.
double gigabytes(qint64 bytes);
// Whole seconds, halves away from zero.
qint64 roundedSeconds(double seconds);
// The system's version as major and minor number: "12" gives "12.0", "22.04.3" gives "22.04".
QString osVersion(const QString& productVersion);
// An offset from UTC in seconds as whole minutes east of UTC, the fraction dropped toward zero.
int minutesEastOfUTC(int offsetSeconds);
// What each batch says about the machine and the program.
QJsonObject context();

// Tests shorten the waits: before a batch leaves (10 s), before a failed one is sent again
// (300 s), and for a service that does not answer (15 s). Nothing brings back the defaults.
struct Timing {
    int flushDelayMs = 10000;
    int retryDelayMs = 300000;
    int timeoutMs = 15000;
};
void setTimingForTesting(std::optional<Timing> timing);
// Forgets the in-memory state, pending events and requests in flight between tests.
void resetForTesting();

} // namespace UsageStats
