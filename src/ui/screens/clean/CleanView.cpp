/*
 * Builds the Clean screen's widgets once and from then on only updates them. Clicks go to
 * AppState; its changed signal, and those of the disk and duplicates stores, lead to refresh(),
 * which sets every text, enabled state and visible part anew from the state. refresh() also calls
 * arrangeList(), which reorders the existing rows when the sizes or the phase call for it. clean()
 * is the one action that may wait for an answer before it reaches the state.
 */
#include "ui/screens/clean/CleanView.h"

#include "app/AppState.h"
#include "stores/DiskStore.h"
#include "stores/DuplicatesStore.h"
#include "stores/FlowOwner.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/EmptyState.h"
#include "ui/components/KitButton.h"
#include "ui/components/KitText.h"
#include "ui/components/NavRow.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/ResultAnnouncer.h"
#include "ui/components/Rule.h"
#include "ui/components/ScrollColumn.h"
#include "ui/screens/clean/CleanDisplay.h"
#include "ui/screens/clean/DoneBanner.h"
#include "ui/screens/clean/TaskRow.h"
#include "ui/screens/clean/TierHeader.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr qreal kCardRadius = 12;
constexpr int kOwnFilesIndent = 36;

} // namespace

CleanView::CleanView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
{
    empty_ = new Panel(kCardRadius, Theme::panel,
                       new EmptyState(QStringLiteral("sparkles"), QStringLiteral("Nothing scanned yet"),
                                      QStringLiteral("A scan only measures. Nothing is removed until you tick "
                                                     "it and press Clean."),
                                      CleanDisplay::scanButtonTitle(false), [this] { state_.startScan(); }));

    auto* results = new QWidget;
    auto* column = new QVBoxLayout(results);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    banner_ = new DoneBanner(state);
    column->addWidget(banner_);
    column->addWidget(makeList(), 1);
    column->addWidget(new Rule);
    column->addWidget(makeFooter());
    results_ = new Panel(kCardRadius, Theme::panel, results);

    body_ = new QStackedWidget;
    body_->addWidget(empty_);
    body_->addWidget(results_);
    body_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    page_ = new Page(QStringLiteral("sparkles"), QStringLiteral("Clean"), {}, makeHeaderButtons(), body_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);

    // The two stores have signals of their own because the large files and duplicates rows show
    // their results.
    connect(&state, &AppState::changed, this, &CleanView::refresh);
    connect(&state.disk(), &DiskStore::changed, this, &CleanView::refresh);
    connect(&state.duplicates(), &DuplicatesStore::changed, this, &CleanView::refresh);
    // The first refresh needs every widget above to exist; until it runs, the subtitle, footer and
    // list order are empty.
    refresh();

    auto* announcer = new ResultAnnouncer(this);
    // Each entry pairs a test for a running phase with the text to tell when it ends. The text is
    // a function so that totals are read at that time, not now.
    announcer->add([this] { return state_.phase() == AppPhase::scanning; },
                   [this] {
                       return CleanDisplay::scanFinished(state_.totalJunk(),
                                                         CleanDisplay::found(state_.tasks(), state_.sizes()).size());
                   });
    announcer->add(
        [this] { return state_.phase() == AppPhase::cleaning; },
        [this] { return CleanDisplay::cleanResult(state_.freedTotal(), state_.tasks(), state_.runStatus()); });
    // Qt calls direct connections in the order they were made, so the screen has already been
    // refreshed when the announcer looks at the same change.
    connect(&state, &AppState::changed, announcer, &ResultAnnouncer::follow);
}

QWidget* CleanView::makeHeaderButtons()
{
    safePart_ = new KitButton(QStringLiteral("Select the safe part"), QStringLiteral("bolt"), KitButton::Kind::gold);
    connect(safePart_, &KitButton::clicked, this, [this] { state_.selectTier(RiskTier::safe); });
    // The scan button changes kind with its title, so each form is its own button.
    const QString icon = QStringLiteral("arrow.counterclockwise");
    scanAgain_ = new KitButton(CleanDisplay::scanButtonTitle(true), icon, KitButton::Kind::secondary);
    scanFirst_ = new KitButton(CleanDisplay::scanButtonTitle(false), icon, KitButton::Kind::primary);
    // Both forms start the same scan; refresh() shows one of them at a time, depending on whether
    // a scan result exists.
    for (KitButton* scan : {scanAgain_, scanFirst_})
        connect(scan, &KitButton::clicked, this, [this] { state_.startScan(); });

    auto* buttons = new QWidget;
    buttons->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(safePart_);
    row->addWidget(scanAgain_);
    row->addWidget(scanFirst_);
    return buttons;
}

