#include "ui/screens/projects/ProjectsView.h"

#include "app/AppState.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/ConfirmAlert.h"
#include "ui/components/EmptyState.h"
#include "ui/components/HeaderControls.h"
#include "ui/components/Page.h"
#include "ui/components/Panel.h"
#include "ui/components/ScreenFrame.h"
#include "ui/components/ScrollColumn.h"
#include "ui/components/Transition.h"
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
    , busy_(new BusyLabel(QStringLiteral("Scanning\u2026")))
    , scan_(new RunButton(QStringLiteral("Scan projects"), QStringLiteral("Scan again"),
                          QStringLiteral("arrow.clockwise")))
    , empty_(new Panel(12, Theme::panel))
    , list_(new ScrollColumn)
    , unlisted_(new QWidget(this))
{
    unlisted_->hide();
    listPanel_ = new Panel(12, Theme::panel, list_);
    body_ = ScreenFrame::body({empty_, listPanel_});
    connect(scan_, &RunButton::clicked, this, [this] { state_.scanProjects(); });
    page_ = new Page(QStringLiteral("hammer"), QStringLiteral("Projects"), {}, headerControls({busy_, scan_}), body_);
    ScreenFrame::fill(this, page_);

    connect(&state, &AppState::changed, this, &ProjectsView::refresh);
    refresh();
}

QList<ProjectRow*> ProjectsView::rows() const
{
    QList<ProjectRow*> shown;
    for (const QString& path : listed_)
        shown.append(rows_.value(path));
    return shown;
}

void ProjectsView::refresh()
{
    const QList<ProjectInfo>& projects = state_.projects();
    const bool scanning = state_.projectsScanning();
    page_->header()->setSubtitle(ProjectsDisplay::subtitle(projects));
    busy_->setVisible(scanning);
    scan_->setState(!projects.isEmpty(), scanning);

    if (projects.isEmpty()) {
        const QString title
            = scanning ? QStringLiteral("Looking for projects\u2026") : QStringLiteral("No projects scanned yet");
        if (title != emptyTitle_) {
            emptyTitle_ = title;
            empty_->setContent(new EmptyState(QStringLiteral("hammer"), title, kEmptyMessage));
        }
        body_->setCurrentWidget(empty_);
    } else {
        body_->setCurrentWidget(listPanel_);
    }
    updateRows();

    if ((state_.actionAlert() || state_.archivePrompt()) && !presenting_) {
        presenting_ = true;
        // Asked from the event loop, not from inside the change that raised it.
        QTimer::singleShot(0, this, &ProjectsView::presentAlerts);
    }
}

void ProjectsView::updateRows()
{
    const QList<ProjectInfo>& projects = state_.projects();
    const qint64 maxBytes = ProjectsDisplay::maxBytes(projects);
    QStringList paths;
    for (const ProjectInfo& project : projects)
        paths.append(project.path);

    if (paths != listed_) {
        // Rows are kept by path: a new measurement or a new order moves and updates them rather
        // than making every row again.
        const QSet<QString> kept(paths.cbegin(), paths.cend());
        for (const QString& path : std::as_const(listed_)) {
            if (!kept.contains(path)) {
                rows_.value(path)->setParent(unlisted_);
                slots_.remove(path); // the list deletes it
            }
        }
        QList<QWidget*> order;
        for (const ProjectInfo& project : projects)
            order.append(slotFor(project, maxBytes));
        list_->setRows(order);
        listed_ = paths;
    }
    // A scan changes the state once per project it measures; only the rows whose project
    // changed are refreshed then, unless something every row shows changed too.
    const bool allRows = maxBytes != shownMaxBytes_ || state_.projectActivity() != shownActivity_
        || state_.projectCleaning() != shownCleaning_ || state_.cloudDestinations() != shownDestinations_;
    shownMaxBytes_ = maxBytes;
    shownActivity_ = state_.projectActivity();
    shownCleaning_ = state_.projectCleaning();
    shownDestinations_ = state_.cloudDestinations();
    for (const ProjectInfo& project : projects) {
        ProjectRow* row = rows_.value(project.path);
        if (allRows || !(row->project() == project))
            row->refresh(project, maxBytes);
    }
    if (!state_.projectsScanning()) {
        for (const QString& path : rows_.keys()) {
            if (!slots_.contains(path))
                rows_.take(path)->deleteLater();
        }
    }
}

QWidget* ProjectsView::slotFor(const ProjectInfo& project, qint64 maxBytes)
{
    if (QWidget* slot = slots_.value(project.path))
        return slot;
    ProjectRow* row = rows_.value(project.path);
    if (!row) {
        row = new ProjectRow(state_, project, maxBytes);
        rows_.insert(project.path, row);
    } else {
        // The state may have changed while it was not shown.
        row->refresh(project, maxBytes);
    }
    auto* slot = new QWidget;
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(row);
    row->show();
    slot->setSizePolicy(row->sizePolicy());
    slots_.insert(project.path, slot);
    if (!listed_.isEmpty())
        fadeIn(row);
    return slot;
}

void ProjectsView::fadeIn(QWidget* row)
{
    if (!Kit::animationsEnabled())
        return;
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

void ProjectsView::presentAlerts()
{
    if (const std::optional<QString> alert = state_.actionAlert()) {
        const bool openSettings = ConfirmAlert::ask(
            this, {ProjectsDisplay::alertTitle, *alert, QStringLiteral("Open Settings"), QStringLiteral("OK"), false});
        state_.clearActionAlert();
        if (openSettings)
            state_.setTab(AppTab::settings);
    }
    if (const std::optional<AppState::ArchivePrompt> prompt = state_.archivePrompt()) {
        const bool moveToTrash
            = ConfirmAlert::ask(this,
                                {ProjectsDisplay::archiveTitle(*prompt), ProjectsDisplay::archiveMessage(*prompt),
                                 QStringLiteral("Move to Trash"), QStringLiteral("Keep Local")});
        state_.clearArchivePrompt();
        if (moveToTrash)
            state_.trashProject(prompt->project);
    }
    presenting_ = false;
    // One raised while the other was asked.
    if (state_.actionAlert() || state_.archivePrompt()) {
        presenting_ = true;
        QTimer::singleShot(0, this, &ProjectsView::presentAlerts);
    }
}
