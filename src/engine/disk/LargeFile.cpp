/*
 * Converts file records to and from JSON and tells whether a path still holds the file that was
 * measured. Writing and reading count dates from the same fixed UTC instant, and one unusable
 * field makes the whole record unreadable.
 */
#include "engine/disk/LargeFile.h"

#include "engine/common/Numbers.h"

#include <cmath>

namespace {
const QDateTime& referenceDate()
{
    static const QDateTime date(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}
} // namespace

double referenceSeconds(const QDateTime& date)
{
    return static_cast<double>(referenceDate().msecsTo(date)) / 1000.0;
}

QDateTime fromReferenceSeconds(double seconds)
{
    // Rounding absorbs the floating-point error of the division by 1000: 1,234 ms is stored as
    // 1.234 and must come back as 1234, not one less.
    return referenceDate().addMSecs(static_cast<qint64>(std::llround(seconds * 1000.0)));
}

QJsonObject LargeFile::toJson() const
{
    return QJsonObject {
        {QStringLiteral("path"), path},
        {QStringLiteral("bytes"), bytes},
        {QStringLiteral("modified"), referenceSeconds(modified)},
    };
}

std::optional<LargeFile> LargeFile::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue path = object.value(QStringLiteral("path"));
    const QJsonValue bytes = object.value(QStringLiteral("bytes"));
    const QJsonValue modified = object.value(QStringLiteral("modified"));
    // "bytes" is an integer: a fraction or a value beyond 64 bits makes the record unreadable.
    const auto count = Numbers::jsonInteger(bytes);
    const auto date = jsonReferenceDate(modified);
    if (!path.isString() || !count || *count < 0 || !date)
        return std::nullopt;
    return LargeFile {path.toString(), *count, *date};
}

std::optional<QDateTime> jsonReferenceDate(const QJsonValue& value)
{
    // About 3.2e13 seconds. Times 1000 that still fits 64 bits, so the rounding in
    // fromReferenceSeconds cannot overflow for a date that passes this check.
    constexpr double limit = 1e6 * 365.25 * 86'400;
    if (!value.isDouble() || !std::isfinite(value.toDouble()) || std::abs(value.toDouble()) > limit)
        return std::nullopt;
    return fromReferenceSeconds(value.toDouble());
}

bool isStillMeasured(const LargeFile& file, const Platform::FileStamp& now)
{
    return now.regular && now.allocatedBytes == file.bytes && now.modifiedSeconds == file.modified.toSecsSinceEpoch();
}
