/*
 * Works the small controls as a user would, with synthetic clicks and hovers, and checks their
 * signals, sizes, colours and texts. Most tests run a table of cases and build a new control for
 * each, so no state passes from one case to the next. The fixture switches animations off, which
 * lets a control be read right after a change; only the sliding test turns them on again, and it
 * needs the event loop to reach the final look. The text tests compare heights with each other
 * instead of with fixed numbers, as these depend on the font.
 */
#include "ui/Theme.h"
#include "ui/components/Badge.h"
#include "ui/components/EmptyState.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/KitToggle.h"
#include "ui/components/LinkButton.h"
#include "ui/components/NavRow.h"
#include "ui/components/SectionLabel.h"
#include "ui/components/Segmented.h"
#include "ui/components/kit/Transition.h"

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include "support/EventLoop.h"
#include "ui/WidgetTest.h"

#include <functional>
#include <memory>

namespace {

class Controls : public WidgetTest {};

using ScreenProbe::hover;

} // namespace

// The whole drawn rectangle takes clicks, padding included; a disabled control takes none.
TEST_F(Controls, ButtonsClickAnywhereInsideUnlessDisabled)
{
    struct Case {
        const char* name;
        // Returns a control without a parent, so the caller owns it; the loop puts it in a
        // `unique_ptr`.
        std::function<QAbstractButton*()> make;
    };
    const Case cases[] = {
        {"KitButton", [] { return new KitButton("Clean", "sparkles", KitButton::Kind::primary); }},
        {"KitButton fill", [] { return new KitButton("Scan", {}, KitButton::Kind::secondary, true); }},
        {"LinkButton", [] { return new LinkButton("Show all", "chevron.right"); }},
        {"NavRow", [] { return new NavRow("gearshape", Theme::accent, "Settings", "All of them", "3"); }},
    };
    for (const Case& c : cases) {
        for (bool enabled : {true, false}) {
            std::unique_ptr<QAbstractButton> button(c.make());
            // At least 160 wide, so a control is also clicked where it is stretched past its
            // natural width.
            button->resize(button->sizeHint().expandedTo(QSize(160, 0)));
            button->setEnabled(enabled);
            button->show();
            QSignalSpy clicks(button.get(), &QAbstractButton::clicked);
            const QRect area = button->rect();
            // `bottomRight()` of an integer `QRect` is the last pixel inside it, so all three
            // points lie on the control and an enabled one counts three clicks.
            for (QPoint point : {area.center(), area.topLeft(), area.bottomRight()})
                QTest::mouseClick(button.get(), Qt::LeftButton, {}, point);
            EXPECT_EQ(clicks.count(), enabled ? 3 : 0) << c.name << (enabled ? " enabled" : " disabled");
        }
    }
}

