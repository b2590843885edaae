#include "models/Catalog.h"

#include "platform/FolderEntries.h"
#include "platform/Home.h"
#include "platform/Trash.h"

#include <QFileInfo>

#include <optional>

namespace Catalog {

namespace {

struct Entry {
    const char* id;
    const char* name;
    const char* detail;
    const char* icon;
    TaskCategory category;
    RiskTier tier;
};

using enum TaskCategory;
constexpr RiskTier safe = RiskTier::safe;
constexpr RiskTier aggressive = RiskTier::aggressive;

// In catalog order; build() refers to an entry by its number here, counted from 1.
const Entry entries[] = {
    {"gradle", "Gradle caches", "~/.gradle caches, daemons & wrapper dists", "gearshape.2.fill", devCaches, safe},
    {"derived-data", "Xcode DerivedData", "Build intermediates; Xcode rebuilds them", "hammer.fill", xcode, safe},
    {"xcode-caches", "Xcode caches", "Module cache & other Xcode leftovers", "wrench.and.screwdriver.fill", xcode,
     safe},
    {"cocoapods", "CocoaPods cache", "Downloaded pod archives", "shippingbox.fill", devCaches, safe},
    {"project-artifacts", "Project build artifacts", ".dart_tool, build, Pods, .gradle in your projects",
     "folder.fill.badge.gearshape", devCaches, safe},
    {"pkg-managers", "npm / pnpm / yarn caches", "Package manager download caches", "cube.box.fill", devCaches, safe},
    {"homebrew", "Homebrew cleanup", "Old formula versions & download cache", "mug.fill", devCaches, safe},
    {"swiftpm-cache", "SwiftPM cache", "Swift package manager download cache", "swift", devCaches, safe},
    {"updater-leftovers", "App updater leftovers", "Downloaded update archives", "arrow.down.circle.fill", appCaches,
     safe},
    // Its detail names the folder it empties, wherever this system keeps its Trash (build()).
    {"trash", "Trash", "", "trash.fill", TaskCategory::system, safe},
    {"diagnostics", "Diagnostic reports", "Old crash & spin reports", "waveform.path.ecg", TaskCategory::system, safe},
    {"chrome", "Chrome caches", "Chrome re-downloads what it needs", "globe", appCaches, aggressive},
    {"slack", "Slack caches", "Slack app & service worker caches", "bubble.left.and.bubble.right.fill", appCaches,
     aggressive},
    {"vscode", "VS Code caches", "Editor caches & cached data", "chevron.left.forwardslash.chevron.right", appCaches,
     aggressive},
    {"jetbrains", "JetBrains caches", "IDE indexes, rebuilt on next launch", "brain.head.profile", appCaches,
     aggressive},
    {"electron-caches", "Electron app caches", "Cache dirs of chromium-based apps", "atom", appCaches, aggressive},
    {"device-support", "iOS DeviceSupport", "Re-created when you plug a device in", "iphone.gen3", xcode, aggressive},
    {"xcode-archives", "Xcode Archives", "Old app archives; keep them if you need to symbolicate", "archivebox.fill",
     xcode, aggressive},
    {"simulators", "Unused simulators", "Unavailable devices + runtimes untouched for 60 days", "iphone.slash", xcode,
     aggressive},
    {"codex-runtimes", "Codex CLI runtimes", "Re-downloaded on next codex run", "terminal.fill", devCaches, aggressive},
    {"pub-cache", "Dart pub cache", "Re-fetched on next flutter pub get", "bird.fill", devCaches, aggressive},
    {"docker", "Docker prune", "docker system prune -af --volumes", "cube.transparent.fill", docker, aggressive},
    {"old-ndks", "Old Android NDKs", "Keeps only the newest NDK version", "cpu.fill", devCaches, aggressive},
    {"node-modules", "node_modules", "node_modules in all your projects; reinstall needed after",
     "exclamationmark.triangle.fill", TaskCategory::nuclear, RiskTier::nuclear},
};

QString at(const char* suffix)
{
    return home() + QLatin1String(suffix);
}

// A folder to measure and empty exists only as itself: one moved elsewhere and linked back
// counts as absent, since nothing is ever measured or deleted through a link.
bool presentUnlinked(const QString& path)
{
    const Platform::PathKind kind = Platform::pathKind(path);
    return kind != Platform::PathKind::missing && kind != Platform::PathKind::link;
}

QStringList existing(std::initializer_list<const char*> suffixes)
{
    QStringList paths;
    for (const char* suffix : suffixes) {
        if (presentUnlinked(at(suffix)))
            paths.append(at(suffix));
    }
    return paths;
}

QStringList split(const char* commandLine)
{
    return QString::fromLatin1(commandLine).split(QLatin1Char(' '));
}

// Entries of ~/Library/Caches left behind by application updaters; plain files count too.
QStringList updateLeftovers()
{
    const QString caches = at("/Library/Caches");
    QStringList paths;
    for (const Platform::FolderEntry& entry :
         Platform::folderEntries(caches).value_or(QList<Platform::FolderEntry> {})) {
        if (!entry.isLink
            && (entry.name.endsWith(QLatin1String("-updater")) || entry.name.endsWith(QLatin1String(".ShipIt"))))
            paths.append(caches + QLatin1Char('/') + entry.name);
    }
    return paths;
}

} // namespace

QString home()
{
    return Platform::homeFolder();
}

QList<CleanupTask> build(const Probes& probes)
{
    QList<CleanupTask> tasks;
    const auto add = [&](int number, TaskKindValue kind) {
        const Entry& entry = entries[number - 1];
        tasks.append({QLatin1String(entry.id), QLatin1String(entry.name), QString::fromUtf8(entry.detail),
                      QLatin1String(entry.icon), entry.category, entry.tier, std::move(kind)});
    };
    const auto addFolder = [&](int number, const char* suffix) {
        if (presentUnlinked(at(suffix)))
            add(number, TaskKind::DirectoryContents {{at(suffix)}});
    };
    const auto addFolders = [&](int number, const QStringList& folders) {
        if (!folders.isEmpty())
            add(number, TaskKind::DirectoryContents {folders});
    };

    addFolders(1, existing({"/.gradle/caches", "/.gradle/daemon", "/.gradle/wrapper/dists"}));
    addFolder(2, "/Library/Developer/Xcode/DerivedData");
    addFolder(3, "/Library/Caches/com.apple.dt.Xcode");
    addFolder(4, "/Library/Caches/CocoaPods");
    add(5, TaskKind::ProjectSweep {{".dart_tool", "build", "Pods", ".gradle"}});

    std::vector<QStringList> packageCommands;
    if (probes.which(QStringLiteral("npm")))
        packageCommands.push_back(split("npm cache clean --force"));
    if (probes.which(QStringLiteral("pnpm")))
        packageCommands.push_back(split("pnpm store prune"));
    if (probes.which(QStringLiteral("yarn")))
        packageCommands.push_back(split("yarn cache clean"));
    if (!packageCommands.empty())
        add(6,
            TaskKind::Commands {existing({"/.npm/_cacache", "/Library/pnpm/store", "/Library/Caches/Yarn"}),
                                packageCommands});

    if (probes.which(QStringLiteral("brew")))
        add(7, TaskKind::Commands {existing({"/Library/Caches/Homebrew"}), {split("brew cleanup --prune=all")}});
    addFolder(8, "/Library/Caches/org.swift.swiftpm");
    addFolders(9, updateLeftovers());
    add(10, TaskKind::DirectoryContents {Platform::trashContentFolders()});
    tasks.last().detail = QStringLiteral("Empty ") + probes.trashFolderShown;
    addFolder(11, "/Library/Logs/DiagnosticReports");
    addFolder(12, "/Library/Caches/Google/Chrome");
    addFolders(13,
               existing({"/Library/Application Support/Slack/Cache",
                         "/Library/Application Support/Slack/Service Worker/CacheStorage",
                         "/Library/Containers/com.tinyspeck.slackmacgap/Data/Library/Caches"}));
    addFolders(
        14,
        existing({"/Library/Caches/com.microsoft.VSCode", "/Library/Application Support/Code/Cache",
                  "/Library/Application Support/Code/CachedData", "/Library/Application Support/Code/Code Cache"}));
    addFolder(15, "/Library/Caches/JetBrains");
    add(16,
        TaskKind::AppCacheSweep {at("/Library/Application Support"),
                                 {"Cache", "Code Cache", "GPUCache", "CachedData", "Service Worker/CacheStorage"},
                                 {"Slack", "Code"}});
    addFolder(17, "/Library/Developer/Xcode/iOS DeviceSupport");
    addFolder(18, "/Library/Developer/Xcode/Archives");
    if (QFileInfo::exists(at("/Library/Developer/CoreSimulator/Devices")))
        add(19,
            TaskKind::Commands {{at("/Library/Developer/CoreSimulator/Devices")},
                                {split("xcrun simctl delete unavailable"),
                                 split("xcrun simctl runtime delete --notUsedSinceDays 60")}});
    addFolder(20, "/.cache/codex-runtimes");
    if (QFileInfo::exists(at("/.pub-cache")) && probes.which(QStringLiteral("dart")))
        add(21, TaskKind::Commands {{at("/.pub-cache")}, {split("dart pub cache clean -f")}});
    if (probes.which(QStringLiteral("docker")) || QFileInfo::exists(at("/Library/Containers/com.docker.docker")))
        add(22,
            TaskKind::Commands {existing({"/Library/Containers/com.docker.docker/Data/vms"}),
                                {split("docker system prune -af --volumes")}});
    if (!probes.allButNewestDirs(at("/Library/Android/sdk/ndk")).isEmpty())
        add(23, TaskKind::AllButNewest {at("/Library/Android/sdk/ndk")});
    add(24, TaskKind::ProjectSweep {{"node_modules"}});
    return tasks;
}

} // namespace Catalog
