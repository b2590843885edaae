/*
 * Turns item kinds into text, one form for people and one for code, and reads the latter back.
 */
#include "engine/ai/AIKind.h"

QString AIKinds::label(AIKind kind)
{
    switch (kind) {
    case AIKind::models:
        return QStringLiteral("models");
    case AIKind::cache:
        return QStringLiteral("cache");
    case AIKind::appData:
        return QStringLiteral("app data");
    }
    return {};
}

QString toRaw(AIKind kind)
{
    switch (kind) {
    case AIKind::models:
        return QStringLiteral("models");
    case AIKind::cache:
        return QStringLiteral("cache");
    case AIKind::appData:
        return QStringLiteral("appData");
    }
    return {};
}

// Tries each entry of `allCases`, so a new kind must be added there too. Matching is exact: "app
// data" yields nothing, "appData" works.
template <> std::optional<AIKind> fromRaw<AIKind>(const QString& raw)
{
    for (AIKind kind : AIKinds::allCases) {
        if (toRaw(kind) == raw)
            return kind;
    }
    return std::nullopt;
}
