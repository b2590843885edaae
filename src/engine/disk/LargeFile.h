#pragma once

#include "platform/FileStamp.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// One file above the large-file threshold, identified by its path.
struct LargeFile {
    QString path;
    qint64 bytes = 0;
    QDateTime modified;

    bool operator==(const LargeFile& other) const { return path == other.path; }

    // Exactly the keys "path", "bytes" and "modified"; the date is written as seconds since
    // 1 January 2001 UTC, the encoding of the documents that hold these records.
    QJsonObject toJson() const;
    // Needs all three keys with their JSON types and values in range: bytes not negative, a
    // real date (other keys are ignored); nothing otherwise.
    static std::optional<LargeFile> fromJson(const QJsonValue& value);
};

// Whether `now`, what the file's path holds at the moment, is still the file that was measured:
// a regular file, not a link, with the same allocated bytes and the same whole second of
// modification. Another file put at the path since, or the file rewritten, is not.
bool isStillMeasured(const LargeFile& file, const Platform::FileStamp& now);

// Seconds since 1 January 2001 00:00:00 UTC, the date encoding of the JSON caches.
double referenceSeconds(const QDateTime& date);
QDateTime fromReferenceSeconds(double seconds);
// A JSON date in that encoding; nothing when it is not a number, or lies further than any file
// date could (a million years) from 2001.
std::optional<QDateTime> jsonReferenceDate(const QJsonValue& value);
