/*
 * Puts the AI screen together: a row of figures on top, the disk panel at the left, and processes
 * above servers at the right. Data flows one way: a change in the AI store runs refresh(), which
 * reads both stores and updates the header, tiles and panels. Live sampling and the monitor
 * subscription last only while the screen is visible, with isShown_ keeping start and stop in
 * pairs. A failed move to the trash is told in an alert, put off until the event loop runs and the
 * screen is in sight. Both stores are held by reference and must outlive the view.
 */
#include "ui/screens/ai/AIView.h"

#include "engine/common/Format.h"
#include "stores/AIStore.h"
#include "stores/MonitorStore.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/KitButton.h"
#include "ui/components/Page.h"
#include "ui/components/ResultAnnouncer.h"
#include "ui/components/ScreenFrame.h"
#include "ui/components/StatTile.h"
#include "ui/screens/ai/AIDiskPanel.h"
#include "ui/screens/ai/AIDisplay.h"
#include "ui/screens/ai/AIPieces.h"
#include "ui/screens/ai/AIRunningPanel.h"
#include "ui/screens/ai/AIServersPanel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The two columns of the work area: the disk panel takes what the right column leaves.
class WorkArea : public QWidget {
public:
    WorkArea(QWidget* left, QWidget* right)
        : left_(left)
        , right_(right)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        layout->addWidget(left, 0);
        layout->addWidget(right, 0);
        // Takes up the width that the two fixed columns leave over, so they stay at the left edge.
        layout->addStretch(1);
    }

protected:
    // The split is worked out from the full width on each resize. A left width of 0 means there is
    // no room for the disk panel; it is then hidden and not just made narrow, because a layout
    // leaves out a hidden widget together with the spacing beside it.
    void resizeEvent(QResizeEvent* event) override
    {
        const AIDisplay::Columns columns = AIDisplay::columns(width());
        left_->setFixedWidth(columns.left);
        left_->setVisible(columns.left > 0);
        right_->setFixedWidth(columns.right);
        QWidget::resizeEvent(event);
    }

private:
    QWidget* left_;
    QWidget* right_;
};

} // namespace

AIView::AIView(AIStore& ai, MonitorStore& monitor, QWidget* parent)
    : QWidget(parent)
    , ai_(ai)
    , monitor_(monitor)
{
    scanningLabel_ = new BusyLabel(QStringLiteral("Scanning disk\u2026"));
    rescan_
        = new KitButton(QStringLiteral("Rescan disk"), QStringLiteral("arrow.clockwise"), KitButton::Kind::secondary);
    connect(rescan_, &KitButton::clicked, this, [this] { ai_.scanDisk(); });

    disk_ = new AIDiskPanel(ai_);
    running_ = new AIRunningPanel(ai_);
    servers_ = new AIServersPanel(ai_);
    auto* right = new QWidget;
    auto* rightColumn = AIPanels::column(right);
    rightColumn->setSpacing(16);
    rightColumn->addWidget(running_, 1);
    rightColumn->addWidget(servers_, 1);

    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* stack = AIPanels::column(content);
    stack->setSpacing(16);
    // Fills tiles_, which refresh() reads by index, so it must come before the first refresh. The
    // same goes for the three panels and the page.
    stack->addWidget(makeTiles());
    stack->addWidget(new WorkArea(disk_, right), 1);

    page_ = new Page(QStringLiteral("brain"), QStringLiteral("AI usage"), {}, headerControls({scanningLabel_, rescan_}),
                     content);
    ScreenFrame::fill(this, page_);

    // Connected before the announcer below, and Qt calls slots in the order of connection, so the
    // screen is up to date by the time the announcer follows the same change.
    connect(&ai_, &AIStore::changed, this, &AIView::refresh);
    refresh();

    auto* announcer = new ResultAnnouncer(this);
    // Each entry pairs a running state with the sentence for its result. The sentence is put
    // together when it is asked for, from the store's figures at that moment and not from those at
    // construction.
    announcer->add([this] { return ai_.diskScanning(); },
                   [this] {
                       return AIDisplay::scanFinished(ai_.bytes(AIKind::models), ai_.bytes(AIKind::cache),
                                                      ai_.bytes(AIKind::appData));
                   });
    announcer->add([this] { return ai_.trashing(); },
                   [this] {
                       const AIStore::TrashResult& moved = ai_.lastTrash();
                       return AIDisplay::movedText(moved.items, moved.freed, moved.failed);
                   });
    connect(&ai_, &AIStore::changed, announcer, &ResultAnnouncer::follow);
}

// If the view is destroyed while visible, this gives back the monitor client and stops sampling.
// It can't be left to hideEvent(), as a hide from the base class destructor no longer reaches this
// class's override.
AIView::~AIView()
{
    if (isShown_)
        hidden();
}

