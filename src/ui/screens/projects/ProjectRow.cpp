/*
 * Shows one project as two lines of text around a meter, with a stack at the right end that
 * switches between actions, a spinner and an activity text. refresh() is the way in for new data:
 * it rewrites the texts through showMeasurement() when the project differs, then always updates
 * the meter and the stack from the store, and rebuilds the menu when its destinations changed.
 * Clicks go back to the projects store with the row's current project_.
 */
#include "ui/screens/projects/ProjectRow.h"

#include "engine/common/Format.h"
#include "stores/DestinationsStore.h"
#include "stores/ProjectsStore.h"
#include "ui/Theme.h"
#include "ui/components/ActionMenu.h"
#include "ui/components/BusyLabel.h"
#include "ui/components/ElidedText.h"
#include "ui/components/LinkButton.h"
#include "ui/components/Meter.h"
#include "ui/components/RevealButton.h"
#include "ui/components/kit/KitRows.h"
#include "ui/screens/projects/ProjectsDisplay.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QFont headline()
{
    return Font::system(13, QFont::Bold);
}
QFont callout(QFont::Weight weight = QFont::Normal)
{
    return Font::system(12, weight);
}
QFont caption(QFont::Weight weight = QFont::Normal)
{
    return Font::system(11, weight);
}

// A widget that takes its natural width and no more.
template <typename W> W* natural(W* widget)
{
    // Maximum makes the natural width a ceiling, not a fixed size: the text can still shrink and
    // be elided in a narrow row.
    widget->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return widget;
}

} // namespace

ProjectRow::ProjectRow(ProjectsStore& projects, DestinationsStore& destinations, const ProjectInfo& project,
                       qint64 maxBytes, QWidget* parent)
    : QWidget(parent)
    , projects_(projects)
    , destinations_(destinations)
    , project_(project)
    , name_(natural(new ElidedText({}, headline(), Theme::textPrimary, Qt::ElideRight)))
    , folder_(new ElidedText({}, caption(), Theme::textSecondary, Qt::ElideMiddle))
    , size_(natural(new ElidedText({}, callout(QFont::Bold), Theme::textPrimary, Qt::ElideRight)))
    , meter_(new Meter(0, Theme::accent, 4))
    , buildOutput_(natural(new ElidedText({}, caption(QFont::Bold), Theme::amber, Qt::ElideRight)))
    , breakdown_(new ElidedText({}, caption(), Theme::textSecondary, Qt::ElideRight))
    , right_(new QStackedWidget)
    , actions_(new QWidget)
    , clean_(new LinkButton(QStringLiteral("Clean"), {}, true))
    , menu_(new ActionMenu)
    , cleaning_(new Spinner)
    , activity_(new QWidget)
    , activityText_(new ElidedText({}, caption(), Theme::textSecondary, Qt::ElideRight))
{
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(name_);
    top->addWidget(folder_, 1);
    top->addWidget(size_);

    auto* actions = new QHBoxLayout(actions_);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(10);
    actions->addWidget(clean_);
    actions->addWidget(menu_);
    // Reads project_ at the click, so the store gets the latest measurement, not the one the row
    // was built with.
    connect(clean_, &LinkButton::clicked, this, [this] { projects_.cleanProject(project_); });

    auto* activity = new QHBoxLayout(activity_);
    activity->setContentsMargins(0, 0, 0, 0);
    activity->setSpacing(6);
    activity->addWidget(new Spinner);
    activity->addWidget(activityText_);

    auto* spinnerOnly = new QWidget;
    auto* spinnerRow = new QHBoxLayout(spinnerOnly);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    spinnerRow->addStretch(1);
    spinnerRow->addWidget(cleaning_);

    // The order sets the indexes 0, 1 and 2 that refresh() selects and right() translates back;
    // change them together.
    right_->addWidget(actions_);
    right_->addWidget(spinnerOnly);
    right_->addWidget(activity_);
    // A stack asks for the size of its largest page, so with a fixed height the row does not jump
    // when the page changes.
    right_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(buildOutput_);
    bottom->addWidget(breakdown_, 1);
    bottom->addWidget(right_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 13, 18, 13);
    column->setSpacing(8);
    column->addLayout(top);
    column->addWidget(meter_);
    column->addLayout(bottom);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Kit::markRow(this, project.path);

    // Has to be called directly the first time: project_ already equals project, so refresh()
    // would see no change and leave the texts empty.
    showMeasurement(project);
    refresh(project, maxBytes);
}

