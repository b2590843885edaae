#pragma once

#include <QString>

#include <optional>

// Enumerations with raw values convert through `toRaw(value)` (an overload per type) and
// `fromRaw<Enum>(raw)`, which yields nothing for a raw value that names no case.
template <typename Enum> std::optional<Enum> fromRaw(const QString& raw);
template <typename Enum> std::optional<Enum> fromRaw(int raw);
