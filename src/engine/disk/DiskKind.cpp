/*
 * Turns the two classifications into display titles and raw numbers and back, and sorts file
 * extensions into groups. The enumerators' declaration order ties it together: toRaw gives the
 * position, the title arrays are indexed by it, and fromRaw reads allCases at it. Extension lookup
 * goes from word lists to a vector and from there to a hash, both built on first use and then
 * kept.
 */
#include "engine/disk/DiskKind.h"

#include <QStringList>

namespace DiskKinds {

QString title(DiskKind kind)
{
    // Must hold one title per enumerator in the same order, as the index is not checked: mail is 6
    // and picks "Mail".
    static const char* const titles[]
        = {"Photos & media", "Apps", "Documents", "Downloads", "Caches", "Developer", "Mail", "Other"};
    return QString::fromLatin1(titles[toRaw(kind)]);
}

} // namespace DiskKinds

namespace FileGroups {

QString title(FileGroup group)
{
    static const char* const titles[] = {"Video",
                                         "Images",
                                         "Audio",
                                         "Archives",
                                         "Disk images & installers",
                                         "Documents",
                                         "Code & text",
                                         "Libraries & binaries",
                                         "Databases & data",
                                         "AI models",
                                         "Other"};
    return QString::fromLatin1(titles[toRaw(group)]);
}

const std::vector<std::pair<FileGroup, std::vector<QString>>>& table()
{
    static const auto entries = [] {
        // Words are parted by one space, also where a literal continues on the next line: without
        // the space after "json" the two halves would join into "jsonyaml".
        const std::pair<FileGroup, const char*> lists[] = {
            {FileGroup::video, "mov mp4 m4v mkv avi webm wmv flv mts prores braw"},
            {FileGroup::images,
             "jpg jpeg png heic heif gif tiff tif bmp webp raw cr2 cr3 nef arw dng psd svg ico icns ai sketch fig"},
            {FileGroup::audio, "mp3 m4a wav aiff aif flac aac ogg opus caf m4b"},
            {FileGroup::archives, "zip tar gz tgz bz2 xz 7z rar zst aar xip"},
            {FileGroup::diskImages, "dmg iso pkg img sparseimage sparsebundle ipa apk aab ipsw vmdk qcow2 vdi"},
            {FileGroup::documents, "pdf doc docx xls xlsx ppt pptx pages numbers key rtf epub odt ods"},
            {FileGroup::code,
             "swift m mm h c cc cpp hpp rs go py rb php js mjs cjs ts tsx jsx dart kt kts java scala cs sh json "
             "yaml yml xml html htm css scss md txt toml plist gradle sql lock map storyboard xib strings"},
            {FileGroup::binaries,
             "dylib so a o jar class dex wasm node dll exe pyc tbd swiftmodule pcm dsym bc rlib car nib"},
            {FileGroup::data,
             "db sqlite sqlite3 realm csv tsv parquet log bin dat pack idx blob ldb sst wal store cache data"},
            {FileGroup::models, "gguf ggml safetensors ckpt pt pth onnx mlmodel mlmodelc mlpackage tflite npz h5"},
        };
        std::vector<std::pair<FileGroup, std::vector<QString>>> result;
        for (const auto& [group, words] : lists) {
            // split keeps empty words, and the walker counts names without an extension under "",
            // so a doubled space here would move those files out of `other`.
            const QStringList split = QString::fromLatin1(words).split(QLatin1Char(' '));
            result.emplace_back(group, std::vector<QString>(split.begin(), split.end()));
        }
        return result;
    }();
    return entries;
}

const QHash<QString, FileGroup>& byExtension()
{
    static const auto map = [] {
        QHash<QString, FileGroup> result;
        // insert replaces an earlier value, so a word listed under two groups would end up in the
        // later one.
        for (const auto& [group, extensions] : table()) {
            for (const QString& extension : extensions)
                result.insert(extension, group);
        }
        return result;
    }();
    return map;
}

FileGroup group(const QString& extension)
{
    // The walker lower-cases before it asks, so "PHOTO.JPG" arrives as "jpg" and gives images; ""
    // is not in the hash and gives other.
    return byExtension().value(extension, FileGroup::other);
}

} // namespace FileGroups

int toRaw(DiskKind kind)
{
    return static_cast<int>(kind);
}

int toRaw(FileGroup group)
{
    return static_cast<int>(group);
}

template <> std::optional<DiskKind> fromRaw<DiskKind>(int raw)
{
    // Both ends are checked before indexing: 7 gives other, 8 and -1 give no value.
    if (raw < 0 || raw >= static_cast<int>(DiskKinds::allCases.size()))
        return std::nullopt;
    return DiskKinds::allCases[raw];
}

template <> std::optional<FileGroup> fromRaw<FileGroup>(int raw)
{
    // With eleven groups, 10 is the last number that gives a group.
    if (raw < 0 || raw >= static_cast<int>(FileGroups::allCases.size()))
        return std::nullopt;
    return FileGroups::allCases[raw];
}
