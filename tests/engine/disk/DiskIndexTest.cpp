/*
 * Checks the disk index as data: its empty state, its ranking of extensions and its JSON form. The
 * JSON tests start from one sample index, change its object in a single place and read it again
 * through JSON text, so a refusal can be put down to that one change. Reading is all or nothing: a
 * wrong key, type, path or number anywhere in these cases yields no index at all. Accepted
 * variants stand beside the refused ones and mark where strictness ends.
 */
#include "engine/disk/DiskIndex.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Keeps the order of the list, so that an expectation checks the ranking as well as the choice.
QStringList names(const std::vector<DiskIndex::ExtensionStat>& list)
{
    QStringList result;
    for (const auto& entry : list)
        result.append(entry.name);
    return result;
}

// Every path here lies at or below the root "/h", because the reader refuses an index whose large
// files, refusals or skipped folders lie elsewhere. The tests reach into the result by position,
// so the order of the children matters too.
DiskIndex sampleIndex()
{
    DiskIndex index;
    // An eighth of a second is exactly 125 milliseconds and also exact in binary, so the date can
    // be compared for equality after the round trip.
    index.date = fromReferenceSeconds(760'000'000.125);
    index.duration = 3.25;
    index.kinds[toRaw(DiskKind::documents)] = {8192, 2};
    index.groups[toRaw(FileGroup::other)] = {8192, 2};
    index.extensions = {{"", {4096, 1}}, {"mp4", {4096, 1}}};
    index.largeFiles = {LargeFile {"/h/a.mov", 200'000'000, fromReferenceSeconds(700'000'000)}};
    // No list means that the children were not loaded; the empty list of the next node means that
    // they were loaded and there are none.
    FolderNode notLoaded {"/h/A/B", "B", 10, 1, true, std::nullopt};
    FolderNode emptyLoaded {"/h/A/C", "C", 0, 0, true, QList<FolderNode> {}};
    FolderNode file {"/h/A/f.bin", "f.bin", 1'000'000, 1, false, std::nullopt};
    // The totals include the children: 1,000,000 + 10 + 0 bytes and 1 + 1 + 0 files.
    FolderNode a {"/h/A", "A", 1'000'010, 2, true, QList<FolderNode> {file, notLoaded, emptyLoaded}};
    index.roots = {FolderNode {"/h", "~", 1'000'010, 2, true, QList<FolderNode> {a}}};
    index.denied = {"/h/locked"};
    index.skipped = {"/h/Library/CloudStorage"};
    return index;
}

// Walks both trees in step. A failed ASSERT returns from the current call only, so the level above
// goes on with its next node.
void expectSameNodes(const QList<FolderNode>& a, const QList<FolderNode>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].path, b[i].path);
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].bytes, b[i].bytes);
        EXPECT_EQ(a[i].files, b[i].files);
        EXPECT_EQ(a[i].isDirectory, b[i].isDirectory);
        // Has to come before the recursion, which opens both lists after looking at the first one
        // only.
        ASSERT_EQ(a[i].children.has_value(), b[i].children.has_value()) << a[i].path.toStdString();
        if (a[i].children)
            expectSameNodes(*a[i].children, *b[i].children);
    }
}

// Goes through text rather than handing the object over directly, so that the reader meets numbers
// and nulls as a parser delivers them.
std::optional<DiskIndex> reread(const QJsonObject& object)
{
    return DiskIndex::fromJson(QJsonDocument::fromJson(QJsonDocument(object).toJson()).object());
}

} // namespace

// The empty name has the most bytes in its group, 10, and is still passed over. Of the rest, "abc"
// with 8 comes before "xyz" with 7, while "mp4" belongs to video; a limit of 4 therefore gives two
// names.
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

