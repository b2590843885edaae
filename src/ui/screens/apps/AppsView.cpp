/*
 * Shows either an empty state or the lists of leftovers and applications, and opens the alerts the
 * store asks for. Every store change runs refresh(), which redraws the header and the body and
 * queues showAlerts() when a confirmation or notice has an id not shown yet. showAlerts() waits
 * for the user's answer, passes a confirmed request back to the store and calls refresh() again
 * for whatever came in meanwhile. alertOpen_ lets one alert open at a time, and the two shown ids
 * keep an alert from repeating.
 */
#include "ui/screens/apps/AppsView.h"

#include "stores/AppsStore.h"
#include "stores/FlowOwner.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/EmptyState.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/ResultAnnouncer.h"
#include "ui/components/ScreenFrame.h"
#include "ui/screens/apps/AppListPanel.h"
#include "ui/screens/apps/AppsDisplay.h"
#include "ui/screens/apps/FullDiskAccessHint.h"
#include "ui/screens/apps/LeftoversPanel.h"

#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kEmptyMessage
    = QStringLiteral("Brimwick sizes every app in Applications together with the files it keeps in ~/Library, and "
                     "finds what uninstalled apps left behind.");
// The subtitle's "scanned … ago" stays current while nothing else changes.
constexpr int kClockMs = 60'000;

} // namespace

AppsView::AppsView(AppsStore& store, bool screenshotRun, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , screenshotRun_(screenshotRun)
{
    empty_ = new Panel(12, Theme::panel);
    leftovers_ = new LeftoversPanel(store);
    list_ = new AppListPanel(store);
    hint_ = new FullDiskAccessHint;
    lists_ = new QWidget;
    auto* stack = new QVBoxLayout(lists_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    stack->addWidget(leftovers_);
    stack->addWidget(list_, 1);
    stack->addWidget(hint_);
    body_ = ScreenFrame::body({empty_, lists_});

    busy_ = new BusyLabel({});
    scan_ = new RunButton(QStringLiteral("Scan apps"), QStringLiteral("Scan again"), QStringLiteral("arrow.clockwise"));
    connect(scan_, &RunButton::clicked, this, [this] { store_.scan(); });
    page_ = new Page(QStringLiteral("macwindow"), QStringLiteral("Applications"), {}, headerControls({busy_, scan_}),
                     body_);
    ScreenFrame::fill(this, page_);

    clock_ = new QTimer(this);
    clock_->setInterval(kClockMs);
    // The text needs no precise beat, so the timer may fire loosely and spare wakeups.
    clock_->setTimerType(Qt::VeryCoarseTimer);
    connect(clock_, &QTimer::timeout, this, &AppsView::refresh);

    connect(&store, &AppsStore::changed, this, &AppsView::refresh);
    refresh();

    auto* announcer = new ResultAnnouncer(this);
    announcer->add(
        [this] { return store_.scanning(); },
        [this] { return AppsDisplay::scanFinished(store_.apps().size(), store_.totalBytes(), store_.lastScanned()); });
    announcer->add([this] { return store_.removing(); },
                   [this] { return AppsDisplay::removedText(store_.removed(), store_.removedAll()); });
    connect(&store, &AppsStore::changed, announcer, &ResultAnnouncer::follow);
}

void AppsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    clock_->start();
    // The clock stands still while the screen is hidden, so the subtitle's age may be out of date
    // by now.
    refresh();
    // A screenshot run scans without a press; otherwise this view scans only when the button is
    // clicked.
    if (screenshotRun_ && !store_.scanned())
        store_.scan();
}

void AppsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    clock_->stop();
}

void AppsView::showEmptyState(const QString& icon, const QString& title)
{
    const QStringList shown {icon, title};
    // refresh() runs on every store change and every minute; the comparison avoids building the
    // same EmptyState again each time.
    if (shown == emptyShown_)
        return;
    emptyShown_ = shown;
    empty_->setContent(new EmptyState(icon, title, kEmptyMessage));
}

void AppsView::refresh()
{
    const bool scanning = store_.scanning();
    page_->header()->setSubtitle(
        AppsDisplay::subtitle(store_.apps().size(), store_.totalBytes(), store_.lastScanned(), scanning));
    busy_->setVisible(scanning);
    if (scanning)
        busy_->setText(AppsDisplay::progress(store_.found(), store_.sized()));
    // The button is held busy during a removal as well as during a scan.
    scan_->setState(store_.scanned(), scanning || store_.removing());

    if (store_.apps().isEmpty()) {
        showEmptyState(AppsDisplay::emptyIcon(store_.scanned()), AppsDisplay::emptyTitle(store_.scanned(), scanning));
        body_->setCurrentWidget(empty_);
    } else {
        body_->setCurrentWidget(lists_);
        leftovers_->setVisible(!store_.leftovers().isEmpty());
        leftovers_->refresh();
        list_->refresh();
        hint_->setVisible(!store_.fullDiskAccess());
    }

    // The store keeps a request or notice until it is cleared, and refresh() may run many times
    // before that. Comparing ids tells a new one from one already put to the user.
    const bool newRequest = store_.confirmation() && store_.confirmation()->id != shownConfirmation_;
    const bool newNotice = store_.notice() && store_.notice()->id != shownNotice_;
    // Queued, so that the alert opens from the event loop and not inside the store's signal.
    // Several calls may be queued before the first one runs; showAlerts() therefore checks the
    // flag and the ids again.
    if ((newRequest || newNotice) && !alertOpen_)
        QMetaObject::invokeMethod(
            this, [this] { showAlerts(); }, Qt::QueuedConnection);
}

QCoro::Task<> AppsView::showAlerts()
{
    if (alertOpen_)
        co_return;
    // Made before the first wait: the view or the store may be destroyed while an alert is up.
    // After each co_await both are checked before any member is touched, including alertOpen_.
    const FlowOwner view(this);
    const FlowOwner store(&store_);
    if (store_.confirmation() && store_.confirmation()->id != shownConfirmation_) {
        // A copy, because the store's confirmation can be replaced while the question is open;
        // what is performed is exactly what the user was asked about.
        const AppRemovalRequest request = *store_.confirmation();
        // Set before the wait, so that a refresh() during the alert does not take the same request
        // for a new one.
        shownConfirmation_ = request.id;
        alertOpen_ = true;
        QCoro::Task<bool> asking
            = ConfirmAlert::ask(this, {request.title, request.message, QStringLiteral("Move to Trash")});
        const bool confirmed = co_await asking;
        if (view.gone() || store.gone())
            co_return;
        alertOpen_ = false;
        // A request made while the alert was open came from a press under it (an assistive tool
        // can press through the modal alert): it is dropped, never asked as a second question.
        if (store_.confirmation())
            store_.clearConfirmation();
        if (confirmed)
            store_.perform(request);
    }
    // Reached after a confirmation too, so a notice already present by then is told in the same
    // pass.
    if (store_.notice() && store_.notice()->id != shownNotice_) {
        const AppsNotice notice = *store_.notice();
        shownNotice_ = notice.id;
        alertOpen_ = true;
        QCoro::Task<> telling = ConfirmAlert::tell(this, notice.title, notice.message);
        co_await telling;
        if (view.gone() || store.gone())
            co_return;
        alertOpen_ = false;
        // Clears only the notice that was told. If notice 5 replaced notice 4 while 4 was on
        // screen, the ids differ, 5 stays, and the refresh() below queues it.
        if (store_.notice() && store_.notice()->id == notice.id)
            store_.clearNotice();
    }
    // What arrived while an alert was up opens next.
    refresh();
}