void ProjectRow::refresh(const ProjectInfo& project, qint64 maxBytes)
{
    if (!(project == project_)) {
        project_ = project;
        showMeasurement(project);
    }
    // Outside the check above because the largest project can change while this one stays the
    // same.
    meter_->setValue(ProjectsDisplay::share(project, maxBytes));

    // A running activity comes first: a project that has an activity text and is also being
    // cleaned shows the text, not the bare spinner.
    const auto activity = projects_.projectActivity().constFind(project.path);
    if (activity != projects_.projectActivity().constEnd()) {
        activityText_->setText(*activity);
        right_->setCurrentIndex(2);
    } else if (projects_.projectCleaning().contains(project.path)) {
        right_->setCurrentIndex(1);
    } else {
        right_->setCurrentIndex(0);
    }
    // The second test covers the first build. With no destinations the two lists are equal from
    // the start, and the menu would otherwise stay empty.
    if (menuDestinations_ != destinations_.cloudDestinations() || menu_->menu()->isEmpty())
        rebuildMenu();
}

void ProjectRow::showMeasurement(const ProjectInfo& project)
{
    name_->setText(project.name);
    folder_->setText(ProjectsDisplay::containingFolder(project));
    size_->setText(Format::bytes(project.totalBytes));

    const qint64 output = ProjectsDisplay::artifactBytes(project);
    buildOutput_->setText(ProjectsDisplay::buildOutputText(project));
    // Without build output the text stays, in grey instead of amber, and the breakdown is emptied
    // so that none is left from an earlier measurement.
    if (output > 0) {
        buildOutput_->setColor(Theme::amber);
        breakdown_->setText(ProjectsDisplay::breakdown(project));
    } else {
        buildOutput_->setColor(Theme::textSecondary);
        breakdown_->setText({});
    }
    // Nothing to clean means no button; the menu beside it stays.
    clean_->setVisible(output >= 1);
}

void ProjectRow::rebuildMenu()
{
    // Stored first, since the entries are made from this copy and matched to it by index below,
    // and refresh() compares against it next time.
    menuDestinations_ = destinations_.cloudDestinations();
    menu_->menu()->clear();
    const QList<ProjectsDisplay::MenuEntry> entries = ProjectsDisplay::menuEntries(menuDestinations_);
    // Push first, one archive per destination, the divider, then reveal.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // With two destinations, entry 0 pushes, 1 and 2 archive to destinations 0 and 1, 3 is the
        // divider, known by its empty title, and 4 reveals the folder.
        const ProjectsDisplay::MenuEntry& entry = entries.at(i);
        if (entry.title.isEmpty()) {
            menu_->addDivider();
        } else if (i == 0) {
            menu_->addItem(entry.title, entry.icon, [this] { projects_.pushProjectToGitHub(project_); });
        } else if (i <= menuDestinations_.size()) {
            // Copied into the handler, which outlives this loop; a reference into the list could
            // dangle once the list is replaced.
            const CloudDestination destination = menuDestinations_.at(i - 1);
            menu_->addItem(entry.title, entry.icon,
                           [this, destination] { projects_.archiveProject(project_, destination); });
        } else {
            menu_->addItem(entry.title, entry.icon, [this] { revealFile(project_.path, this); });
        }
    }
}

ProjectRow::Right ProjectRow::right() const
{
    // Reads the stack itself, so the answer is what the row shows, not what the store says now.
    switch (right_->currentIndex()) {
    case 1:
        return Right::cleaning;
    case 2:
        return Right::activity;
    default:
        return Right::actions;
    }
}

QString ProjectRow::activityText() const
{
    return activityText_->text();
}

bool ProjectRow::hasCleanButton() const
{
    // Asks whether the button itself was hidden. isVisible() would also be false while another
    // page of the stack is in front or the row is off screen.
    return !clean_->isHidden();
}
