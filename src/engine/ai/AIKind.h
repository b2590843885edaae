#pragma once

#include "models/RawValue.h"

#include <QString>

// What an AI item holds, which decides how freely it may go.
enum class AIKind {
    models, // downloaded model files and datasets
    cache, // caches, runtimes, logs and unfinished downloads the tool can fetch or rebuild
    appData, // the tool's own data: chats, history, settings, generated images
};

namespace AIKinds {
inline constexpr AIKind allCases[] = {AIKind::models, AIKind::cache, AIKind::appData};
// The kind as people read it ("app data").
QString label(AIKind kind);
} // namespace AIKinds

QString toRaw(AIKind kind);
template <> std::optional<AIKind> fromRaw<AIKind>(const QString& raw);
