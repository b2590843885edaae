/*
 * Sorts folders by where they lie and what they are called. The constructor fills exact-path
 * tables, one giving certain folders a kind and one naming folders to leave out, and the walk then
 * consults them without changing them. Each time a folder has been read, its sub-folder names pass
 * through these tables and through name lists to become the children to visit, each inheriting its
 * parent's kind unless a rule or a developer folder name says otherwise. Separate tests tell which
 * folders may be projects and which entries give one away.
 */
#include "engine/disk/DiskWalker.h"

#include "engine/disk/DiskWalkerParts.h"
#include "platform/Home.h"

#include <algorithm>
#include <string_view>
#include <thread>

using namespace std::string_view_literals;
using namespace DiskWalkerParts;

namespace {

// Files that make the folder holding them a developer project.
constexpr std::string_view projectFiles[] = {
    "package.json"sv,   "pubspec.yaml"sv, "Cargo.toml"sv,       "go.mod"sv,          "Package.swift"sv,
    "Podfile"sv,        "build.gradle"sv, "build.gradle.kts"sv, "settings.gradle"sv, "settings.gradle.kts"sv,
    "pyproject.toml"sv, "Gemfile"sv,      "composer.json"sv,    "CMakeLists.txt"sv,
};
// Folder endings that make the folder holding them a project (as does a ".git" folder).
constexpr std::string_view projectDirSuffixes[] = {".xcodeproj"sv, ".xcworkspace"sv};
// Sub-folders that hold developer data, and in which large files are not collected.
constexpr std::string_view developerDirs[] = {
    "node_modules"sv, ".git"sv, "Pods"sv,        "DerivedData"sv,   ".dart_tool"sv, ".gradle"sv,
    ".venv"sv,        "venv"sv, "__pycache__"sv, "site-packages"sv, ".next"sv,      ".turbo"sv,
};
// Packages inside which large files are not collected: their contents are not the user's to pick.
constexpr std::string_view opaqueSuffixes[] = {
    ".app"sv,    ".photoslibrary"sv, ".musiclibrary"sv, ".tvlibrary"sv, ".fcpbundle"sv,    ".imovielibrary"sv,
    ".logicx"sv, ".band"sv,          ".xcarchive"sv,    ".framework"sv, ".sparsebundle"sv,
};

template <std::size_t N> bool listed(const std::string_view (&names)[N], std::string_view name)
{
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// A name that is nothing but the suffix matches too, so a folder called just ".app" counts as a
// package.
template <std::size_t N> bool endsWithAny(const std::string_view (&suffixes)[N], std::string_view name)
{
    return std::any_of(std::begin(suffixes), std::end(suffixes),
                       [&](std::string_view suffix) { return name.ends_with(suffix); });
}

// Apps and caches keep their kind: "node_modules" inside an app stays part of apps, while under
// documents it turns into developer data.
DiskKind kindOfDeveloperDir(DiskKind parentKind)
{
    return parentKind == DiskKind::apps || parentKind == DiskKind::caches ? parentKind : DiskKind::developer;
}

} // namespace

DiskWalker::DiskWalker(bool fullDiskAccess)
    : DiskWalker(fullDiskAccess, Options())
{
}

// The thread count falls back to the hardware's, which the standard library may report as 0, hence
// the floor of 1. `options` is taken by value, so its candidates can be moved out without touching
// the caller's.
DiskWalker::DiskWalker(bool fullDiskAccess, Options options)
    : home_(encoded(Platform::homeFolder()))
    , seenLinks_(std::make_shared<LinkSet>())
    , threads_(options.threads > 0 ? options.threads
                                   : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    , candidates_(options.candidates ? std::move(*options.candidates) : candidates(Platform::homeFolder()))
{
    // Fragments are relative to the home folder: with home "/Users/a", "Library/Caches" is stored
    // as "/Users/a/Library/Caches". Keys must be spelled exactly as `children` joins them, since
    // the lookup is by whole path.
    const auto add = [this](std::initializer_list<std::string_view> fragments, DiskKind kind) {
        for (std::string_view fragment : fragments)
            rules_[joined(home_, fragment)] = kind;
    };
    add({"Pictures", "Movies", "Music"}, DiskKind::media);
    add({"Documents", "Desktop"}, DiskKind::documents);
    add({"Downloads"}, DiskKind::downloads);
    add({"Applications"}, DiskKind::apps);
    add({"Library/Caches", ".cache"}, DiskKind::caches);
    add({"Library/Mail", "Library/Containers/com.apple.mail"}, DiskKind::mail);
    add({"Library/Developer",
         "Library/Android",
         "Library/Containers/com.docker.docker",
         ".gradle",
         ".npm",
         ".pnpm-store",
         ".yarn",
         ".bun",
         ".pub-cache",
         ".cargo",
         ".rustup",
         ".cocoapods",
         ".m2",
         ".nvm",
         ".android",
         ".swiftpm",
         ".pyenv",
         ".rbenv",
         ".docker",
         ".local",
         ".dartServer",
         ".flutter",
         "go",
         "fvm",
         "flutter",
         "development"},
        DiskKind::developer);
    // These lie outside the home folder, so they are stored as full paths. "/private/var" is the
    // real folder behind the "/var" link on macOS.
    rules_["/Library/Caches"] = DiskKind::caches;
    rules_["/private/var/folders"] = DiskKind::caches;
    rules_["/Library/Developer"] = DiskKind::developer;
    rules_["/System/Library/AssetsV2/com_apple_MobileAsset_iOSSimulatorRuntime"] = DiskKind::developer;

    std::vector<std::string_view> skipped {"Library/CloudStorage"};
    // Skipping a folder also cuts off the rules below it: without full disk access, the mail and
    // Docker containers are not reached from the home folder.
    if (!fullDiskAccess)
        skipped.insert(skipped.end(), {"Library/Containers", "Library/Group Containers", "Library/Mobile Documents"});
    for (std::string_view fragment : skipped) {
        skip_.insert(joined(home_, fragment));
        skipPaths_.append(decoded(joined(home_, fragment)));
    }
    // Must come after both tables are filled: `children` looks up no path longer than this, so an
    // entry added later could be silently ignored.
    for (const auto& [path, kind] : rules_)
        longestRule_ = std::max(longestRule_, path.size());
    for (const std::string& path : skip_)
        longestRule_ = std::max(longestRule_, path.size());
}

// The kinds here are only starting points. "/private/var" starts as other, and the rule for its
// "folders" sub-folder turns that part into caches.
std::vector<DiskWalker::Candidate> DiskWalker::candidates(const QString& home)
{
    return {
        {home, DiskKind::other, true},
        {QStringLiteral("/Applications"), DiskKind::apps, false},
        {QStringLiteral("/Library"), DiskKind::other, false},
        {QStringLiteral("/opt/homebrew"), DiskKind::developer, false},
        {QStringLiteral("/usr/local"), DiskKind::developer, false},
        {QStringLiteral("/private/var"), DiskKind::other, false},
        {QStringLiteral("/System/Library/AssetsV2"), DiskKind::other, false},
    };
}

// Depth 0 never qualifies, and folders that already have a more telling kind, such as media or
// caches, keep it.
bool DiskWalker::detectsProjects(const Folder& folder)
{
    return folder.depth >= 1
        && (folder.kind == DiskKind::documents || folder.kind == DiskKind::downloads || folder.kind == DiskKind::other);
}

// The same name counts differently by type: a ".git" folder marks a project, a plain file called
// ".git" does not.
bool DiskWalker::marksProject(std::string_view name, bool isFolder)
{
    if (isFolder)
        return name == ".git"sv || endsWithAny(projectDirSuffixes, name);
    return listed(projectFiles, name);
}

// Takes over the strings in `names`: those of returned children are moved out, so the caller must
// not rely on their contents afterwards. Children come back in the order of `names`, without the
// skipped and excluded ones.
std::vector<DiskWalker::Child> DiskWalker::children(const std::string& path, std::vector<std::string>& names,
                                                    DiskKind kind, bool large,
                                                    const std::unordered_set<std::string>& exclude) const
{
    // Only a path as short as the longest rule, skipped folder or root can be one of them, so a
    // deep folder's sub-folders are never spelled out in full.
    std::size_t longestListed = longestRule_;
    for (const std::string& root : exclude)
        longestListed = std::max(longestListed, root.size());
    const bool isHome = path == home_;
    std::vector<Child> result;
    result.reserve(names.size());
    for (std::string& name : names) {
        Child child;
        const bool developerDir = listed(developerDirs, name);
        std::optional<DiskKind> ruled;
        // The length is worked out before any string is built: "/Library" and "Caches" give 8 + 1
        // + 6 = 15, the size of "/Library/Caches".
        if (path.size() + 1 + name.size() <= longestListed) {
            const std::string childPath = joined(path, name);
            if (skip_.count(childPath) || exclude.count(childPath))
                continue;
            if (const auto rule = rules_.find(childPath); rule != rules_.end())
                ruled = rule->second;
        }
        // A rule for the exact path beats both the folder's name and the inherited kind, so
        // "Downloads" in the home folder becomes downloads although its parent is other.
        if (ruled)
            child.kind = *ruled;
        else
            child.kind = developerDir ? kindOfDeveloperDir(kind) : kind;
        // Once false, this stays false for everything below, as each child is handed its parent's
        // answer. Directly in the home folder, "Library" and hidden folders are ruled out as well;
        // a hidden folder deeper down is not, unless its name is listed.
        if (!large || developerDir || endsWithAny(opaqueSuffixes, name))
            child.large = false;
        else if (isHome)
            child.large = name != "Library" && !name.starts_with('.');
        else
            child.large = true;
        // Moved only now, because the checks above still read `name`.
        child.name = std::move(name);
        result.push_back(std::move(child));
    }
    return result;
}
