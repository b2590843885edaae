/*
 * Shows the found projects in a list that builds its rows on demand, under a header with the scan
 * button, and puts the store's pending alert and archive question to the user. A change in the
 * projects or destinations store leads to refresh, which sets the header, picks the empty page or
 * the list, brings the rows up to date and schedules a waiting question. The list's callbacks read
 * the store by index, so list and store agree only as long as each change reaches refresh. The
 * questions run in a coroutine, and one flag keeps a second run from starting beside it.
 */
#include "ui/screens/projects/ProjectsView.h"

#include "app/AppState.h"
#include "stores/FlowOwner.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/EmptyState.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/LazyList.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/ResultAnnouncer.h"
#include "ui/components/ScreenFrame.h"
#include "ui/components/kit/Transition.h"
#include "ui/screens/projects/ProjectRow.h"
#include "ui/screens/projects/ProjectsDisplay.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kEmptyMessage = QStringLiteral(
    "Brimwick finds every folder with a .git, package.json, pubspec.yaml or Xcode project and sizes its build output.");

} // namespace

ProjectsView::ProjectsView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , projects_(state.projectsStore())
    , destinations_(state.destinations())
    , busy_(new BusyLabel(QStringLiteral("Scanning\u2026")))
    , scan_(new RunButton(QStringLiteral("Scan projects"), QStringLiteral("Scan again"),
                          QStringLiteral("arrow.clockwise")))
    , empty_(new Panel(12, Theme::panel))
    , list_(new LazyList)
{
    listPanel_ = new Panel(12, Theme::panel, list_);
    body_ = ScreenFrame::body({empty_, listPanel_});
    connect(scan_, &RunButton::clicked, this, [this] { projects_.scanProjects(); });
    page_ = new Page(QStringLiteral("hammer"), QStringLiteral("Projects"), {}, headerControls({busy_, scan_}), body_);
    ScreenFrame::fill(this, page_);

    connect(&projects_, &ProjectsStore::changed, this, &ProjectsView::refresh);
    connect(&destinations_, &DestinationsStore::changed, this, &ProjectsView::refresh);
    // The first fill takes the store's present state, so a view made after a scan shows its
    // projects without waiting for a change.
    refresh();

    auto* announcer = new ResultAnnouncer(this);
    announcer->add([this] { return projects_.projectsScanning(); },
                   [this] { return ProjectsDisplay::scanFinished(projects_.projects()); });
    announcer->addEach(
        [this] { return projects_.projectCleaning(); },
        [this](const QString& path) { return ProjectsDisplay::cleanedText(projects_.projects(), path); });
    // Connected after refresh: Qt calls directly connected slots in the order they were connected,
    // so the page is up to date before the announcer looks at the same change.
    connect(&projects_, &ProjectsStore::changed, announcer, &ResultAnnouncer::follow);
}

QList<ProjectRow*> ProjectsView::rows() const
{
    QList<ProjectRow*> shown;
    // The cast is unchecked. It holds because the make callback in updateRows builds nothing but
    // ProjectRow.
    for (QWidget* row : list_->builtRows())
        shown.append(static_cast<ProjectRow*>(row));
    return shown;
}

void ProjectsView::refresh()
{
    const QList<ProjectInfo>& projects = projects_.projects();
    const bool scanning = projects_.projectsScanning();
    page_->header()->setSubtitle(ProjectsDisplay::subtitle(projects));
    busy_->setVisible(scanning);
    scan_->setState(!projects.isEmpty(), scanning);

    if (projects.isEmpty()) {
        const QString title = ProjectsDisplay::emptyTitle(projects_.projectsScanned(), scanning);
        // refresh runs on each publish, so the empty page is rebuilt only when its title differs.
        // emptyTitle_ starts empty and no title is, so the first pass with no projects does build
        // it.
        if (title != emptyTitle_) {
            emptyTitle_ = title;
            empty_->setContent(new EmptyState(QStringLiteral("hammer"), title, kEmptyMessage));
        }
        body_->setCurrentWidget(empty_);
    } else {
        body_->setCurrentWidget(listPanel_);
    }
    // Also called with no projects, so that the list is given a count of 0 and does not keep the
    // rows of an earlier result.
    updateRows();

    // The store holds a question until it is answered, so without presenting_ each change during
    // that time would schedule it again.
    if ((projects_.actionAlert() || projects_.archivePrompt()) && !presenting_)
        presentLater();
}

void ProjectsView::presentLater()
{
    // Raised here and not in presentAlerts, because further changes can arrive before the timer
    // fires and would each schedule another run.
    presenting_ = true;
    // Asked from the event loop, not from inside the change that raised it.
    QTimer::singleShot(0, this, [this] { presentAlerts(); });
}

