/*
 * Writes a date in the locale's own order but shorter, and the age of a date in rough English
 * words.
 */
#include "ui/components/DateText.h"

#include <QRegularExpression>

namespace DateText {

QString dayMonthYear(const QDate& date, const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The weekday goes with whatever separates it from the rest.
    static const QRegularExpression weekday(QStringLiteral("dddd[,\\s]*|[,\\s]*dddd"));
    // "dddd, MMMM d, yyyy" becomes "MMMM d, yyyy" here and "MMM d, yyyy" on the next line.
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return locale.toString(date, format.trimmed());
}

QString age(const QDateTime& date, const QDateTime& now)
{
    // Full 24-hour spans, not calendar days: 23 hours is "today" even across midnight, as is a
    // future date.
    const qint64 days = date.secsTo(now) / 86400;
    if (days < 1)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("yesterday");
    if (days < 60)
        return QString::number(days) + QStringLiteral(" days ago");
    // 60 days gives 2 months and 729 gives 24; from 730 it is 2 years.
    if (days < 730)
        return QString::number(days / 30) + QStringLiteral(" months ago");
    return QString::number(days / 365) + QStringLiteral(" years ago");
}

} // namespace DateText
