/*
 * Builds the list of cleanup tasks that apply to this machine. A constant table holds the fixed
 * texts, category and risk tier of each entry, while build() decides which entries appear and
 * attaches what each one works on: folders, commands or a sweep. The two are joined by id through
 * entryOf(), at compile time. File system checks and the caller's probes make the decisions, and
 * the paths under the home folder are put together by at().
 */
#include "models/Catalog.h"

#include "platform/FolderEntries.h"
#include "platform/Home.h"
#include "platform/Trash.h"

#include <QFileInfo>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace Catalog {

namespace {

// Plain pointers and enums keep the table constexpr, which entryOf() needs to search it during
// compilation.
struct Entry {
    const char* id;
    const char* name;
    const char* detail;
    const char* icon;
    TaskCategory category;
    RiskTier tier;
};

using enum TaskCategory;
// Both enums have a nuclear case, so only the names of TaskCategory are brought in whole; the two
// common tiers get short names here and the third is written out in the table.
constexpr RiskTier safe = RiskTier::safe;
constexpr RiskTier aggressive = RiskTier::aggressive;

// In catalog order; build() names each entry by its id.
constexpr Entry entries[] = {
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

// The place of the entry `id` in the table, found as the program is compiled: an id the
// table does not hold does not compile.
consteval std::size_t entryOf(std::string_view id)
{
    for (std::size_t index = 0; index < std::size(entries); ++index) {
        if (std::string_view(entries[index].id) == id)
            return index;
    }
    // A throw cannot be evaluated at compile time, which is what turns an unknown id into a build
    // error.
    throw "no catalog entry has this id";
}

// The suffix must begin with a slash, since nothing is put between it and the home folder.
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

// Keeps the order of the suffixes and leaves out absent or linked folders, so the result can be
// empty; addFolders() then adds no task.
QStringList existing(std::initializer_list<const char*> suffixes)
{
    QStringList paths;
    for (const char* suffix : suffixes) {
        if (presentUnlinked(at(suffix)))
            paths.append(at(suffix));
    }
    return paths;
}

// Cuts at every single space and knows no quoting: "yarn cache clean" becomes three parts. An
// argument that contains a space cannot be written this way, and a double space would produce an
// empty argument.
QStringList split(const char* commandLine)
{
    return QString::fromLatin1(commandLine).split(QLatin1Char(' '));
}

// Entries of ~/Library/Caches left behind by application updaters; plain files count too.
QStringList updateLeftovers()
{
    const QString caches = at("/Library/Caches");
    QStringList paths;
    // A folder that cannot be listed counts as empty. value_or() returns the list by value, so it
    // lives until the loop ends.
    for (const Platform::FolderEntry& entry :
         Platform::folderEntries(caches).value_or(QList<Platform::FolderEntry> {})) {
        // The match is on the end of the name and is case-sensitive: "example-updater" is taken,
        // "example-updater-old" is not.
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

// The order of the calls below, not the table, decides the order of the result, so a new entry has
// to go in the same place in both.
QList<CleanupTask> build(const Probes& probes)
{
    QList<CleanupTask> tasks;
    // The detail is read as UTF-8, the other texts as Latin-1, so only the detail may hold
    // characters beyond that set.
    const auto add = [&](std::size_t index, TaskKindValue kind) {
        const Entry& entry = entries[index];
        tasks.append({QLatin1String(entry.id), QLatin1String(entry.name), QString::fromUtf8(entry.detail),
                      QLatin1String(entry.icon), entry.category, entry.tier, std::move(kind)});
    };
    const auto addFolder = [&](std::size_t index, const char* suffix) {
        if (presentUnlinked(at(suffix)))
            add(index, TaskKind::DirectoryContents {{at(suffix)}});
    };
    // One task covers all the folders found, so an entry such as gradle appears as soon as one of
    // its three folders exists.
    const auto addFolders = [&](std::size_t index, const QStringList& folders) {
        if (!folders.isEmpty())
            add(index, TaskKind::DirectoryContents {folders});
    };

    addFolders(entryOf("gradle"), existing({"/.gradle/caches", "/.gradle/daemon", "/.gradle/wrapper/dists"}));
    addFolder(entryOf("derived-data"), "/Library/Developer/Xcode/DerivedData");
    addFolder(entryOf("xcode-caches"), "/Library/Caches/com.apple.dt.Xcode");
    addFolder(entryOf("cocoapods"), "/Library/Caches/CocoaPods");
    // Added without a check, as the projects are not looked at here; the names are those of the
    // folders to sweep.
    add(entryOf("project-artifacts"), TaskKind::ProjectSweep {{".dart_tool", "build", "Pods", ".gradle"}});

    // One task carries a command for each package manager found: with npm and yarn but no pnpm it
    // gets two. Without any of the tools the entry is left out, even if their cache folders exist.
    std::vector<QStringList> packageCommands;
    if (probes.which(QStringLiteral("npm")))
        packageCommands.push_back(split("npm cache clean --force"));
    if (probes.which(QStringLiteral("pnpm")))
        packageCommands.push_back(split("pnpm store prune"));
    if (probes.which(QStringLiteral("yarn")))
        packageCommands.push_back(split("yarn cache clean"));
    if (!packageCommands.empty())
        add(entryOf("pkg-managers"),
            TaskKind::Commands {existing({"/.npm/_cacache", "/Library/pnpm/store", "/Library/Caches/Yarn"}),
                                packageCommands});

    // The tool decides whether the entry appears; the cache folder may be absent, and the folder
    // list is then empty.
    if (probes.which(QStringLiteral("brew")))
        add(entryOf("homebrew"),
            TaskKind::Commands {existing({"/Library/Caches/Homebrew"}), {split("brew cleanup --prune=all")}});
    addFolder(entryOf("swiftpm-cache"), "/Library/Caches/org.swift.swiftpm");
    addFolders(entryOf("updater-leftovers"), updateLeftovers());
    add(entryOf("trash"), TaskKind::DirectoryContents {Platform::trashContentFolders()});
    // Has to follow the add() of the trash entry directly, because last() is whatever was added
    // most recently. The trash task is added on every machine, so the list cannot be empty here.
    tasks.last().detail = QStringLiteral("Empty ") + probes.trashFolderShown;
    addFolder(entryOf("diagnostics"), "/Library/Logs/DiagnosticReports");
    addFolder(entryOf("chrome"), "/Library/Caches/Google/Chrome");
    addFolders(entryOf("slack"),
               existing({"/Library/Application Support/Slack/Cache",
                         "/Library/Application Support/Slack/Service Worker/CacheStorage",
                         "/Library/Containers/com.tinyspeck.slackmacgap/Data/Library/Caches"}));
    addFolders(
        entryOf("vscode"),
        existing({"/Library/Caches/com.microsoft.VSCode", "/Library/Application Support/Code/Cache",
                  "/Library/Application Support/Code/CachedData", "/Library/Application Support/Code/Code Cache"}));
    addFolder(entryOf("jetbrains"), "/Library/Caches/JetBrains");
    // The last list names Slack and Code, whose folders under the same parent have the slack and
    // vscode entries above.
    add(entryOf("electron-caches"),
        TaskKind::AppCacheSweep {at("/Library/Application Support"),
                                 {"Cache", "Code Cache", "GPUCache", "CachedData", "Service Worker/CacheStorage"},
                                 {"Slack", "Code"}});
    addFolder(entryOf("device-support"), "/Library/Developer/Xcode/iOS DeviceSupport");
    addFolder(entryOf("xcode-archives"), "/Library/Developer/Xcode/Archives");
    // The entry depends on the device folder alone; xcrun is not probed for. Its two commands are
    // kept as separate argument lists.
    if (QFileInfo::exists(at("/Library/Developer/CoreSimulator/Devices")))
        add(entryOf("simulators"),
            TaskKind::Commands {{at("/Library/Developer/CoreSimulator/Devices")},
                                {split("xcrun simctl delete unavailable"),
                                 split("xcrun simctl runtime delete --notUsedSinceDays 60")}});
    addFolder(entryOf("codex-runtimes"), "/.cache/codex-runtimes");
    // The folder is checked first, so the probe for dart runs only when there is a cache to clean.
    if (QFileInfo::exists(at("/.pub-cache")) && probes.which(QStringLiteral("dart")))
        add(entryOf("pub-cache"), TaskKind::Commands {{at("/.pub-cache")}, {split("dart pub cache clean -f")}});
    // Either sign is enough. If the tool is found but the container's vms folder is not, the task
    // has its command and an empty folder list.
    if (probes.which(QStringLiteral("docker")) || QFileInfo::exists(at("/Library/Containers/com.docker.docker")))
        add(entryOf("docker"),
            TaskKind::Commands {existing({"/Library/Containers/com.docker.docker/Data/vms"}),
                                {split("docker system prune -af --volumes")}});
    // The probe returns every version but the newest, so a single installed NDK gives an empty
    // list and no entry, while two give one.
    if (!probes.allButNewestDirs(at("/Library/Android/sdk/ndk")).isEmpty())
        add(entryOf("old-ndks"), TaskKind::AllButNewest {at("/Library/Android/sdk/ndk")});
    // Also added without a check, and last, as the one entry of the nuclear tier.
    add(entryOf("node-modules"), TaskKind::ProjectSweep {{"node_modules"}});
    return tasks;
}

} // namespace Catalog
