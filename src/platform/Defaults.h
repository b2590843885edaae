#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// The user defaults store: one settings file in the user's config folder whose values keep
// their types (a double stays a double, a date a date, a string inside a dictionary a string).
// Reads of a missing key give 0, false or nothing, as the callers expect. A file that cannot
// be read reads as empty and is kept aside as "defaults.json.corrupt" before the next write;
// values of a type this version does not know read as absent and are written back unchanged.
namespace Platform::Defaults {

// Numbers (and numeric strings) as a double; 0 when absent or not a number.
double doubleValue(const QString& key);
// Numbers as a whole number (fraction dropped); 0 when absent, not a number or out of range.
qint64 integerValue(const QString& key);
// The stored boolean, or `fallback` when the key is absent or holds no boolean or number.
bool boolValue(const QString& key, bool fallback = false);
std::optional<QString> string(const QString& key);
std::optional<QVariantMap> dictionary(const QString& key);
std::optional<QDateTime> date(const QString& key);
std::optional<QVariant> object(const QString& key);

// False when the store could not be saved.
bool set(const QString& key, const QVariant& value);
bool remove(const QString& key);

// Whether a stored value counts as a number (booleans do, as in the platform's store).
bool isNumber(const QVariant& value);

// Where the store lives; follows $XDG_CONFIG_HOME at every call.
QString filePath();

} // namespace Platform::Defaults
