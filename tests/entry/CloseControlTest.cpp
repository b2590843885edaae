#include "ui/WidgetTest.h"

#include "AppDelegate.h"
#include "app/AppState.h"
#include "ui/shell/ContentView.h"
#include "ui/shell/WindowChrome.h"
#include "ui/shell/WindowControls.h"

#include <QTest>

class CloseControlTest : public WidgetTest {};

// The close control asks the window to close, so the quit policy decides: with a tray the
// window hides and the program stays.
TEST_F(CloseControlTest, TheCloseControlGoesThroughTheQuitPolicy)
{
    AppState state;
    ContentView view(state);
    AppDelegate delegate(&view, /*trayAvailable=*/true);
    view.show();
    WindowControlButton* close = view.chrome()->controls()->button(WindowControlButton::Kind::close);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
    delegate.reopen();
    EXPECT_TRUE(view.isVisible());
}
