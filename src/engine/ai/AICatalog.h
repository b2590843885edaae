#pragma once

#include "engine/ai/AIItem.h"
#include "engine/ai/AISource.h"
#include "engine/ai/AITool.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The AI tools the program knows and what they keep on disk. Everything here only reads the
// disk; every operation blocks and may run on any thread.
namespace AICatalog {

// Folders that the tools name after themselves: Draw Things' sandbox container, GPT4All's
// vendor folder under Application Support, and the folder of Ollama's public registry under
// an Ollama store's manifests.
inline constexpr const char* drawThingsContainer = "com.liuliu.draw-things";
inline constexpr const char* gpt4allVendor = "nomic.ai";
inline constexpr const char* ollamaRegistryHost = "registry.ollama.ai";

// The 20 tools, in catalog order. Built on first use (safe from several threads at once) and
// never changed afterwards.
const QList<AITool>& tools();
// The tool with exactly this id; nothing for no id or an unknown one.
std::optional<AITool> tool(const std::optional<QString>& id);

// The index of the tool whose process runs `executable` (a full path): first the tool, in
// catalog order, with a binary named exactly like the path's last component or a path hint
// inside the path (case-sensitive); failing that, the first tool one of whose application
// bundles holds the path ("/Cursor.app/", both slashes). So a binary name or path hint of any
// tool wins over the bundles of every tool.
std::optional<int> toolIndex(const QString& executable);
// The index of the first tool, in catalog order, one of whose command hints (stored in lower
// case) occurs in the first six arguments of `command` joined by blanks and lower-cased.
std::optional<int> toolIndex(const QStringList& command);

// Well-known local ports that no tool of the catalog lists, with what they belong to.
const QMap<int, QString>& otherPorts();
// What a local TCP port belongs to by default: the name of the first tool, in catalog order,
// that lists it among its ports, else its entry in otherPorts.
std::optional<QString> owner(int port);

// The 11 cache folders of an Electron application's support folder `dir` (they need not exist).
QStringList electronCaches(const QString& dir);
// The two sources of an Electron application: its caches plus `caches` as "App cache", then
// the rest of its support folder under the name `data`.
QList<AISource> electronApp(const QString& dir, const QStringList& caches, const QString& data);

// Sizes every tool's data below `home`. Without Full Disk Access the folders the system
// guards by privacy permission are not read, and the installed tools that keep data there
// are named instead.
AIDiskScan scan(const QString& home, bool fullDiskAccess);

// The path of the tool's installed application: the system Applications folder first, then
// the one in the user's own home folder.
std::optional<QString> appPath(const AITool& tool);
// Tests point the system Applications folder elsewhere; an empty path restores it.
void setSystemApplicationsForTesting(const QString& folder);

// Whether the path is, or lies in, a folder of `home` that the system guards by privacy
// permission (Containers, Group Containers, Documents, Desktop, Downloads).
bool isProtected(const QString& path, const QString& home);

// One model of an Ollama store.
struct OllamaModel {
    QString name; // namespace path and tag, "llama3:8b"
    QString manifest; // absolute path of its manifest
    QMap<QString, qint64> blobs; // every referenced blob that is a regular file, with its size

    bool operator==(const OllamaModel&) const = default;
};

// What an Ollama store holds.
struct OllamaStore {
    QList<OllamaModel> models; // manifests in sorted order, depth first
    // Some manifest could not be read or parsed, lies where the listing cannot reach (a folder
    // that cannot be read, deeper than a path can name), or names a blob in a way not
    // understood (a digest that is not "algorithm:hex", which could point outside the store).
    // The blobs it means still belong to a model, so none of the store's blobs may be moved
    // as orphans.
    bool unreadableManifest = false;
};

// Reads the models of the store in `modelsFolder` (the folder holding "manifests" and "blobs").
OllamaStore ollamaModels(const QString& modelsFolder);
// Every blob the store's models reference; nothing when a manifest could not be read, since its
// blobs are then indistinguishable from orphans.
std::optional<QSet<QString>> referencedBlobs(const OllamaStore& store);

// A model's manifest with the blobs it references.
struct ModelPair {
    QString manifest;
    QMap<QString, qint64> blobs;
};

// The blobs that only models being removed use: those of the pairs whose manifest is in
// `removing` that no other pair references, each once.
QMap<QString, qint64> releasedBlobs(const QSet<QString>& removing, const QList<ModelPair>& models);

// What moving items to the Trash moves, in its parts: the paths of the plain items, then store
// by store the chosen manifests and the blobs that no other model uses.
struct PlannedStore {
    QString folder; // the store: the folder holding "manifests" and "blobs"
    QStringList manifests; // sorted
    QStringList blobs; // released by the manifests, sorted
    // For each chosen manifest read from the disk, the released blobs it references.
    QHash<QString, QSet<QString>> releasedBy;
};
struct PlannedMoves {
    QStringList plain;
    QList<PlannedStore> stores; // in order of their folders
    // Every path, in the order trashPlan gives them.
    QStringList paths() const;
};
PlannedMoves plannedMoves(const QList<AIItem>& items);

// The paths that moving the items to the Trash moves, in order: every path of the plain items
// as given, then store by store (in order of the store's folder) its chosen manifests and the
// blobs no other model uses, both sorted. Which blobs go is decided by the manifests on disk
// now. A store with a manifest that cannot be read releases no blob, and its orphaned
// downloads are left out as well, as are orphans that a manifest references by now and items
// that cannot be ticked.
QStringList trashPlan(const QList<AIItem>& items);

// The bytes moving `selected` would free, from the scan's figures alone: a blob counts only
// when no model of `among` outside the selection still uses it, and never for a model of a
// store the scan marked unreadable (only its manifest moves).
qint64 freedBytes(const QList<AIItem>& selected, const QList<AIItem>& among);

// Whether the path, both standardised, lies strictly inside `home` and is not one of the
// folders that hold everything else (Library, Library/Caches, .config, Documents, ...).
bool isSafeToTrash(const QString& path, const QString& home);

} // namespace AICatalog
