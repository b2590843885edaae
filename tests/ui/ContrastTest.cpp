#include "ui/Contrast.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const QColor white(Qt::white);
const QColor black(Qt::black);

std::string named(const QColor& color)
{
    return color.name(QColor::HexArgb).toStdString();
}

// The colour one 8-bit step back from `color` toward `origin` on every channel that differs.
QColor stepBack(const QColor& color, const QColor& origin)
{
    const auto channel = [](int value, int from) { return value + (from > value) - (from < value); };
    return QColor(channel(color.red(), origin.red()), channel(color.green(), origin.green()),
                  channel(color.blue(), origin.blue()));
}

// A changed colour keeps the hue it started from, and sits no further from it than the minimum
// asks: a step back toward it falls short again.
void expectNearestShade(const QColor& changed, const QColor& origin, const QColor& against, const std::string& name)
{
    EXPECT_GE(Contrast::ratio(changed, against), Contrast::minimum) << name << " " << named(changed);
    EXPECT_LT(Contrast::ratio(stepBack(changed, origin), against), Contrast::minimum) << name << " " << named(changed);
    EXPECT_NEAR(changed.hsvHueF(), origin.hsvHueF(), 0.01) << name << " " << named(changed);
}

} // namespace

// Reference values of WCAG 2's formula: the extremes, and the two greys either side of 4.5:1
// on white that its guidance quotes.
TEST(Contrast, LuminanceAndRatioFollowTheWcagFormula)
{
    struct Case {
        QColor a;
        QColor b;
        double ratio;
    };
    const Case cases[] = {
        {white, black, 21.0},
        {black, white, 21.0},
        {QColor(0x76, 0x76, 0x76), white, 4.54},
        {QColor(0x77, 0x77, 0x77), white, 4.48},
        {QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), 1.0},
        {QColor(0xff, 0x00, 0x00), white, 4.0},
        {QColor(0x00, 0x00, 0xff), black, 2.44},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Contrast::ratio(c.a, c.b), c.ratio, 0.005) << named(c.a) << " on " << named(c.b);

    EXPECT_DOUBLE_EQ(Contrast::luminance(white), 1.0);
    EXPECT_DOUBLE_EQ(Contrast::luminance(black), 0.0);
    EXPECT_NEAR(Contrast::luminance(QColor(0x80, 0x80, 0x80)), 0.2159, 0.0001);
    EXPECT_NEAR(Contrast::luminance(QColor(0x00, 0xff, 0x00)), 0.7152, 0.0001);
}

TEST(Contrast, OverLaysATranslucentColourOnWhatIsBeneath)
{
    EXPECT_EQ(Contrast::over(QColor::fromRgbF(1, 1, 1, 0.5f), black).rgb(), QColor(128, 128, 128).rgb());
    EXPECT_EQ(Contrast::over(QColor(10, 200, 30), QColor(90, 0, 0)).rgb(), QColor(10, 200, 30).rgb());
    EXPECT_EQ(Contrast::over(QColor::fromRgbF(0, 0, 0, 0.25f), QColor(200, 100, 40)).rgb(), QColor(150, 75, 30).rgb());
    EXPECT_EQ(Contrast::over(QColor::fromRgbF(1, 1, 1, 0.5f), black).alpha(), 255);
}

// Whichever of white and black stands out more wins, and the winner always reaches the
// minimum, across the greys and the hues.
TEST(Contrast, TextOnPicksTheStrongerOfWhiteAndBlack)
{
    EXPECT_EQ(Contrast::textOn(black), white);
    EXPECT_EQ(Contrast::textOn(white), black);
    EXPECT_EQ(Contrast::textOn(QColor(0x76, 0x76, 0x76)), black);
    EXPECT_EQ(Contrast::textOn(QColor(0x70, 0x70, 0x70)), white);
    for (int hue = 0; hue < 360; hue += 15) {
        for (int value = 0; value <= 255; value += 15) {
            const QColor background = QColor::fromHsv(hue, 200, value);
            const QColor chosen = Contrast::textOn(background);
            const QColor other = chosen == white ? black : white;
            EXPECT_GE(Contrast::ratio(chosen, background), Contrast::ratio(other, background)) << named(background);
            EXPECT_GE(Contrast::ratio(chosen, background), Contrast::minimum) << named(background);
        }
    }
}

