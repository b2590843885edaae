/*
 * Checks that text too wide for its room is cut with an ellipsis, by Kit::elided for plain strings
 * and by FigureText for live figures. Rooms are measured from the font at run time, not written as
 * fixed numbers, so the cases follow the font in use. The FigureText test first checks the cut
 * string, then compares the pixels of a label that cuts its own text with one given the cut text.
 */
#include "ui/Theme.h"
#include "ui/components/FigureText.h"
#include "ui/components/kit/KitPaint.h"

#include <QFontMetricsF>

#include "ui/WidgetTest.h"

namespace {

const QString kEllipsis(QChar(0x2026));

class Elision : public WidgetTest {};

} // namespace

// A cut text ends in an ellipsis and fits its room; a text that fits is left alone; a kept ending
// (the word that carries the meaning) survives the cut unless even it does not fit.
TEST_F(Elision, CutTextsEndInAnEllipsisAndKeepTheirEnding)
{
    const QFont font = Font::system(12.5);
    const QFontMetricsF metrics(font);
    const QString memory = QStringLiteral("of 23.54 GB \u00B7 normal");
    const QString pressure = QStringLiteral(" \u00B7 normal");
    struct Case {
        const char* name;
        QString text;
        qreal width;
        // Characters at the end of the text to keep; 0 asks for a plain cut, and 99 is more than
        // the 20 the text has, so it must give a plain cut too.
        qsizetype kept;
        QString shown; // empty: cut, checked below
    };
    // The extra 0.5 keeps rounding from pushing the expected text out of its room. A room as wide
    // as the ending alone leaves none for the ellipsis, so the ending is given up.
    const Case cases[] = {
        {"fits exactly", memory, metrics.horizontalAdvance(memory), pressure.size(), memory},
        {"cut at the end", memory, metrics.horizontalAdvance(QStringLiteral("of 23.54")), 0, {}},
        {"ending kept", memory, metrics.horizontalAdvance(QStringLiteral("of 23") + kEllipsis + pressure) + 0.5,
         pressure.size(), QStringLiteral("of 23") + kEllipsis + pressure},
        {"no space before the ellipsis", memory,
         metrics.horizontalAdvance(QStringLiteral("of 23.54 ") + kEllipsis + pressure) + 0.5, pressure.size(),
         QStringLiteral("of 23.54") + kEllipsis + pressure},
        {"ending too wide to keep", memory, metrics.horizontalAdvance(pressure), pressure.size(), {}},
        {"nothing to keep", memory, metrics.horizontalAdvance(QStringLiteral("of 23.54")), 99, {}},
    };
    for (const Case& c : cases) {
        const QString shown = Kit::elided(font, c.text, c.width, c.kept);
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width + 0.01) << c.name;
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(shown, c.shown) << c.name;
            continue;
        }
        EXPECT_TRUE(shown.endsWith(kEllipsis)) << c.name << ": " << shown.toStdString();
        // Without its one-character ellipsis, a plain cut must be an unbroken beginning of the
        // text.
        EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << c.name << ": " << shown.toStdString();
    }
}

// Live figures are cut the same way, with their digits as wide as the widest; the painted text
// is the cut one.
TEST_F(Elision, FigureTextsAreCutWithAnEllipsis)
{
    const QFont font = Font::system(12.5);
    for (const QString& text : {QStringLiteral("This computer runs on mains power."),
                                QStringLiteral("Could not reach Cloudflare. Try again."),
                                QStringLiteral("8 cores \u00B7 load 15.6 / 18.9 / 12.1")}) {
        const qreal whole = FigureText::figureWidth(font, text);
        EXPECT_EQ(FigureText::fitted(font, text, whole), text);
        for (const qreal width : {whole - 1, whole / 2, 12.0}) {
            const QString shown = FigureText::fitted(font, text, width);
            EXPECT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
            EXPECT_FALSE(shown.chopped(1).endsWith(QLatin1Char(' '))) << shown.toStdString();
            EXPECT_TRUE(text.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_LE(FigureText::figureWidth(font, shown), width + 0.01) << shown.toStdString();
        }

        // Widgets have whole-number widths, so the expected text is fitted to the same truncated
        // width the label gets.
        const int narrow = int(whole / 2);
        FigureText cut(text, font, Theme::textSecondary);
        FigureText expected(FigureText::fitted(font, text, narrow), font, Theme::textSecondary);
        for (FigureText* label : {&cut, &expected})
            label->resize(narrow, label->sizeHint().height());
        EXPECT_EQ(cut.grab().toImage(), expected.grab().toImage()) << text.toStdString();
    }
}