// A fresh index already has a slot for each kind and group, so code can add to a slot by its raw
// value without creating it first.
TEST(DiskIndex, EmptyIndexHasAllKindsAndGroupsAtZero)
{
    const DiskIndex index;
    for (const auto& stat : index.kinds)
        EXPECT_EQ(stat, DiskIndex::Stat {});
    EXPECT_EQ(index.groups.size(), 11u);
    EXPECT_TRUE(index.extensions.isEmpty() && index.largeFiles.isEmpty() && index.roots.isEmpty());
    // The date starts as the current time; the five seconds allow for a slow run.
    EXPECT_LE(std::abs(index.date.secsTo(QDateTime::currentDateTimeUtc())), 5);
}

TEST(DiskIndex, JsonRoundTripKeepsEveryFieldAndTellsNotLoadedFromEmpty)
{
    const DiskIndex index = sampleIndex();
    const QJsonObject json = index.toJson();
    // Path to folder A: first root, its first child. A's own children are the file at 0, the
    // folder not loaded at 1 and the empty one at 2.
    const QJsonObject a = json["roots"][0]["children"][0].toObject();
    EXPECT_FALSE(a["children"][1].toObject().contains("children"));
    // A missing member would also give an array of size 0, so the line after this one asks for the
    // key itself.
    EXPECT_EQ(a["children"][2]["children"].toArray().size(), 0);
    EXPECT_TRUE(a["children"][2].toObject().contains("children"));
    // Stored as the same number of seconds that fromReferenceSeconds took, with its fraction.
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
    QJsonObject nullChildren = FolderNode {"/x", "x", 0, 0, true, std::nullopt}.toJson();
    // Replaces the missing member with an explicit null, a form that toJson does not write for
    // this node but that the reader accepts.
    nullChildren["children"] = QJsonValue::Null;
    const auto node = FolderNode::fromJson(nullChildren);
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->children);
}

// Each case breaks one member of a good index and expects no index back, not one with the broken
// part left out or set to zero.
TEST(DiskIndex, AFileMissingOrMistypingAnyKeyIsUnreadable)
{
    const QJsonObject good = sampleIndex().toJson();
    // Without this check the refusals below would prove nothing, since the unedited sample might
    // be refused as well.
    ASSERT_TRUE(reread(good));
    QJsonObject withExtra = good;
    // Unknown keys are passed over, so a file with additional members can still be read.
    withExtra["version"] = 2;
    EXPECT_TRUE(reread(withExtra));

    using Edit = std::function<void(QJsonObject&)>;
    // Qt's JSON arrays are values: the change is made to a copy, which must be stored under its
    // key again to have any effect.
    const auto setStat = [](QJsonObject& json, const char* list, const QJsonValue& stat) {
        QJsonArray array = json[list].toArray();
        array[0] = stat;
        json[list] = array;
    };
    // Root and array are both copies, so each is written back, from the inside out. If either step
    // were left out, the object would stay good and the case would fail to be refused.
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
        {"stat without files",
         [&](QJsonObject& j) {
             setStat(j, "kinds", QJsonObject {{"bytes", 1}});
         }},
        {"fractional bytes",
         [&](QJsonObject& j) {
             // A count with a fraction is refused, not rounded to 1 or 2.
             setStat(j, "groups", QJsonObject {{"bytes", 1.5}, {"files", 1}});
         }},
        {"seven kinds",
         [](QJsonObject& j) {
             // Entries have no names in this array, only positions, so the number of entries must
             // be exactly that of the kinds.
             QJsonArray a = j["kinds"].toArray();
             a.removeLast();
             j["kinds"] = a;
         }},
        {"twelve groups",
         [](QJsonObject& j) {
             // The added entry is a valid stat; it is refused because no file group has the
             // position 11.
             QJsonArray a = j["groups"].toArray();
             a.append(a[0]);
             j["groups"] = a;
         }},
        {"extension not a stat",
         [](QJsonObject& j) {
             j["extensions"] = QJsonObject {{"mp4", 3}};
         }},
        {"extensions as array", [](QJsonObject& j) { j["extensions"] = QJsonArray(); }},
        {"large file without modified",
         [](QJsonObject& j) {
             j["largeFiles"] = QJsonArray {QJsonObject {{"path", "/a"}, {"bytes", 1}}};
         }},
        {"denied holds a number", [](QJsonObject& j) { j["denied"] = QJsonArray {1}; }},
        {"root without isDirectory",
         [&](QJsonObject& j) { editRoot(j, [](QJsonObject& r) { r.remove("isDirectory"); }); }},
        {"root with children as text",
         [&](QJsonObject& j) { editRoot(j, [](QJsonObject& r) { r["children"] = "x"; }); }},
        {"bad grandchild",
         [&](QJsonObject& j) {
             // The incomplete node sits inside the root's list, so this case passes only if the
             // reader checks children and not just the roots.
             editRoot(j, [](QJsonObject& r) { r["children"] = QJsonArray {QJsonObject {{"path", "/x"}}}; });
         }},
    };
    for (const auto& [what, edit] : cases) {
        // A fresh copy for each case, so that one edit cannot cause the refusal expected of the
        // next.
        QJsonObject json = good;
        edit(json);
        EXPECT_FALSE(reread(json)) << what;
    }
    // An array at the top level is refused too, even before any key can be looked up.
    EXPECT_FALSE(DiskIndex::fromJson(QJsonArray()));
}