TEST(Contrast, ReadableKeepsTextThatReadsAndShadesTextThatDoesNot)
{
    // Already readable, translucent or not: returned as it is.
    for (const QColor& text :
         {QColor(0xcc, 0x99, 0xff), QColor::fromRgbF(1, 1, 1, 0.65f), QColor::fromRgbF(0, 0, 0, 0.9f)}) {
        const QColor background = text.lightnessF() > 0.5 ? QColor(26, 25, 32) : QColor(250, 200, 80);
        EXPECT_EQ(Contrast::readable(text, background), text) << named(text);
    }

    struct Case {
        const char* name;
        QColor text;
        QColor background;
        bool lighter; // which way the text moves
    };
    const Case cases[] = {
        {"violet on a dark violet", QColor(166, 89, 255), QColor(46, 35, 68), true},
        {"navy on black", QColor(20, 30, 120), black, true},
        {"grey on white", QColor(0x99, 0x99, 0x99), white, false},
        {"amber on cream", QColor(255, 166, 64), QColor(255, 240, 210), false},
    };
    for (const Case& c : cases) {
        const QColor shown = Contrast::readable(c.text, c.background);
        expectNearestShade(shown, c.text, c.background, c.name);
        EXPECT_EQ(Contrast::luminance(shown) > Contrast::luminance(c.text), c.lighter) << c.name;
    }

    // Translucent text is judged as it shows over the background, and comes back opaque.
    const QColor faint = QColor::fromRgbF(0, 0, 0, 0.4f);
    const QColor tile(96, 150, 220);
    const QColor firm = Contrast::readable(faint, tile);
    EXPECT_EQ(firm.alpha(), 255);
    EXPECT_GE(Contrast::ratio(firm, tile), Contrast::minimum);
    EXPECT_LT(Contrast::luminance(firm), Contrast::luminance(Contrast::over(faint, tile)));
}

// A dark grey on a mid grey cannot get dark enough: it crosses to the light side instead.
TEST(Contrast, ReadableCrossesOverWhenItsOwnSideCannotReach)
{
    const QColor background(0x70, 0x70, 0x70);
    ASSERT_LT(Contrast::ratio(black, background), Contrast::minimum);
    const QColor shown = Contrast::readable(QColor(0x50, 0x50, 0x50), background);
    EXPECT_GT(Contrast::luminance(shown), Contrast::luminance(background));
    EXPECT_GE(Contrast::ratio(shown, background), Contrast::minimum);
}

TEST(Contrast, BackingKeepsAFillThatCarriesItsTextAndShadesOneThatDoesNot)
{
    EXPECT_EQ(Contrast::backing(QColor(26, 25, 32), white), QColor(26, 25, 32));
    EXPECT_EQ(Contrast::backing(QColor(255, 199, 71), black), QColor(255, 199, 71));

    struct Case {
        const char* name;
        QColor fill;
        QColor text;
        bool lighter; // which way the fill moves
    };
    const Case cases[] = {
        {"violet under white", QColor(166, 89, 255), white, false},
        {"coral under white", QColor(255, 89, 102), white, false},
        {"teal under white", QColor(77, 209, 219), white, false},
        {"navy under black", QColor(30, 40, 110), black, true},
    };
    for (const Case& c : cases) {
        const QColor fill = Contrast::backing(c.fill, c.text);
        expectNearestShade(fill, c.fill, c.text, c.name);
        EXPECT_EQ(Contrast::luminance(fill) > Contrast::luminance(c.fill), c.lighter) << c.name;
    }
}
