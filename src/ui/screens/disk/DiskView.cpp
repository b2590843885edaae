/*
 * Connects the app state and the disk store to the Disk screen. Changes in either one lead to
 * refresh, which reads everything anew and sets the header, the body and the mode view, so no
 * other method has to keep them in step. The body shows either the empty state or the measured
 * views, depending on whether the store has an index. Switching modes also goes through refresh,
 * because only the visible mode view is given the index.
 */
#include "ui/screens/disk/DiskView.h"

#include "app/AppState.h"
#include "stores/DiskStore.h"
#include "ui/Theme.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/EmptyState.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/ResultAnnouncer.h"
#include "ui/components/ScreenFrame.h"
#include "ui/components/Segmented.h"
#include "ui/screens/disk/AccessNote.h"
#include "ui/screens/disk/DiskOverview.h"
#include "ui/screens/disk/FileTypes.h"
#include "ui/screens/disk/FolderBrowser.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using DiskDisplay::Mode;

// Each option carries its mode's raw string; the selection handler in makeHeaderControls turns
// that string back into a mode with fromRaw.
QList<Segmented::Option> modeOptions()
{
    return {
        {toRaw(Mode::overview), QStringLiteral("Overview"), QStringLiteral("square.grid.2x2")},
        {toRaw(Mode::map), QStringLiteral("Map"), QStringLiteral("rectangle.split.2x2")},
        {toRaw(Mode::folders), QStringLiteral("Folders"), QStringLiteral("folder")},
        {toRaw(Mode::types), QStringLiteral("File types"), QStringLiteral("doc")},
    };
}

const QString kEmptyMessage = QStringLiteral(
    "One pass over your home folder, apps and shared folders. It reads sizes only and takes a few seconds.");

} // namespace

DiskView::DiskView(AppState& state, Mode startMode, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , mode_(startMode)
{
    empty_ = new Panel(12, Theme::panel);

    overview_ = new DiskOverview;
    browser_ = new FolderBrowser(state.disk());
    fileTypes_ = new FileTypes;
    modeViews_ = new QStackedWidget;
    modeViews_->addWidget(overview_);
    modeViews_->addWidget(browser_);
    modeViews_->addWidget(fileTypes_);
    note_ = new AccessNote;

    measured_ = new QWidget;
    auto* column = new QVBoxLayout(measured_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(modeViews_, 1);
    column->addWidget(note_);

    body_ = ScreenFrame::body({empty_, measured_});

    page_ = new Page(QStringLiteral("chart.pie"), QStringLiteral("Disk"), {}, makeHeaderControls(), body_);
    ScreenFrame::fill(this, page_);

    // Records the measurement already there, so the first refresh does not take it for a new one
    // and reset the trail.
    const std::optional<DiskIndex>& index = state.disk().index();
    if (index)
        shownDate_ = index->date;
    // Both signals are needed: the space figures come from AppState, the index and the measuring
    // flag from DiskStore. The connections and the first refresh come after the page is built
    // because refresh uses its header and all the controls.
    connect(&state, &AppState::changed, this, &DiskView::refresh);
    connect(&state.disk(), &DiskStore::changed, this, &DiskView::refresh);
    refresh();

    auto* announcer = new ResultAnnouncer(this);
    announcer->add(
        [this] { return state_.disk().measuring(); },
        [this] { return DiskDisplay::scanFinished(state_.disk().index(), state_.totalSpace(), state_.usedSpace()); });
    // Connected after refresh. Qt calls the slots of a signal in the order they were connected, so
    // the screen is already up to date when the announcer follows the change.
    connect(&state.disk(), &DiskStore::changed, announcer, &ResultAnnouncer::follow);
}

QWidget* DiskView::makeHeaderControls()
{
    modes_ = new Segmented(modeOptions(), toRaw(mode_));
    connect(modes_, &Segmented::selectionChanged, this, [this](const QVariant& value) {
        // A value that names no mode is ignored and the current mode stays.
        if (const auto mode = fromRaw<Mode>(value.toString()))
            setMode(*mode);
    });
    busy_ = new BusyLabel(QStringLiteral("Measuring\u2026"));
    measure_ = new RunButton(QStringLiteral("Measure this disk"), QStringLiteral("Measure again"),
                             QStringLiteral("arrow.triangle.2.circlepath"));
    connect(measure_, &RunButton::clicked, this, [this] { state_.disk().measure(); });
    return headerControls({modes_, busy_, measure_});
}

void DiskView::setMode(Mode mode)
{
    if (mode == mode_)
        return;
    // Set before the switch is updated: should setSelection emit selectionChanged, the nested call
    // finds the mode unchanged and returns.
    mode_ = mode;
    modes_->setSelection(toRaw(mode));
    refresh();
}

// refresh calls this on every change while there is no index, so the content is replaced only when
// the measuring flag differs from the one last shown. emptyMeasuring_ starts unset, so the first
// call builds the content in either case. Only the form shown while nothing is being measured
// offers the button.
void DiskView::showEmptyState(bool measuring)
{
    if (emptyMeasuring_ == measuring)
        return;
    emptyMeasuring_ = measuring;
    const QString icon = QStringLiteral("chart.pie");
    if (measuring) {
        empty_->setContent(new EmptyState(icon, QStringLiteral("Measuring the disk\u2026"), kEmptyMessage));
        return;
    }
    empty_->setContent(new EmptyState(icon, QStringLiteral("Not measured yet"), kEmptyMessage,
                                      QStringLiteral("Measure this disk"), [this] { state_.disk().measure(); }));
}

// The header is updated before the early return below, since it also has to be right when there is
// no index. An index that the store keeps during a new measurement stays on screen, with the busy
// label beside it.
void DiskView::refresh()
{
    const DiskStore& disk = state_.disk();
    const std::optional<DiskIndex>& index = disk.index();
    const bool measuring = disk.measuring();
    const qint64 total = state_.totalSpace();
    const qint64 free = state_.freeSpace();
    const qint64 used = state_.usedSpace();

    page_->header()->setSubtitle(DiskDisplay::subtitle(index, total, used));
    modes_->setVisible(index.has_value());
    busy_->setVisible(measuring);
    measure_->setState(index.has_value(), measuring);

    // A new measurement (or none) sends the folder browser back to the top.
    const std::optional<QDateTime> date = index ? std::optional<QDateTime>(index->date) : std::nullopt;
    // The trail's folders belong to the old measurement, so it is cleared before display passes
    // the new index on below.
    if (date != shownDate_) {
        shownDate_ = date;
        browser_->setTrail({});
    }

    if (!index) {
        showEmptyState(measuring);
        body_->setCurrentWidget(empty_);
        return;
    }
    body_->setCurrentWidget(measured_);
    switch (mode_) {
    case Mode::overview:
        overview_->setShares(DiskDisplay::shares(*index, used, free), used, free);
        modeViews_->setCurrentWidget(overview_);
        break;
    // Both modes use the same browser, so the open folder is kept when switching between map and
    // list.
    case Mode::map:
    case Mode::folders:
        browser_->display(*index, mode_ == Mode::map);
        modeViews_->setCurrentWidget(browser_);
        break;
    case Mode::types:
        fileTypes_->setIndex(*index);
        modeViews_->setCurrentWidget(fileTypes_);
        break;
    }
    note_->setFolders(index->skipped, index->denied);
}
