/*
 * Walks both texts with one index each, taking whole runs of digits where both stand at a digit
 * and single characters elsewhere.
 */
#include "engine/common/NumericOrder.h"

namespace NumericOrder {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

int compare(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a.at(i)) && isDigit(b.at(j))) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && isDigit(a.at(endA)))
                ++endA;
            while (endB < b.size() && isDigit(b.at(endB)))
                ++endB;
            // Skips leading zeros but keeps the last digit, so "007" equals "7" and "0" still has
            // a digit to compare.
            while (i + 1 < endA && a.at(i) == QLatin1Char('0'))
                ++i;
            while (j + 1 < endB && b.at(j) == QLatin1Char('0'))
                ++j;
            // With the zeros gone, the longer run is the larger number, so runs of any length
            // compare without conversion.
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            if (const int order = QStringView(a).mid(i, endA - i).compare(QStringView(b).mid(j, endB - j)))
                return order;
            i = endA;
            j = endB;
        } else {
            if (a.at(i) != b.at(j))
                return a.at(i) < b.at(j) ? -1 : 1;
            ++i;
            ++j;
        }
    }
    return (i < a.size()) - (j < b.size());
}

} // namespace NumericOrder
