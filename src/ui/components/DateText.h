#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace DateText {

// Day, abbreviated month and year in the order and with the separators of `locale`'s long
// date, without the weekday: "Mar 3, 2025" in American English, "3 Mar 2025" in British.
QString dayMonthYear(const QDate& date, const QLocale& locale = QLocale());

} // namespace DateText
