/*
 * Turns the store's project list, archive prompt and destinations into the texts, sums and menu
 * entries the Projects screen draws. The functions keep nothing between calls, so the views can
 * ask again after each change. One project's output is added up in a single place, which both the
 * row wording and the page total go through, so the two cannot drift apart. What is spoken as a
 * scan or a clean ends is put together from the same wording that is shown.
 */
#include "ui/screens/projects/ProjectsDisplay.h"

#include "engine/clean/Engine.h"
#include "engine/common/Format.h"
#include "engine/common/PathDisplay.h"
#include "platform/PlatformTerms.h"
#include "ui/components/ScanFinished.h"

#include <algorithm>

namespace ProjectsDisplay {

qint64 maxBytes(const QList<ProjectInfo>& projects)
{
    // Starting at 1 keeps the result usable as a divisor when the list is empty or its projects
    // all measure 0 bytes.
    qint64 largest = 1;
    for (const ProjectInfo& project : projects)
        largest = std::max(largest, project.totalBytes);
    return largest;
}

QString emptyTitle(bool scanned, bool scanning)
{
    // A running scan comes before the result of an earlier one: a repeat scan with nothing listed
    // says it is looking, not that nothing was found.
    if (scanning)
        return QStringLiteral("Looking for projects\u2026");
    return scanned ? QStringLiteral("No projects found") : QStringLiteral("No projects scanned yet");
}

qint64 artifactBytes(const ProjectInfo& project)
{
    qint64 total = 0;
    for (const ProjectInfo::Artifact& artifact : project.artifacts)
        total += artifact.bytes;
    return total;
}

QString buildOutputText(const ProjectInfo& project)
{
    const qint64 output = artifactBytes(project);
    return output > 0 ? Format::bytes(output) + QStringLiteral(" build output") : QStringLiteral("No build output");
}

QString cleanedText(const QList<ProjectInfo>& projects, const QString& path)
{
    // The lookup goes by path in the list as it stands now, so a project that has left it gives an
    // empty string instead of stale figures.
    const auto project = std::find_if(projects.begin(), projects.end(),
                                      [&](const ProjectInfo& listed) { return listed.path == path; });
    if (project == projects.end())
        return {};
    // A reader pauses at the comma, as between the words of a row.
    return project->name + QStringLiteral(", ") + buildOutputText(*project);
}

qint64 totalArtifacts(const QList<ProjectInfo>& projects)
{
    qint64 total = 0;
    for (const ProjectInfo& project : projects)
        total += artifactBytes(project);
    return total;
}

QString subtitle(const QList<ProjectInfo>& projects)
{
    if (projects.isEmpty())
        return QStringLiteral("Find the dev projects eating your disk, wherever they live");
    return Format::bytes(totalArtifacts(projects)) + QStringLiteral(" of build output across ")
        + QString::number(projects.size()) + QStringLiteral(" projects");
}

QString scanFinished(const QList<ProjectInfo>& projects)
{
    return Kit::scanFinished(projects.isEmpty() ? emptyTitle(true, false) : subtitle(projects));
}

QString breakdown(const ProjectInfo& project)
{
    QStringList parts;
    // mid(0, 3) takes the first three in stored order and copes with fewer. Nothing is sorted
    // here, so the list has to arrive largest first.
    for (const ProjectInfo::Artifact& artifact : project.artifacts.mid(0, 3)) {
        // For "/w/app/node_modules" the last slash is at 6, so mid(7) gives "node_modules".
        // Without a slash, -1 + 1 gives 0 and the whole text stays.
        const QString name = artifact.path.mid(artifact.path.lastIndexOf(QLatin1Char('/')) + 1);
        parts.append(Engine::displayPath(name) + QLatin1Char(' ') + Format::bytes(artifact.bytes));
    }
    return parts.join(QStringLiteral(" \u00b7 "));
}

QString containingFolder(const ProjectInfo& project)
{
    // "/w/app" is cut at index 2 to "/w". Without a slash, left(-1) returns the whole path.
    return Engine::displayPath(project.path.left(project.path.lastIndexOf(QLatin1Char('/'))));
}

double share(const ProjectInfo& project, qint64 maxBytes)
{
    // Both sides become double before dividing: 300 of 1200 gives 0.25, where whole numbers would
    // give 0. A maxBytes of 0 counts as 1. The result is not capped, so a project larger than
    // maxBytes gives more than 1.
    return static_cast<double>(project.totalBytes) / static_cast<double>(std::max<qint64>(maxBytes, 1));
}

QString archiveTitle(const ProjectsStore::ArchivePrompt& prompt)
{
    return QStringLiteral("Archived to ") + prompt.destinationName;
}

QString archiveMessage(const ProjectsStore::ArchivePrompt& prompt)
{
    return prompt.project.name + QStringLiteral(" was zipped to ") + Engine::displayPath(prompt.zipPath)
        + QStringLiteral(".\n\nMove the local project (") + Format::bytes(prompt.project.totalBytes)
        + QStringLiteral(") to Trash to free up space? Make sure the zip has finished syncing before emptying the "
                         "Trash.");
}

QList<MenuEntry> menuEntries(const QList<CloudDestination>& destinations)
{
    // The push entry takes index 0, so the destination at index i has its archive entry at i + 1.
    // With two destinations the divider is at 3 and the reveal entry at 4.
    QList<MenuEntry> entries {{QStringLiteral("Push to GitHub (private)"), QStringLiteral("arrow.up.circle")}};
    for (const CloudDestination& destination : destinations)
        entries.append({QStringLiteral("Archive to ") + destination.name, QStringLiteral("icloud.and.arrow.up")});
    entries.append(MenuEntry {});
    entries.append(
        {QStringLiteral("Show in ") + Platform::PlatformTerms::fileManager(), QStringLiteral("magnifyingglass")});
    return entries;
}

} // namespace ProjectsDisplay