QWidget* CleanView::makeList()
{
    auto* list = new QWidget;
    listColumn_ = new QVBoxLayout(list);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);

    // Headers and rules are stored under the tier's raw value, so that value must be a valid index
    // into both arrays. The widgets get their parent here and their place in the layout only in
    // arrangeList().
    for (RiskTier tier : RiskTiers::allCases) {
        const int i = toRaw(tier);
        headers_[i] = new TierHeader(state_, tier, list);
        headerRules_[i] = new Rule(list);
    }
    // Rows are made once, for the tasks known now. arrangeList() looks them up by id and would get
    // a null pointer for a task added later, so the catalog has to stay the same while the view
    // lives.
    for (const CleanupTask& task : state_.tasks()) {
        rows_.insert(task.id, new TaskRow(state_, task, list));
        rowRules_.insert(task.id, new Rule(list));
    }

    largeFiles_ = new NavRow(QStringLiteral("doc.text"), Theme::amber, QStringLiteral("Large files"), {}, {});
    connect(largeFiles_, &NavRow::clicked, this, [this] { state_.setTab(AppTab::largeFiles); });
    duplicates_ = new NavRow(QStringLiteral("doc.on.doc"), Theme::amber, QStringLiteral("Duplicates"),
                             QStringLiteral("Same content saved more than once in Downloads and Desktop"), {});
    connect(duplicates_, &NavRow::clicked, this, [this] { state_.setTab(AppTab::duplicates); });
    // Each row is followed by its rule, and the four widgets move through arrangeList() as one
    // block.
    ownFiles_ = {makeOwnFilesRow(largeFiles_), new Rule(list), makeOwnFilesRow(duplicates_), new Rule(list)};
    for (QWidget* widget : ownFiles_)
        widget->setParent(list);

    auto* scroll = new QScrollArea;
    // Tab goes on to the controls inside; the area scrolls to each.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollColumn::useSlimIndicator(*scroll);
    scroll->setWidget(list);
    // The card beneath shows through.
    scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() switches the widget's background filling on, so turning it off has
    // to come after that call.
    list->setAutoFillBackground(false);
    return scroll;
}

QWidget* CleanView::makeOwnFilesRow(NavRow* row)
{
    auto* indented = new QWidget;
    auto* layout = new QHBoxLayout(indented);
    layout->setContentsMargins(kOwnFilesIndent, 0, 0, 0);
    layout->addWidget(row);
    return indented;
}

QWidget* CleanView::makeFooter()
{
    footerStatus_ = new KitText({}, Font::system(13), Theme::textSecondary);
    spinner_ = new Spinner;
    clean_ = new KitButton(QStringLiteral("Clean"), QStringLiteral("sparkles"), KitButton::Kind::primary);
    // The returned task is dropped: a QCoro task starts at once and carries on without being
    // awaited.
    connect(clean_, &KitButton::clicked, this, [this] { clean(); });

    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    row->addWidget(footerStatus_);
    row->addStretch(1);
    row->addWidget(spinner_);
    row->addWidget(clean_);
    return footer;
}

