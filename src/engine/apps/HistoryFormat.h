#pragma once

#include "engine/apps/SeenApp.h"

#include <QByteArray>
#include <QList>

#include <optional>

// The text of the seen-applications history: a JSON array of objects with the keys "bundleID",
// "lastSeen" and "name", dates in the internet form with whole seconds in UTC ("Z").
namespace AppScanner::HistoryFormat {

// Pretty-printed, keys sorted, "/" written "\/", the entries ordered by their lower-cased
// names compared code point by code point (entries of equal names keep their order).
QByteArray encode(QList<SeenApp> apps);
// Nothing unless the whole text decodes: an array of objects that each have the three keys
// with strings, and dates in the internet form (a numeric offset is accepted, fractions of a
// second are not). Other keys are ignored.
std::optional<QList<SeenApp>> decode(const QByteArray& bytes);

QString formatDate(const QDateTime& date);
std::optional<QDateTime> parseDate(const QString& text);

} // namespace AppScanner::HistoryFormat
