#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// Anonymous usage events, recorded only while the user has switched usage statistics on and
// never in a non-interactive run (screenshots, reports, the headless scan).
namespace UsageStats {

// Called once when the central state is created: the install event (once per install) and
// the open event.
void opened();
// The screen now shown (a tab's raw value); a repeat of the current screen records nothing.
void screen(const QString& name);
void scanCompleted(double seconds, qint64 clearable);
void cleanCompleted(qint64 freed);

bool isEnabled();
// False for a run whose command line names one of the non-interactive modes; set at start.
bool isInteractive();
void setInteractive(bool on);
std::optional<QString> currentScreen();
// Events recorded and not yet delivered, oldest first.
QList<QJsonObject> pendingEvents();

// Decimal gigabytes with one decimal, halves away from zero.
double gigabytes(qint64 bytes);

// Forgets the in-memory state between tests.
void resetForTesting();

} // namespace UsageStats