QWidget* AIView::makeTiles()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The order here is fixed by refresh(), which addresses the tiles as 0 to 4; a tile added or
    // moved has to be followed there. Only the GPU entry has a meter value, the others pass none.
    // Each value starts as a dash until refresh() sets it.
    const struct {
        QString label, icon;
        QColor color;
        std::optional<double> meter;
    } tiles[] = {
        {QStringLiteral("On disk"), QStringLiteral("internaldrive"), Theme::accent, std::nullopt},
        {QStringLiteral("Memory now"), QStringLiteral("memorychip"), Theme::blue, std::nullopt},
        {QStringLiteral("CPU now"), QStringLiteral("cpu"), Theme::amber, std::nullopt},
        {QStringLiteral("GPU"), QStringLiteral("gauge.with.needle"), Theme::violet, 0.0},
        {QStringLiteral("Local servers"), QStringLiteral("dot.radiowaves.left.and.right"), Theme::green, std::nullopt},
    };
    for (const auto& tile : tiles) {
        auto* made = new StatTile(tile.label, tile.icon, tile.color, QStringLiteral("\u2014"), {}, tile.meter, 2);
        tiles_.append(made);
        layout->addWidget(made, 1);
    }
    return row;
}

// Rewrites everything from the stores' current state and keeps nothing from the last run, so it
// can be called at any time after construction, as often as needed.
void AIView::refresh()
{
    page_->header()->setSubtitle(AIDisplay::subtitle(ai_.diskScanning(), ai_.diskScanned(), ai_.diskScannedAt()));
    scanningLabel_->setVisible(ai_.diskScanning());
    // A rescan is refused both during a scan and while items are being moved to the trash.
    rescan_->setEnabled(!ai_.diskScanning() && !ai_.trashing());

    const bool sampled = ai_.liveSampled();
    const auto tools = std::count_if(ai_.groups().cbegin(), ai_.groups().cend(), [](const AIProcessGroup& group) {
        return group.role == AIProcessGroup::Role::tool;
    });
    const auto aiServers = std::count_if(ai_.servers().cbegin(), ai_.servers().cend(),
                                         [](const AIServer& server) { return server.isAI; });
    // The dash stands for "not known yet" and keeps a missing scan or sample apart from a true 0.
    const QString none = QStringLiteral("\u2014");
    tiles_[0]->setValue(ai_.diskScanned() ? Format::bytes(ai_.diskBytes()) : none);
    tiles_[0]->setDetail(AIDisplay::diskCaption(ai_.diskScanned(), ai_.bytes(AIKind::models), ai_.bytes(AIKind::cache),
                                                ai_.bytes(AIKind::appData)));
    tiles_[1]->setValue(sampled ? Format::bytes(ai_.memoryBytes()) : none);
    tiles_[1]->setDetail(AIDisplay::memoryCaption(tools));
    tiles_[2]->setValue(sampled ? AIDisplay::cpuValue(ai_.cpuPercent()) : none);
    tiles_[2]->setDetail(QStringLiteral("Summed across AI processes"));
    tiles_[3]->setValue(AIDisplay::gpuValue(monitor_.gpu()));
    tiles_[3]->setDetail(QStringLiteral("Whole system, from the driver"));
    // An absent GPU reading leaves the meter empty, while the value text is made from the optional
    // itself.
    tiles_[3]->setMeter(monitor_.gpu().value_or(0));
    tiles_[4]->setValue(sampled ? QString::number(ai_.servers().size()) : none);
    tiles_[4]->setDetail(AIDisplay::serversCaption(aiServers));

    disk_->followTools(appeared_ && isShown_);
    disk_->refresh();
    running_->refresh();
    servers_->refresh();

    // While the screen is hidden the failure stays in the store, and shown() picks it up later.
    if (ai_.trashFailure() && isShown_)
        tellFailureLater();
}

// Called from inside the store's signal or a show event, so the alert is queued to open after
// these have returned. The flag folds repeated calls into one: three refreshes before the event
// loop runs still give a single alert.
void AIView::tellFailureLater()
{
    if (failureQueued_)
        return;
    failureQueued_ = true;
    QMetaObject::invokeMethod(this, &AIView::tellFailure, Qt::QueuedConnection);
}

void AIView::tellFailure()
{
    // Cleared before the early return, or a call that finds the screen hidden would block later
    // alerts.
    failureQueued_ = false;
    // Checked again because the screen may have been hidden, or the failure cleared, between
    // queueing and now.
    if (!ai_.trashFailure() || !isShown_)
        return;
    // Copied out first, since clearing removes the text in the store. Clearing comes before the
    // alert, so a refresh while it is open doesn't find the same failure and queue it again.
    const QString message = *ai_.trashFailure();
    ai_.clearTrashFailure();
    ConfirmAlert::tell(this, QStringLiteral("Not everything was moved"), message);
}

void AIView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A widget can get a show event when it already counts as shown, so the flag makes sure that
    // one client is added per visit.
    if (!isShown_)
        shown();
}

void AIView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (isShown_)
        hidden();
}

void AIView::shown()
{
    // Set before sampling starts, so that a refresh caused by the calls below already sees the
    // screen as visible.
    isShown_ = true;
    appeared_ = true;
    monitor_.addClient();
    ai_.startLive();
    // Only while no scan has been completed; on a later visit the earlier result stays until the
    // user asks for a rescan.
    if (!ai_.diskScanned())
        ai_.scanDisk();
    // A failure that came while the screen was away is told once it is in sight.
    if (ai_.trashFailure())
        tellFailureLater();
}

// The counterpart of shown(), to be called once for each call of it; the callers check isShown_
// for that. A disk scan isn't stopped here. The destructor calls this too, so it should touch only
// the flag and the stores.
void AIView::hidden()
{
    isShown_ = false;
    monitor_.removeClient();
    ai_.stopLive();
}
