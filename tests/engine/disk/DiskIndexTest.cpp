#include "engine/disk/DiskIndex.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QStringList names(const std::vector<DiskIndex::ExtensionStat>& list)
{
    QStringList result;
    for (const auto& entry : list)
        result.append(entry.name);
    return result;
}

DiskIndex sampleIndex()
{
    DiskIndex index;
    index.date = fromReferenceSeconds(760'000'000.125);
    index.duration = 3.25;
    index.kinds[toRaw(DiskKind::documents)] = {8192, 2};
    index.groups[toRaw(FileGroup::other)] = {8192, 2};
    index.extensions = {{"", {4096, 1}}, {"mp4", {4096, 1}}};
    index.largeFiles = {LargeFile{"/h/a.mov", 200'000'000, fromReferenceSeconds(700'000'000)}};
    FolderNode notLoaded{"/h/A/B", "B", 10, 1, true, std::nullopt};
    FolderNode emptyLoaded{"/h/A/C", "C", 0, 0, true, QList<FolderNode>{}};
    FolderNode file{"/h/A/f.bin", "f.bin", 1'000'000, 1, false, std::nullopt};
    FolderNode a{"/h/A", "A", 1'000'010, 2, true, QList<FolderNode>{file, notLoaded, emptyLoaded}};
    index.roots = {FolderNode{"/h", "~", 1'000'010, 2, true, QList<FolderNode>{a}}};
    index.denied = {"/h/locked"};
    index.skipped = {"/h/Library/CloudStorage"};
    return index;
}

void expectSameNodes(const QList<FolderNode>& a, const QList<FolderNode>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].path, b[i].path);
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].bytes, b[i].bytes);
        EXPECT_EQ(a[i].files, b[i].files);
        EXPECT_EQ(a[i].isDirectory, b[i].isDirectory);
        ASSERT_EQ(a[i].children.has_value(), b[i].children.has_value()) << a[i].path.toStdString();
        if (a[i].children)
            expectSameNodes(*a[i].children, *b[i].children);
    }
}

std::optional<DiskIndex> reread(const QJsonObject& object)
{
    return DiskIndex::fromJson(QJsonDocument::fromJson(QJsonDocument(object).toJson()).object());
}

} // namespace

TEST(DiskIndex, TopExtensionsNeverListTheEmptyOne)
{
    DiskIndex index;
    index.extensions = {{"", {10, 1}}, {"mp4", {5, 1}}, {"xyz", {7, 1}}, {"abc", {8, 1}}};
    EXPECT_EQ(names(index.topExtensions(FileGroup::other, 4)), QStringList({"abc", "xyz"}));
    EXPECT_EQ(names(index.topExtensions(FileGroup::other, 1)), QStringList({"abc"}));
    EXPECT_EQ(names(index.topExtensions(FileGroup::video, 4)), QStringList({"mp4"}));
    EXPECT_TRUE(index.topExtensions(FileGroup::other, 0).empty());
    EXPECT_TRUE(index.topExtensions(FileGroup::audio, 4).empty());
}

TEST(DiskIndex, EmptyIndexHasAllKindsAndGroupsAtZero)
{
    const DiskIndex index;
    for (const auto& stat : index.kinds)
        EXPECT_EQ(stat, DiskIndex::Stat{});
    EXPECT_EQ(index.groups.size(), 11u);
    EXPECT_TRUE(index.extensions.isEmpty() && index.largeFiles.isEmpty() && index.roots.isEmpty());
    EXPECT_LE(std::abs(index.date.secsTo(QDateTime::currentDateTimeUtc())), 5);
}