// Safe to call at any time after construction, since it derives everything from the current state
// and starts nothing.
void CleanView::refresh()
{
    const AppPhase phase = state_.phase();
    const bool busy = state_.isBusy();
    const bool scanned = state_.hasScanned();

    page_->header()->setSubtitle(CleanDisplay::subtitle(CleanDisplay::progressOf(state_)));
    safePart_->setVisible(scanned);
    safePart_->setEnabled(CleanDisplay::safePartEnabled(busy, state_.totalJunk(RiskTier::safe)));
    scanAgain_->setVisible(scanned);
    scanFirst_->setVisible(!scanned);
    scanAgain_->setEnabled(!busy);
    scanFirst_->setEnabled(!busy);

    // Only idle shows the empty card; a first scan already switches to the results, where sizes
    // appear as they arrive.
    body_->setCurrentWidget(phase == AppPhase::idle ? empty_ : results_);
    banner_->setShown(phase == AppPhase::done);
    banner_->refresh();
    for (TierHeader* header : headers_)
        header->refresh();
    for (TaskRow* row : std::as_const(rows_))
        row->refresh();

    const DiskStore& disk = state_.disk();
    largeFiles_->setSubtitle(CleanDisplay::largeFilesSubtitle(disk.largeThreshold()));
    // The presence of a disk index tells a measured 0 from a disk that was not looked at.
    largeFiles_->setValue(CleanDisplay::largeFilesValue(disk.index().has_value(), disk.largeFilesBytes()));
    const DuplicatesStore& duplicates = state_.duplicates();
    duplicates_->setValue(CleanDisplay::duplicatesValue(duplicates.dupScanned(), duplicates.dupGroups()));
    arrangeList();

    const qsizetype ticked = state_.selected().size();
    footerStatus_->setText(CleanDisplay::footerStatus(phase, ticked, state_.selectedJunk()));
    spinner_->setVisible(phase == AppPhase::cleaning);
    clean_->setTitle(CleanDisplay::cleanButtonTitle(ticked, state_.selectedJunk()));
    // Cleaning needs a tick and an idle state, so a second clean cannot be started from this
    // button while one runs.
    clean_->setEnabled(ticked > 0 && !busy);
}

// Works out the wanted order of all list widgets first and touches the layout only if it differs
// from the current one.
void CleanView::arrangeList()
{
    QList<QWidget*> order;
    for (RiskTier tier : RiskTiers::allCases) {
        order << headers_[toRaw(tier)] << headerRules_[toRaw(tier)];
        for (const CleanupTask& task : CleanDisplay::sorted(state_.tasks(tier), state_.phase(), state_.sizes()))
            order << rows_.value(task.id) << rowRules_.value(task.id);
        // The user's own files stand right after the aggressive tier, whatever the order of the
        // tasks inside it.
        if (tier == RiskTier::aggressive)
            order << ownFiles_;
    }
    // Changes arrive often during a scan, while the order stays that of the catalog, so most
    // refreshes can end here without a new layout.
    if (order == order_)
        return;
    order_ = order;
    // takeAt() hands over the layout item, not the widget: deleting it leaves the widget alive
    // under its parent. The loop also removes the stretch of the previous round, which would
    // otherwise pile up.
    while (QLayoutItem* item = listColumn_->takeAt(0))
        delete item;
    for (QWidget* widget : std::as_const(order_))
        listColumn_->addWidget(widget);
    listColumn_->addStretch(1);
}

// Starts the clean at once when the ticks all lie in the safe tier, and otherwise only after the
// alert is confirmed. Any other answer leaves the state as it was.
QCoro::Task<> CleanView::clean()
{
    if (CleanDisplay::needsCare(state_.tasks(), state_.selected())) {
        // Both guards and the copy of the ticks are made before the wait, as locals of the
        // coroutine, so they can still be read if the view or the state is destroyed meanwhile.
        const FlowOwner view(this);
        const FlowOwner state(&state_);
        const QSet<QString> ticked = state_.selected();
        QCoro::Task<bool> asking
            = ConfirmAlert::ask(this,
                                {CleanDisplay::confirmTitle, CleanDisplay::confirmMessage,
                                 CleanDisplay::cleanButtonTitle(ticked.size(), state_.selectedJunk())});
        // The event loop runs during this wait. The test that follows asks the guards first,
        // because reading state_ needs both the view and the state alive; the order of its
        // conditions matters. With A and B ticked at the start and only A at the end, the sets
        // differ and nothing is cleaned.
        const bool confirmed = co_await asking;
        // Ticks changed under the open alert (an assistive tool can press the rows) were not
        // what was confirmed.
        if (view.gone() || state.gone() || !confirmed || state_.selected() != ticked)
            co_return;
    }
    state_.startClean();
}
