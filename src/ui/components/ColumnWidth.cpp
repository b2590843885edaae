/*
 * Measures sample texts to find how wide a column must be. Dates and sizes differ only in the
 * samples they supply; digits count as equally wide.
 */
#include "ui/components/ColumnWidth.h"

#include "engine/common/Format.h"
#include "ui/components/DateText.h"
#include "ui/components/FigureText.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace ColumnWidth {

int fitting(const QFont& font, const QStringList& samples)
{
    qreal widest = 0;
    for (const QString& sample : samples)
        widest = std::max(widest, FigureText::figureWidth(font, sample));
    // Rounded up, since a fraction of a pixel lost here could cut the widest text.
    return int(std::ceil(widest));
}

int dates(const QFont& font)
{
    QStringList samples;
    // Day 28 exists in every month and has two digits, so only the month's name varies.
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