TEST(DiskIndex, JsonRoundTripKeepsEveryFieldAndTellsNotLoadedFromEmpty)
{
    const DiskIndex index = sampleIndex();
    const QJsonObject json = index.toJson();
    const QJsonObject a = json["roots"][0]["children"][0].toObject();
    EXPECT_FALSE(a["children"][1].toObject().contains("children"));
    EXPECT_EQ(a["children"][2]["children"].toArray().size(), 0);
    EXPECT_TRUE(a["children"][2].toObject().contains("children"));
    EXPECT_EQ(json["date"].toDouble(), 760'000'000.125);

    const auto back = reread(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->date, index.date);
    EXPECT_EQ(back->duration, index.duration);
    EXPECT_EQ(back->kinds, index.kinds);
    EXPECT_EQ(back->groups, index.groups);
    EXPECT_EQ(back->extensions, index.extensions);
    ASSERT_EQ(back->largeFiles.size(), 1);
    EXPECT_EQ(back->largeFiles[0].bytes, 200'000'000);
    EXPECT_EQ(back->denied, index.denied);
    EXPECT_EQ(back->skipped, index.skipped);
    expectSameNodes(back->roots, index.roots);

    // A children member that is null reads as not loaded.
    QJsonObject nullChildren = FolderNode{"/x", "x", 0, 0, true, std::nullopt}.toJson();
    nullChildren["children"] = QJsonValue::Null;
    const auto node = FolderNode::fromJson(nullChildren);
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->children);
}

TEST(DiskIndex, AFileMissingOrMistypingAnyKeyIsUnreadable)
{
    const QJsonObject good = sampleIndex().toJson();
    ASSERT_TRUE(reread(good));
    QJsonObject withExtra = good;
    withExtra["version"] = 2;
    EXPECT_TRUE(reread(withExtra));

    using Edit = std::function<void(QJsonObject&)>;
    const auto setStat = [](QJsonObject& json, const char* list, const QJsonValue& stat) {
        QJsonArray array = json[list].toArray();
        array[0] = stat;
        json[list] = array;
    };
    const auto editRoot = [](QJsonObject& json, const std::function<void(QJsonObject&)>& edit) {
        QJsonArray roots = json["roots"].toArray();
        QJsonObject root = roots[0].toObject();
        edit(root);
        roots[0] = root;
        json["roots"] = roots;
    };
    const std::pair<const char*, Edit> cases[] = {
        {"no skipped", [](QJsonObject& j) { j.remove("skipped"); }},
        {"no date", [](QJsonObject& j) { j.remove("date"); }},
        {"date as text", [](QJsonObject& j) { j["date"] = "2024-01-01"; }},
        {"stat without files", [&](QJsonObject& j) { setStat(j, "kinds", QJsonObject{{"bytes", 1}}); }},
        {"fractional bytes", [&](QJsonObject& j) { setStat(j, "groups", QJsonObject{{"bytes", 1.5}, {"files", 1}}); }},
        {"seven kinds", [](QJsonObject& j) { QJsonArray a = j["kinds"].toArray(); a.removeLast(); j["kinds"] = a; }},
        {"twelve groups", [](QJsonObject& j) { QJsonArray a = j["groups"].toArray(); a.append(a[0]); j["groups"] = a; }},
        {"extension not a stat", [](QJsonObject& j) { j["extensions"] = QJsonObject{{"mp4", 3}}; }},
        {"extensions as array", [](QJsonObject& j) { j["extensions"] = QJsonArray(); }},
        {"large file without modified",
         [](QJsonObject& j) { j["largeFiles"] = QJsonArray{QJsonObject{{"path", "/a"}, {"bytes", 1}}}; }},
        {"denied holds a number", [](QJsonObject& j) { j["denied"] = QJsonArray{1}; }},
        {"root without isDirectory", [&](QJsonObject& j) { editRoot(j, [](QJsonObject& r) { r.remove("isDirectory"); }); }},
        {"root with children as text", [&](QJsonObject& j) { editRoot(j, [](QJsonObject& r) { r["children"] = "x"; }); }},
        {"bad grandchild", [&](QJsonObject& j) {
             editRoot(j, [](QJsonObject& r) { r["children"] = QJsonArray{QJsonObject{{"path", "/x"}}}; });
         }},
    };
    for (const auto& [what, edit] : cases) {
        QJsonObject json = good;
        edit(json);
        EXPECT_FALSE(reread(json)) << what;
    }
    EXPECT_FALSE(DiskIndex::fromJson(QJsonArray()));
}
