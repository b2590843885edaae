#pragma once

#include "models/RawValue.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

// What a folder's own files count as, decided from where the folder lies.
enum class DiskKind { media, apps, documents, downloads, caches, developer, mail, other };

// What a file counts as, decided from its extension alone.
enum class FileGroup { video, images, audio, archives, diskImages, documents, code, binaries, data, models, other };

namespace DiskKinds {

// Raw-value order; the raw value doubles as the index into the disk index's per-kind totals.
inline constexpr std::array<DiskKind, 8> allCases {DiskKind::media,     DiskKind::apps,   DiskKind::documents,
                                                   DiskKind::downloads, DiskKind::caches, DiskKind::developer,
                                                   DiskKind::mail,      DiskKind::other};

QString title(DiskKind kind);

} // namespace DiskKinds

namespace FileGroups {

// Raw-value order; the raw value doubles as the index into the disk index's per-group totals.
inline constexpr std::array<FileGroup, 11> allCases {FileGroup::video,    FileGroup::images,     FileGroup::audio,
                                                     FileGroup::archives, FileGroup::diskImages, FileGroup::documents,
                                                     FileGroup::code,     FileGroup::binaries,   FileGroup::data,
                                                     FileGroup::models,   FileGroup::other};

QString title(FileGroup group);

// Every group but `other` with its extensions (lower case, no dot); no extension is listed twice.
const std::vector<std::pair<FileGroup, std::vector<QString>>>& table();

// The inverse of the table, built once and safe to reach from several threads at once.
const QHash<QString, FileGroup>& byExtension();

// The group of an extension exactly as given (case-sensitive); `other` when it is not listed.
FileGroup group(const QString& extension);

} // namespace FileGroups

int toRaw(DiskKind kind);
int toRaw(FileGroup group);
template <> std::optional<DiskKind> fromRaw<DiskKind>(int raw);
template <> std::optional<FileGroup> fromRaw<FileGroup>(int raw);
