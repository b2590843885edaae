#include "ui/components/ColumnWidth.h"
#include "engine/common/Format.h"
#include "ui/Theme.h"
#include "ui/components/DateText.h"

#include <QDate>
#include <QFontMetricsF>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The locale every other test expects, put back however this one ends.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

} // namespace

// A figure column is never narrower than what it may have to show: any date of the year in
// locales with long month names, and sizes from bytes to terabytes.
TEST(ColumnWidth, FitsEveryDateAndEverySize)
{
    const QFont font = Font::system(10, QFont::DemiBold);
    for (const char* name : {"C", "en_GB", "de_DE", "fr_FR", "pt_BR", "ja_JP"}) {
        const DefaultLocale locale {QLocale(QString::fromLatin1(name))};
        const QFontMetricsF metrics(font);
        const int dates = ColumnWidth::dates(font);
        for (int month = 1; month <= 12; ++month) {
            for (const QDate date : {QDate(2024, month, 1), QDate(2031, month, 28), QDate(1999, month, 20)}) {
                const QString text = DateText::dayMonthYear(date);
                EXPECT_LE(metrics.horizontalAdvance(text), dates) << name << " " << text.toStdString();
            }
        }
        const int sizes = ColumnWidth::byteCounts(font);
        for (const qint64 bytes : {qint64(1), qint64(999), qint64(808'080), qint64(988'800'000),
                                   qint64(400'440'000'000), qint64(888'880'000'000'000)}) {
            const QString text = Format::bytes(bytes);
            EXPECT_LE(metrics.horizontalAdvance(text), sizes) << name << " " << text.toStdString();
        }
    }
}
