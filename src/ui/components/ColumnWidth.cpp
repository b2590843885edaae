#include "ui/components/ColumnWidth.h"

#include "engine/common/Format.h"
#include "ui/components/DateText.h"

#include <QDate>
#include <QFontMetricsF>

#include <cmath>

namespace ColumnWidth {

int fitting(const QFont& font, const QStringList& samples)
{
    const QFontMetricsF metrics(font);
    QChar widestDigit = QLatin1Char('0');
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(digit);
    }
    qreal widest = 0;
    for (QString sample : samples) {
        for (QChar& c : sample) {
            if (c.isDigit())
                c = widestDigit;
        }
        widest = std::max(widest, metrics.horizontalAdvance(sample));
    }
    return int(std::ceil(widest));
}

int dates(const QFont& font)
{
    QStringList samples;
    for (int month = 1; month <= 12; ++month)
        samples.append(DateText::dayMonthYear(QDate(2000, month, 28)));
    return fitting(font, samples);
}

int byteCounts(const QFont& font)
{
    // Three whole digits at most in each unit; the decimals grow with the unit.
    return fitting(font,
                   {Format::bytes(999), Format::bytes(999'000), Format::bytes(999'900'000),
                    Format::bytes(999'990'000'000), Format::bytes(999'990'000'000'000)});
}

} // namespace ColumnWidth
