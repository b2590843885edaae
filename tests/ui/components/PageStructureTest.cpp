#include "support/EventLoop.h"
#include "ui/Theme.h"
#include "ui/components/EmptyState.h"
#include "ui/components/KitText.h"
#include "ui/components/LabeledPanel.h"
#include "ui/components/Page.h"
#include "ui/components/ScrollIndicator.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

QWidget* fixedBlock(int height)
{
    auto* block = new QWidget;
    block->setFixedHeight(height);
    return block;
}

} // namespace

// Without `fill` a panel is its 50-point header, the rule and its content, also when the
// content wraps to more lines at the width it is given.
TEST(PageStructure, LabeledPanelTakesItsNaturalHeightWithoutFill)
{
    auto* wrapped = new KitText(QStringLiteral("A detail long enough to wrap onto a few lines in a narrow panel"),
                                Font::system(13), Theme::textSecondary);
    wrapped->setWrapping();
    struct Case {
        const char* name;
        QWidget* content;
        bool fill;
    };
    const Case cases[] = {
        {"fixed content", fixedBlock(40), false},
        {"wrapping content", wrapped, false},
        {"filling", fixedBlock(40), true},
    };
    for (const Case& c : cases) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        auto* panel = new LabeledPanel("Caption", "gearshape", c.fill, c.content);
        column->addWidget(panel);
        if (!c.fill)
            column->addStretch(1);
        window.resize(260, 500);
        window.show();
        QApplication::processEvents();

        const int contentHeight = c.content->hasHeightForWidth() ? c.content->heightForWidth(260) : c.content->height();
        EXPECT_EQ(c.content->y(), 51) << c.name;
        if (c.fill)
            EXPECT_EQ(panel->height(), 500) << c.name;
        else
            EXPECT_EQ(panel->height(), 51 + contentHeight) << c.name;
        // The wrapped detail really takes two lines or more here.
        EXPECT_GE(contentHeight, c.content->hasHeightForWidth() ? 2 * 15 : 40) << c.name;
    }
}

// A short content leaves the header at the top-left, under the 24-point padding.
TEST(PageStructure, PageKeepsItsColumnAtTheTopLeft)
{
    auto* content = fixedBlock(30);
    Page page("square.grid.2x2", "Overview", "Everything at a glance", nullptr, content);
    page.resize(800, 600);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(page.header()->pos(), QPoint(24, 24));
    EXPECT_EQ(page.header()->width(), 800 - 48);
    EXPECT_EQ(content->y(), 24 + page.header()->height() + 20);
    EXPECT_EQ(content->x(), 24);
}

// The empty state's message is at most 380 points wide: in a wide card it still gets the lines
// it wraps into there, not the single line it would take at the card's width.
TEST(PageStructure, CappedWrappedTextGetsTheLinesItNeedsAtItsCap)
{
    const QString message
        = QStringLiteral("A scan only measures. Nothing is removed until you tick it and press Clean.");
    EmptyState state("sparkles", "Nothing scanned yet", message);
    state.resize(1100, 600);
    state.show();
    QApplication::processEvents();
    KitText* shown = nullptr;
    for (KitText* text : state.findChildren<KitText*>()) {
        if (text->text() == message)
            shown = text;
    }
    ASSERT_TRUE(shown);
    EXPECT_LE(shown->width(), 380);
    EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()));
    EXPECT_GT(shown->heightForWidth(shown->width()), QFontMetrics(shown->font()).height() * 3 / 2);
}

// The ink a widget paints on a transparent ground, as a rectangle.
static QRect inkOf(QWidget& widget)
{
    const QImage picture = widget.grab().toImage();
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// A short wrapped title in a centred column is given its own width; painted there it stays on
// the one line reserved for it, whole, instead of breaking and losing its last word below.
TEST(PageStructure, ACentredWrappedTitleIsPaintedWhole)
{
    for (const QString title : {"Nothing to show", "Nothing scanned yet", "Not measured yet"}) {
        EmptyState state("folder", title, QStringLiteral("This folder is empty."));
        state.resize(900, 500);
        state.show();
        QApplication::processEvents();
        KitText* shown = nullptr;
        for (KitText* text : state.findChildren<KitText*>()) {
            if (text->text() == title)
                shown = text;
        }
        ASSERT_TRUE(shown);
        const QRect ink = inkOf(*shown);
        const qreal fullWidth = QFontMetricsF(shown->font()).horizontalAdvance(title);
        EXPECT_GE(ink.width(), 0.9 * fullWidth) << title.toStdString();
        EXPECT_LT(ink.height(), QFontMetricsF(shown->font()).height() * 1.5) << title.toStdString();
    }
}

// A page with hidden indicators shows the slim one over its right edge while it is scrolled, then
// hides it again; it takes no room from the page, and a page with nothing to scroll never shows it.
TEST(PageStructure, AScrolledPageShowsItsIndicatorForAMoment)
{
    for (const int contentHeight : {2000, 100}) {
        QScrollArea page;
        page.setFrameShape(QFrame::NoFrame);
        page.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page.setWidgetResizable(true);
        auto* content = new QWidget;
        content->setMinimumHeight(contentHeight);
        page.setWidget(content);
        auto* indicator = new ScrollIndicator(page);
        page.resize(400, 300);
        page.show();
        QApplication::processEvents();
        const int pageWidth = page.viewport()->width();
        EXPECT_FALSE(indicator->isVisible());

        QWheelEvent wheel(QPointF(200, 150), page.mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(page.viewport(), &wheel);
        if (contentHeight < 300) {
            EXPECT_FALSE(indicator->isVisible()) << "nothing to scroll";
            continue;
        }
        ASSERT_GT(page.verticalScrollBar()->value(), 0);
        EXPECT_TRUE(indicator->isVisible());
        EXPECT_EQ(indicator->geometry().right(), page.viewport()->geometry().right());
        EXPECT_EQ(indicator->height(), page.viewport()->height());
        EXPECT_EQ(page.viewport()->width(), pageWidth) << "the indicator takes no room";
        EXPECT_TRUE(runEventsUntil([&] { return !indicator->isVisible(); }));
    }
}
