#include "ui/shell/ContentView.h"

#include "app/AppState.h"
#include "ui/Theme.h"
#include "ui/components/kit/FocusKeeper.h"
#include "ui/screens/ScreenFactory.h"
#include "ui/shell/TopBar.h"
#include "ui/shell/WindowChrome.h"

#include <QPainter>
#include <QVBoxLayout>

ContentView::ContentView(AppState& state, CommandLine commandLine, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , commandLine_(std::move(commandLine))
    , topBar_(new TopBar(state))
    , column_(new QVBoxLayout(this))
    , shownTab_(state.tab())
{
    setWindowTitle(QStringLiteral("Brimwick"));
    setMinimumSize(minimumContentSize);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(topBar_);
    screen_ = makeScreen(shownTab_, state_, commandLine_, this);
    column_->addWidget(screen_, 1);

    chrome_ = new WindowChrome(this);
    chrome_->addMoveArea(topBar_);
    connect(&state_, &AppState::changed, this, &ContentView::followTab);
}

void ContentView::followTab()
{
    if (state_.tab() == shownTab_)
        return;
    shownTab_ = state_.tab();
    // The old screen may be the sender of this change (a link inside it), so it goes once the
    // change has been handled.
    QWidget* old = screen_;
    screen_ = makeScreen(shownTab_, state_, commandLine_, this);
    column_->replaceWidget(old, screen_);
    old->hide();
    old->deleteLater();
    screen_->show();
}

bool ContentView::focusNextPrevChild(bool next)
{
    // A control switched off while it holds the focus (a scan button while its scan runs) would
    // pass it to the window's own buttons, where the next key closes the window.
    return Kit::keepFocusOfSwitchedOff(this) || QWidget::focusNextPrevChild(next);
}

void ContentView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Theme::backdrop);
}
