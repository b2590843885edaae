#pragma once

#include <QDateTime>
#include <QString>

// Display text for numbers, shared by every screen, log line and report.
namespace Format {

// Grouped for the user's locale: 1234567 gives "1,234,567" in English.
QString count(qint64 value);
// A count and its noun, the noun singular for exactly one: "1 file", "3,154 files".
QString counted(qint64 value, const QString& noun);
// The fraction as a whole percentage, halves away from zero: 0.125 gives "13%".
QString percent(double fraction);
// "just now", "N min ago", "N h ago" or "N d ago".
QString ago(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTimeUtc());
// Bytes per second: "0 KB/s" below 1, else the byte text followed by "/s".
QString rate(double bytesPerSecond);
// Whole decimal gigabytes, halves away from zero: 1,500,000,000 gives "2 GB".
QString wholeGB(qint64 bytes);
// A byte count in decimal file-style units ("1 byte", "12 bytes", "512 KB", "1.5 MB",
// "1.23 GB"), and "0 KB" below 1 byte.
QString bytes(qint64 bytes);
// An amount of memory by the same rules in binary units, as memory is counted: 17,179,869,184
// gives "16 GB"; "0 KB" below 1 byte.
QString memory(qint64 bytes);
// The em dash that stands for a figure not measured yet.
QString notMeasured();

} // namespace Format