TEST_F(Controls, KitButtonIsAlways34High)
{
    KitButton natural("Clean", "sparkles", KitButton::Kind::gold);
    EXPECT_EQ(natural.sizeHint().height(), 34);
    EXPECT_EQ(natural.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    KitButton fill("Clean", {}, KitButton::Kind::danger, true);
    // Tests the flag and not one exact policy, so any policy that can expand passes.
    EXPECT_TRUE(fill.sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag);
    EXPECT_EQ(fill.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST_F(Controls, SegmentedSelectsTheClickedOption)
{
    const QList<Segmented::Option> options = {
        {QStringLiteral("all"), "All", {}, 12},
        {QStringLiteral("safe"), "Safe", "checkmark", 0},
        {QStringLiteral("other"), "Other"},
    };
    // Nothing matches at first, so nothing is highlighted until a click.
    Segmented control(options, QStringLiteral("none"));
    // At its natural size the first option begins near the left edge and the last ends near the
    // right one, which the clicks 5 pixels from each end rely on.
    control.resize(control.sizeHint());
    control.show();
    QSignalSpy changes(&control, &Segmented::selectionChanged);

    const int middle = control.height() / 2;
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(control.width() - 5, middle));
    EXPECT_EQ(control.selection(), QVariant(QStringLiteral("other")));
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(5, middle));
    EXPECT_EQ(control.selection(), QVariant(QStringLiteral("all")));
    // The selected option again changes nothing.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(5, middle));
    // Three clicks but two changes: "none" to "other", "other" to "all", then "all" again. It is
    // an `ASSERT` because the lines below index both entries.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(0).at(0), QVariant(QStringLiteral("other")));
    EXPECT_EQ(changes.at(1).at(0), QVariant(QStringLiteral("all")));
    // Outside every option (the track's padding) selects nothing.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(Controls, KitToggleFlipsOnClick)
{
    KitToggle toggle(false);
    toggle.show();
    QSignalSpy toggled(&toggle, &KitToggle::toggled);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(toggled.count(), 2);
}

// Setting the value a switch already shows leaves it where it is; a real change slides the knob
// from the side it was on to the new one.
TEST_F(Controls, KitToggleSlidesOnlyForARealChange)
{
    KitToggle toggle(false);
    toggle.show();
    // With animations still off, both final looks are taken as reference images for the
    // comparisons below.
    const QImage off = toggle.grab().toImage();
    toggle.setChecked(true);
    const QImage on = toggle.grab().toImage();
    toggle.setChecked(false);
    // If both looks were equal, the comparisons below would prove nothing.
    ASSERT_NE(on, off);

    // Must come after the reference images, or `on` would be caught at the start of the slide. The
    // next test's `SetUp` switches animations off again.
    Kit::setAnimationsEnabled(true);
    for (int again = 0; again < 3; ++again) {
        toggle.setChecked(false);
        EXPECT_EQ(toggle.grab().toImage(), off) << again;
    }
    toggle.setChecked(true);
    // No events have run since the change, so the picture is still the one at the start.
    EXPECT_EQ(toggle.grab().toImage(), off) << "the slide starts from where the knob was";
    // Grabs a picture on each check until the knob has arrived, so the test does not depend on the
    // slide's duration.
    EXPECT_TRUE(runEventsUntil([&] { return toggle.grab().toImage() == on; }));
    // The same value again, now on the other side, must not restart the slide.
    toggle.setChecked(true);
    EXPECT_EQ(toggle.grab().toImage(), on);
}

TEST_F(Controls, LinkButtonColour)
{
    struct Case {
        bool accent;
        bool hovered;
        bool enabled;
        QColor color;
    };
    // Being disabled outranks the rest: the last two rows expect the tertiary colour although one
    // is accented and the other hovered. Among enabled links, either accent or hover is enough for
    // the accent colour.
    const Case cases[] = {
        {false, false, true, Theme::textPrimary},  {false, true, true, Theme::accent},
        {true, false, true, Theme::accent},        {true, true, true, Theme::accent},
        {true, false, false, Theme::textTertiary}, {false, true, false, Theme::textTertiary},
    };
    for (const Case& c : cases) {
        LinkButton link("Open", {}, c.accent);
        link.setEnabled(c.enabled);
        if (c.hovered)
            hover(&link);
        EXPECT_EQ(link.contentColor(), c.color) << c.accent << c.hovered << c.enabled;
    }
}

TEST_F(Controls, EmptyStateShowsAButtonOnlyWithTitleAndAction)
{
    struct Case {
        std::optional<QString> title;
        bool withAction;
        bool button;
    };
    const Case cases[] = {
        {QStringLiteral("Scan again"), true, true},
        {QStringLiteral("Scan again"), false, false},
        {std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        int runs = 0;
        // Stays empty when the case has no action, which is how the state is told that there is
        // nothing to run.
        std::function<void()> action;
        if (c.withAction)
            action = [&runs] { ++runs; };
        EmptyState state("doc.on.doc", "No duplicates", "Nothing is stored twice.", c.title, action);
        state.resize(500, 400);
        state.show();
        auto* button = state.findChild<KitButton*>();
        // Looks for the child itself, so a button that exists but is hidden would also fail the
        // cases that expect none.
        ASSERT_EQ(button != nullptr, c.button);
        if (button) {
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(runs, 1);
        }
    }
}

// Captions are upper-cased by full Unicode rules, not letter by letter.
TEST_F(Controls, CaptionsAreInCapitals)
{
    // "ß" becomes "SS", so the 13 characters grow to 14, which a mapping from one letter to one
    // letter cannot do.
    EXPECT_EQ(SectionLabel("Große Dateien").shownText(), "GROSSE DATEIEN");
    EXPECT_EQ(Badge("straße", Theme::green).shownText(), "STRASSE");
}

TEST_F(Controls, WrappedTextTakesTheLinesItNeedsUpToItsLimit)
{
    const QString detail = QStringLiteral("A long detail that needs several lines at this width to be read");
    KitText unlimited(detail, Font::system(13), Theme::textSecondary);
    unlimited.setWrapping();
    KitText oneLine(detail, Font::system(13), Theme::textSecondary);
    oneLine.setWrapping(1);
    // The height of a single line serves as the unit for the checks below.
    const int line = oneLine.sizeHint().height();
    EXPECT_EQ(oneLine.heightForWidth(120), line);
    // At least three lines; the 1 taken off leaves room for rounding, so with a line of 16 pixels
    // 47 is enough.
    EXPECT_GE(unlimited.heightForWidth(120), 3 * line - 1);
    // At 2000 pixels the whole text fits on one line, so wrapping adds no height.
    EXPECT_EQ(unlimited.heightForWidth(2000), line);
}

// A text measured once is measured again after each change that moves its lines.
TEST_F(Controls, WrappedTextIsMeasuredAgainAfterAChange)
{
    const QString detail = QStringLiteral("A long detail that needs several lines at this width to be read");
    struct Case {
        const char* name;
        std::function<void(KitText&)> change;
        bool taller;
    };
    for (const Case& test : {
             Case {"shorter text", [](KitText& text) { text.setText(QStringLiteral("Short")); }, false},
             Case {"longer text", [&](KitText& text) { text.setText(detail + u' ' + detail); }, true},
             Case {"larger font", [](KitText& text) { text.setFont(Font::system(26)); }, true},
             Case {"one line at most", [](KitText& text) { text.setWrapping(1); }, false},
         }) {
        SCOPED_TRACE(test.name);
        KitText text(detail, Font::system(13), Theme::textSecondary);
        text.setWrapping();
        // Measuring before the change matters: a height kept from this call would show up below as
        // a stale result.
        const int before = text.heightForWidth(120);
        const int naturalBefore = text.sizeHint().width();
        test.change(text);
        if (test.taller)
            EXPECT_GT(text.heightForWidth(120), before);
        else
            EXPECT_LT(text.heightForWidth(120), before);
        // The natural width has to follow too. `taller` serves as the expected answer here as
        // well: it grows with longer text or a larger font, and must not grow for shorter text or
        // a limit of one line.
        EXPECT_EQ(text.sizeHint().width() > naturalBefore, test.taller);
    }
}