void ProjectsView::updateRows()
{
    const QList<ProjectInfo>& projects = projects_.projects();
    // At least 1, while shownMaxBytes_ starts at -1, so the first pass always counts as a change
    // to all rows.
    const qint64 maxBytes = ProjectsDisplay::maxBytes(projects);
    // A scan changes the state once per project it measures; only the rows whose project
    // changed are refreshed then, unless something every row shows changed too.
    const bool allRows = maxBytes != shownMaxBytes_ || projects_.projectActivity() != shownActivity_
        || projects_.projectCleaning() != shownCleaning_ || destinations_.cloudDestinations() != shownDestinations_;
    // Remembered for the next comparison. shownMaxBytes_ is also read by the callbacks below, so
    // it has to be set before setRows.
    shownMaxBytes_ = maxBytes;
    shownActivity_ = projects_.projectActivity();
    shownCleaning_ = projects_.projectCleaning();
    shownDestinations_ = destinations_.cloudDestinations();
    // A temporary row is measured once and its height serves the whole list. This waits for a
    // first project, since first() needs a list that is not empty.
    if (rowHeight_ == 0 && !projects.isEmpty())
        rowHeight_ = ProjectRow(projects_, destinations_, projects.first(), maxBytes).sizeHint().height();

    // Only the rows in sight are made, and kept by path while they stay: a scan of hundreds of
    // projects publishes hundreds of times, and each publish then costs what a screenful does.
    // Rows that join a list already shown fade in; rows made by scrolling do not.
    fadeNewRows_ = list_->count() > 0;
    // make is called again later, as scrolling brings rows in, so the callbacks read members and
    // the store through this and do not refer to the locals above.
    list_->setRows({
        .count = projects.size(),
        .height = [this](qsizetype) { return rowHeight_; },
        .ruled = [this](qsizetype index) { return index + 1 < projects_.projects().size(); },
        .key = [this](qsizetype index) { return projects_.projects().at(index).path; },
        .make = [this](qsizetype index) -> QWidget* {
            auto* row = new ProjectRow(projects_, destinations_, projects_.projects().at(index), shownMaxBytes_);
            if (fadeNewRows_)
                fadeIn(row);
            return row;
        },
        .reuse =
            [this, allRows](QWidget* widget, qsizetype index) {
                auto* row = static_cast<ProjectRow*>(widget);
                const ProjectInfo& project = projects_.projects().at(index);
                if (allRows || !(row->project() == project))
                    row->refresh(project, shownMaxBytes_);
                return true;
            },
    });
    fadeNewRows_ = false;
}

void ProjectsView::fadeIn(QWidget* row)
{
    // With animations off the row gets no effect at all and is opaque from the start.
    if (!Kit::animationsEnabled())
        return;
    // The effect and its animation both belong to the row, so a row deleted halfway through the
    // fade takes them with it.
    auto* effect = new QGraphicsOpacityEffect(row);
    effect->setOpacity(0);
    row->setGraphicsEffect(effect);
    auto* fading = new QPropertyAnimation(effect, "opacity", row);
    fading->setDuration(Kit::springMs);
    fading->setEasingCurve(Kit::spring());
    fading->setStartValue(0.0);
    fading->setEndValue(1.0);
    // An effect draws through an off-screen copy: it goes once the row is fully there.
    connect(fading, &QPropertyAnimation::finished, row, [row] { row->setGraphicsEffect(nullptr); });
    fading->start(QAbstractAnimation::DeleteWhenStopped);
}

QCoro::Task<> ProjectsView::presentAlerts()
{
    // The view or the store can be destroyed while a dialog waits. These two live in the
    // coroutine's own frame, so they can still be asked after each co_await, before any member is
    // touched.
    const FlowOwner view(this);
    const FlowOwner store(&projects_);
    if (const std::optional<QString> alert = projects_.actionAlert()) {
        QCoro::Task<bool> asking = ConfirmAlert::ask(
            this, {ProjectsDisplay::alertTitle, *alert, QStringLiteral("Open Settings"), QStringLiteral("OK"), false});
        const bool openSettings = co_await asking;
        if (view.gone() || store.gone())
            co_return;
        // Cleared only once answered, and while presenting_ is still set, so a change this raises
        // does not start a second run.
        projects_.clearActionAlert();
        if (openSettings)
            state_.setTab(AppTab::settings);
    }
    if (const std::optional<ProjectsStore::ArchivePrompt> prompt = projects_.archivePrompt()) {
        QCoro::Task<bool> asking
            = ConfirmAlert::ask(this,
                                {ProjectsDisplay::archiveTitle(*prompt), ProjectsDisplay::archiveMessage(*prompt),
                                 QStringLiteral("Move to Trash"), QStringLiteral("Keep Local")});
        const bool moveToTrash = co_await asking;
        if (view.gone() || store.gone())
            co_return;
        // prompt is a copy, so its project can still be passed on after the store has dropped its
        // own.
        projects_.clearArchivePrompt();
        if (moveToTrash)
            projects_.trashProject(prompt->project);
    }
    // refresh schedules nothing while the flag is up. The store is therefore looked at once more
    // after lowering it, or a question raised meanwhile would wait for the next change.
    presenting_ = false;
    // One raised while the other was asked.
    if (projects_.actionAlert() || projects_.archivePrompt())
        presentLater();
}
