#pragma once

#include "models/RawValue.h"

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

// How risky a clean is; ordered by raw value.
enum class RiskTier { safe = 0, aggressive = 1, nuclear = 2 };

// The kind of content a task holds; the raw value is its display name.
enum class TaskCategory { devCaches, xcode, system, appCaches, docker, nuclear };

namespace RiskTiers {
inline constexpr RiskTier allCases[] = {RiskTier::safe, RiskTier::aggressive, RiskTier::nuclear};
}
namespace TaskCategories {
inline constexpr TaskCategory allCases[] = {TaskCategory::devCaches, TaskCategory::xcode,  TaskCategory::system,
                                            TaskCategory::appCaches, TaskCategory::docker, TaskCategory::nuclear};
}

int toRaw(RiskTier tier);
template <> std::optional<RiskTier> fromRaw<RiskTier>(int raw);
QString toRaw(TaskCategory category);
template <> std::optional<TaskCategory> fromRaw<TaskCategory>(const QString& raw);

// What a task measures and how it cleans it. Paths are absolute.
namespace TaskKind {
struct DirectoryContents {
    QStringList paths;
    bool operator==(const DirectoryContents&) const = default;
};
struct FindAndRemove {
    QString root;
    QStringList dirNames;
    bool operator==(const FindAndRemove&) const = default;
};
struct Commands {
    QStringList scanPaths;
    std::vector<QStringList> commands; // each: tool first, then its arguments
    bool operator==(const Commands&) const = default;
};
struct AllButNewest {
    QString parent;
    bool operator==(const AllButNewest&) const = default;
};
struct ProjectSweep {
    QStringList dirNames;
    bool operator==(const ProjectSweep&) const = default;
};
struct AppCacheSweep {
    QString root;
    QStringList subpaths;
    QStringList exclude;
    bool operator==(const AppCacheSweep&) const = default;
};
} // namespace TaskKind

using TaskKindValue = std::variant<TaskKind::DirectoryContents, TaskKind::FindAndRemove, TaskKind::Commands,
                                   TaskKind::AllButNewest, TaskKind::ProjectSweep, TaskKind::AppCacheSweep>;

// One catalog entry. Two tasks are the same task when their ids are equal.
struct CleanupTask {
    QString id;
    QString name;
    QString detail;
    QString icon;
    TaskCategory category;
    RiskTier tier;
    TaskKindValue kind;

    bool operator==(const CleanupTask& other) const { return id == other.id; }
};

// The state of one task within a clean-up run.
struct TaskRunStatus {
    enum class Case { pending, running, done, failed };
    Case state = Case::pending;
    qint64 freed = 0; // meaningful for done
    QString message; // meaningful for failed

    static TaskRunStatus pending() { return {Case::pending, 0, {}}; }
    static TaskRunStatus running() { return {Case::running, 0, {}}; }
    static TaskRunStatus done(qint64 freed) { return {Case::done, freed, {}}; }
    static TaskRunStatus failed(const QString& message) { return {Case::failed, 0, message}; }

    bool operator==(const TaskRunStatus& other) const;
};
