#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace DateText {

// Day, abbreviated month and year in the order and with the separators of `locale`'s long
// date, without the weekday: "Mar 3, 2025" in American English, "3 Mar 2025" in British.
QString dayMonthYear(const QDate& date, const QLocale& locale = QLocale());
// How long ago `date` was in whole days, then months, then years: "today", "yesterday",
// "59 days ago", "2 months ago", "3 years ago".
QString age(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTimeUtc());

} // namespace DateText
