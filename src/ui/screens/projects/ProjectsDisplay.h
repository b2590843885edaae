#pragma once

#include "stores/ProjectsStore.h"

#include <QList>
#include <QString>

// What the Projects screen shows, worked out from the state: the rules its views draw by.
namespace ProjectsDisplay {

// The largest project's size, at least 1: the meters' full width.
qint64 maxBytes(const QList<ProjectInfo>& projects);
// The build output of all listed projects together.
qint64 totalArtifacts(const QList<ProjectInfo>& projects);
// The page's subtitle: the invitation with no projects, else the build output across them.
QString subtitle(const QList<ProjectInfo>& projects);
// The title shown while there is no project to list.
QString emptyTitle(bool scanned, bool scanning);
// What a screen reader is told as a scan ends: the subtitle, or the empty screen's title when
// it found no project.
QString scanFinished(const QList<ProjectInfo>& projects);

// One project's build output.
qint64 artifactBytes(const ProjectInfo& project);
// A row's words for it: "1.2 GB build output", or "No build output".
QString buildOutputText(const ProjectInfo& project);
// What a screen reader is told as a clean of the build output of the project at `path` ends: its
// row's name and the build output the row shows now; nothing once it is no longer listed.
QString cleanedText(const QList<ProjectInfo>& projects, const QString& path);
// Its three largest build-output folders: "node_modules 1.2 GB · build 3 MB".
QString breakdown(const ProjectInfo& project);
// The folder holding the project, home written as "~".
QString containingFolder(const ProjectInfo& project);
// The meter's fraction.
double share(const ProjectInfo& project, qint64 maxBytes);

// The failure alert and the question after an archive.
inline const QString alertTitle = QStringLiteral("Couldn't complete");
QString archiveTitle(const ProjectsStore::ArchivePrompt& prompt);
QString archiveMessage(const ProjectsStore::ArchivePrompt& prompt);

// The actions menu's entries in order; an empty title stands for the divider.
struct MenuEntry {
    QString title;
    QString icon;
};
QList<MenuEntry> menuEntries(const QList<CloudDestination>& destinations);

} // namespace ProjectsDisplay
