/*
 * Converts risk tiers and task categories to and from raw values, and compares run states by the
 * data that matters to each.
 */
#include "models/CleanupTask.h"

int toRaw(RiskTier tier)
{
    return static_cast<int>(tier);
}

template <> std::optional<RiskTier> fromRaw<RiskTier>(int raw)
{
    // The bounds follow the enum's values: 3 or -1 gives nothing instead of a tier without a case.
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<RiskTier>(raw);
}

QString toRaw(TaskCategory category)
{
    switch (category) {
    case TaskCategory::devCaches:
        return QStringLiteral("Dev Caches");
    case TaskCategory::xcode:
        return QStringLiteral("Xcode");
    case TaskCategory::system:
        return QStringLiteral("System");
    case TaskCategory::appCaches:
        return QStringLiteral("App Caches");
    case TaskCategory::docker:
        return QStringLiteral("Docker");
    case TaskCategory::nuclear:
        return QStringLiteral("Nuclear");
    }
    return {};
}

template <> std::optional<TaskCategory> fromRaw<TaskCategory>(const QString& raw)
{
    // Inverts toRaw by trying each listed category, so the names are spelled once; the match is
    // case-sensitive ("xcode" finds nothing).
    for (TaskCategory category : TaskCategories::allCases) {
        if (toRaw(category) == raw)
            return category;
    }
    return std::nullopt;
}

bool TaskRunStatus::operator==(const TaskRunStatus& other) const
{
    if (state != other.state)
        return false;
    // The states are equal here; done(5) and done(6) still differ, while pending and running
    // ignore both fields.
    switch (state) {
    case Case::done:
        return freed == other.freed;
    case Case::failed:
        return message == other.message;
    default:
        return true;
    }
}