// Here keys and types are right and the values are not. Paths have to be absolute, in plain form
// and inside a root; sizes and counts have to be non-negative and fit 64 bits, singly and added
// up.
TEST(DiskIndex, PathsOutsideTheRootsAndNumbersOutOfRangeAreUnreadable)
{
    const QJsonObject good = sampleIndex().toJson();
    // The defaults are valid, so a case names only the value it spoils. The inner lambda captures
    // by copy because it runs after the outer one has returned and its arguments are gone.
    const auto withLargeFile
        = [](const QJsonValue& path, const QJsonValue& bytes = 200'000'000, const QJsonValue& modified = 700'000'000) {
              return [=](QJsonObject& j) {
                  j["largeFiles"] = QJsonArray {QJsonObject {{"path", path}, {"bytes", bytes}, {"modified", modified}}};
              };
          };
    // Puts the given node in place of everything below "/h", leaving the root's own totals as they
    // were.
    const auto withChild = [](const QJsonObject& child) {
        return [=](QJsonObject& j) {
            QJsonArray roots = j["roots"].toArray();
            QJsonObject root = roots[0].toObject();
            root["children"] = QJsonArray {child};
            roots[0] = root;
            j["roots"] = roots;
        };
    };
    // Takes doubles, the number type of JSON in Qt, so that values such as 5e18 can be written
    // directly.
    const auto stat = [](double bytes, double files) { return QJsonObject {{"bytes", bytes}, {"files", files}}; };
    // Fills in each required key, so that a refusal comes from the path or the numbers and not
    // from a gap.
    const auto node = [](const QString& path, double bytes = 1, double files = 1) {
        return QJsonObject {{"path", path}, {"name", "n"}, {"bytes", bytes}, {"files", files}, {"isDirectory", true}};
    };
    using Edit = std::function<void(QJsonObject&)>;
    // The path cases separate containment from likeness: "/hidden/a.mov" begins with the text "/h"
    // but is not below that folder, and "/h/../etc/passwd" begins below it but leads out again.
    const std::pair<const char*, Edit> cases[] = {
        {"the whole disk as a large file", withLargeFile("/")},
        {"a root as a large file", withLargeFile("/h")},
        {"a relative large file", withLargeFile("rel/a.mov")},
        {"a large file outside the roots", withLargeFile("/elsewhere/a.mov")},
        {"a large file next to a root", withLargeFile("/hidden/a.mov")},
        {"a large file climbing out", withLargeFile("/h/../etc/passwd")},
        {"a large file with a trailing slash", withLargeFile("/h/a.mov/")},
        {"a large file with a NUL", withLargeFile(QStringLiteral("/h/a.mov") + QChar(0) + "x")},
        {"a large file of 1e30 bytes", withLargeFile("/h/a.mov", 1e30)},
        {"a large file of negative bytes", withLargeFile("/h/a.mov", -1)},
        {"large files summing past 64 bits",
         [](QJsonObject& j) {
             // One value of 5e18 fits a qint64, whose maximum is about 9.22e18; two of them make
             // 1e19 and do not.
             const QJsonObject big {{"path", "/h/a"}, {"bytes", 5e18}, {"modified", 0}};
             QJsonObject other = big;
             other["path"] = "/h/b";
             j["largeFiles"] = QJsonArray {big, other};
         }},
        {"a modification date of 1e30 seconds", withLargeFile("/h/a.mov", 1, 1e30)},
        {"a measurement dated 1e30", [](QJsonObject& j) { j["date"] = 1e30; }},
        {"negative files in a kind",
         [&](QJsonObject& j) {
             QJsonArray kinds = j["kinds"].toArray();
             // The file count alone is negative here, with bytes at a valid 0.
             kinds[0] = stat(0, -8192);
             j["kinds"] = kinds;
         }},
        {"kinds summing past 64 bits",
         [&](QJsonObject& j) {
             QJsonArray kinds = j["kinds"].toArray();
             kinds[0] = stat(5e18, 1);
             kinds[1] = stat(5e18, 1);
             j["kinds"] = kinds;
         }},
        {"groups summing past 64 files",
         [&](QJsonObject& j) {
             QJsonArray groups = j["groups"].toArray();
             // The bytes stay tiny and the file counts overflow, so both halves of a stat need the
             // check on their sum.
             groups[0] = stat(1, 5e18);
             groups[1] = stat(1, 5e18);
             j["groups"] = groups;
         }},
        {"extensions summing past 64 bits",
         [&](QJsonObject& j) {
             j["extensions"] = QJsonObject {{"a", stat(5e18, 1)}, {"b", stat(5e18, 1)}};
         }},
        {"a relative root", [&](QJsonObject& j) { j["roots"] = QJsonArray {node("h")}; }},
        {"a root with negative bytes", [&](QJsonObject& j) { j["roots"] = QJsonArray {node("/h", -1)}; }},
        {"roots summing past 64 bits",
         [&](QJsonObject& j) {
             // Neither root lies inside the other and each is valid alone, which leaves the sum as
             // the reason for the refusal.
             j["roots"] = QJsonArray {node("/h", 5e18), node("/opt", 5e18)};
         }},
        {"a child outside its parent", withChild(node("/other"))},
        {"a child that is its parent", withChild(node("/h"))},
        {"a child climbing out", withChild(node("/h/A/../../x"))},
        {"denied outside the roots", [](QJsonObject& j) { j["denied"] = QJsonArray {"/etc"}; }},
        {"skipped relative", [](QJsonObject& j) { j["skipped"] = QJsonArray {"Library/CloudStorage"}; }},
    };
    for (const auto& [what, edit] : cases) {
        QJsonObject json = good;
        edit(json);
        EXPECT_FALSE(reread(json)) << what;
    }

    // What the walker writes stays readable: files below any root, refusals of a root itself,
    // and everything below a root that is "/".
    const std::pair<const char*, Edit> readable[] = {
        {"a large file deep below the root", withLargeFile("/h/Movies/2024/a.mov")},
        {"a refused root", [](QJsonObject& j) { j["denied"] = QJsonArray {"/h"}; }},
        {"the root folder",
         [&](QJsonObject& j) {
             // A root that is itself a slash is the special case of the containment rule: adding
             // another slash to it would make "//", which no path here starts with.
             j["roots"] = QJsonArray {node("/")};
             j["largeFiles"] = QJsonArray {QJsonObject {{"path", "/h/a.mov"}, {"bytes", 1}, {"modified", 0}}};
         }},
    };
    for (const auto& [what, edit] : readable) {
        QJsonObject json = good;
        edit(json);
        EXPECT_TRUE(reread(json)) << what;
    }
}
