#include "ui/components/Meter.h"
#include "ui/components/kit/Transition.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 200;

class MeterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        animated_ = Kit::animationsEnabled();
        Kit::setAnimationsEnabled(true);
    }
    void TearDown() override { Kit::setAnimationsEnabled(animated_); }

private:
    bool animated_ = true;
};

// A meter of kWidth points showing `value`, drawn once.
std::unique_ptr<Meter> drawnMeter(double value)
{
    auto meter = std::make_unique<Meter>(value, Qt::white, 8);
    meter->resize(kWidth, 8);
    meter->grab();
    return meter;
}

// The value that moves the bar of a kWidth meter by `pixels` device pixels from `value`.
double movedBy(const Meter& meter, double value, double pixels)
{
    return value + pixels / meter.devicePixelRatioF() / kWidth;
}

} // namespace

TEST_F(MeterTest, OnlyAChangeThatMovesTheBarADevicePixelIsEased)
{
    struct Case {
        const char* name;
        double from;
        double pixels; // the bar's move in device pixels; NAN: to `to`
        double to;
        bool eased;
    };
    for (const Case& test : {
             Case {"a fraction of a pixel", 0.5, 0.4, 0, false},
             Case {"one pixel", 0.5, 1.0, 0, true},
             Case {"one pixel back", 0.5, -1.0, 0, true},
             Case {"from empty to a dot: the bar fades in", 0.0, NAN, 0.001, true},
             Case {"past full, both full", 1.0, NAN, 1.3, false},
             Case {"not a number to zero: both bare", NAN, NAN, 0.0, false},
         }) {
        SCOPED_TRACE(test.name);
        const auto meter = drawnMeter(test.from);
        const double to = std::isnan(test.pixels) ? test.to : movedBy(*meter, test.from, test.pixels);
        meter->setValue(to);
        EXPECT_EQ(meter->isMoving(), test.eased);
        EXPECT_EQ(meter->value(), to);
    }

    // A meter never drawn (a row just added) has no bar to ease from.
    Meter added(0, Qt::white, 8);
    added.resize(kWidth, 8);
    added.setValue(0.7);
    EXPECT_FALSE(added.isMoving());
}

// Changes too small to see add up: once they move the bar a pixel from where it was drawn, the
// bar eases from there, not from the last value it was given.
TEST_F(MeterTest, ASlowDriftIsEasedFromWhereTheBarWasDrawn)
{
    const auto meter = drawnMeter(0.5);
    const QImage drawn = meter->grab().toImage();
    for (const double pixels : {0.4, 0.8}) {
        meter->setValue(movedBy(*meter, 0.5, pixels));
        ASSERT_FALSE(meter->isMoving()) << pixels;
    }
    meter->setValue(movedBy(*meter, 0.5, 1.2));
    ASSERT_TRUE(meter->isMoving());
    EXPECT_EQ(meter->grab().toImage(), drawn) << "the easing starts at the bar drawn";
}
