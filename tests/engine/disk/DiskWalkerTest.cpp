/*
 * Builds real folder trees in the fixture's home folder and compares what the walk finds with
 * sizes known in advance. Fixtures reserve whole blocks, so expected totals are plain multiples of
 * the block size. Most tests measure the home folder as the only root; a listing instead gives the
 * direct entries of one folder. Totals by kind, by group and by root are different views of the
 * same files, so several tests require them to agree. Each measurement or listing runs on a new
 * walker or on a copy.
 */
#include "engine/disk/DiskWalker.h"
#include "engine/clean/Engine.h"
#include "engine/common/PathDisplay.h"
#include "engine/disk/DiskReport.h"
#include "platform/FolderReader.h"
#include "support/FakeHome.h"
#include "support/PrivateMounts.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fixture sizes are multiples of this. On a file system that allocates in other steps, the check
// in allocate() fails first and points to the cause.
constexpr qint64 block = 4096;
constexpr qint64 justLarge = 24'415 * block; // 100,003,840: the first allocated size above 99,999,999
constexpr qint64 justSmall = 24'414 * block; // 99,999,744

// On Linux st_blocks counts units of 512 bytes, whatever block size the file system uses. The
// result -1 keeps a failed call apart from an empty file, which has 0.
qint64 allocatedBytes(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? static_cast<qint64>(info.st_blocks) * 512 : -1;
}

// Null means that no node has the name, so tests assert on the result before they read through it.
const FolderNode* child(const QList<FolderNode>& nodes, const QString& name)
{
    for (const FolderNode& node : nodes) {
        if (node.name == name)
            return &node;
    }
    return nullptr;
}

// The list's order is kept, so comparing names also checks how the nodes were sorted.
QStringList namesOf(const QList<FolderNode>& nodes)
{
    QStringList names;
    for (const FolderNode& node : nodes)
        names.append(node.name);
    return names;
}

// Works on both the kinds and the groups, whose totals must be equal because each file belongs to
// one of each.
template <typename List> DiskIndex::Stat sum(const List& stats)
{
    DiskIndex::Stat total;
    for (const auto& stat : stats)
        total += stat;
    return total;
}

// A root's numbers already include everything below it, so adding up the roots is enough; going
// down into children would count files twice.
DiskIndex::Stat rootsTotal(const DiskIndex& index)
{
    DiskIndex::Stat total;
    for (const FolderNode& root : index.roots)
        total += {root.bytes, root.files};
    return total;
}

// The index without the two fields that change from run to run.
QByteArray comparable(const DiskIndex& index)
{
    QJsonObject json = index.toJson();
    json.remove("date");
    json.remove("duration");
    // One member to a line makes a difference between two runs easy to find in the failure output.
    return QJsonDocument(json).toJson(QJsonDocument::Indented);
}

} // namespace

// Adds to the fake home the means to create files of exact size and a walker confined to that
// home.
class DiskWalkerTest : public FakeHome {
protected:
    // The refused folders are set through a free function and not on the fixture, so they would
    // outlast a test. Clearing them here also covers tests that stop at a failed assertion.
    void TearDown() override
    {
        Platform::setRefusedFoldersForTesting({});
        FakeHome::TearDown();
    }

    // A file whose allocated size is exactly `bytes` (a multiple of the block size): the walker
    // counts allocated bytes, so fixtures must not depend on how much data a file holds.
    QString allocate(const QString& relative, qint64 bytes) const
    {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        const int fd = ::open(QFile::encodeName(full).constData(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0) << full.toStdString();
        // posix_fallocate reports an error for a length of 0, so an empty file is only created.
        if (bytes > 0) {
            EXPECT_EQ(::posix_fallocate(fd, 0, bytes), 0);
        }
        ::close(fd);
        // Stops a wrong size here, where its cause is clear, instead of letting it show up later
        // as a wrong total.
        EXPECT_EQ(allocatedBytes(full), bytes) << full.toStdString();
        return full;
    }

    // Both names are relative to the home folder. The parents of the new name are created first,
    // since a hard link cannot be made in a missing folder.
    void link(const QString& existing, const QString& relative) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        ASSERT_EQ(::link(QFile::encodeName(path(existing)).constData(), QFile::encodeName(path(relative)).constData()),
                  0);
    }

    // With the home folder as the only candidate, nothing else on the machine can reach the
    // totals.
    DiskWalker walker(int threads = 0, bool fullDiskAccess = true) const
    {
        return DiskWalker(fullDiskAccess,
                          {threads, std::vector<DiskWalker::Candidate> {{home(), DiskKind::other, true}}});
    }
};

// Only the last dot counts, and it needs text on both sides: "archive.tar.gz" gives "gz", while
// ".bashrc" and "notes." give nothing. A suffix of 12 bytes is kept and one of 13 is not. The last
// name shows that lower-casing goes beyond ASCII.
TEST_F(DiskWalkerTest, ExtensionsAreLowerCasedAndOnlyAfterARealDot)
{
    const char* names[] = {"archive.tar.gz", "Photo.JPG",      ".bashrc",         "Makefile",
                           "notes.",         "x.abcdefghijkl", "x.abcdefghijklm", "a/b/c/d/e/f/ÉTÉ.ÀB"};
    for (const char* name : names)
        allocate(QString::fromUtf8(name), block);
    const DiskIndex index = walker().measure();
    const QMap<QString, DiskIndex::Stat> expected {
        {"gz", {block, 1}},           {"jpg", {block, 1}},
        {"", {4 * block, 4}}, // .bashrc, Makefile, notes. and the 13-byte suffix
        {"abcdefghijkl", {block, 1}}, {QString::fromUtf8("àb"), {block, 1}},
    };
    EXPECT_EQ(index.extensions, expected);
    EXPECT_EQ(index.groups[toRaw(FileGroup::archives)], (DiskIndex::Stat {block, 1}));
    EXPECT_EQ(index.groups[toRaw(FileGroup::images)], (DiskIndex::Stat {block, 1}));
    // Eight files less the "gz" and the "jpg" leave six: the four without an extension and the two
    // whose extension is in no group.
    EXPECT_EQ(index.groups[toRaw(FileGroup::other)], (DiskIndex::Stat {6 * block, 6}));
}

// Digits after the last dot are a version or a sequence number, not a type: a shared library
// with its version counts as "so", every other such name as having no extension.
TEST_F(DiskWalkerTest, AVersionAfterTheLastDotIsNoExtension)
{
    // The version may have several parts: "libbar.so.1.2.3" loses all three numbers before "so" is
    // found. "libbaz.SO.2" shows that the case is folded here as well.
    const char* so[] = {"libfoo.so.13", "libbar.so.1.2.3", "libbaz.SO.2", "plain.so", "a.1.so.2"};
    // Only "so" is looked for behind a version, so "clip.mp4.10" does not become "mp4". In ".so.1"
    // nothing stands before the first dot, and it counts as having no extension.
    const char* none[] = {"backup.001", "x.tar.1", "report.2024", "v1.2", ".so.1", "clip.mp4.10"};
    for (const char* name : so)
        allocate(QString::fromUtf8(name), block);
    for (const char* name : none)
        allocate(QString::fromUtf8(name), block);
    const DiskIndex index = walker().measure();
    const QMap<QString, DiskIndex::Stat> expected {
        {"so", {qint64(std::size(so)) * block, qint64(std::size(so))}},
        {"", {qint64(std::size(none)) * block, qint64(std::size(none))}},
    };
    EXPECT_EQ(index.extensions, expected);
}

TEST_F(DiskWalkerTest, TheIndexKeepsThe400ExtensionsWithTheMostBytesButGroupsCountThemAll)
{
    // The "x" before the number matters: digits alone would be taken for a version, and all these
    // files would share the empty extension.
    for (int i = 0; i < 400; ++i)
        allocate(QStringLiteral("many/f.x%1").arg(i), block);
    // These five have no bytes and so rank behind the 400 above, which already fill the list.
    for (int i = 0; i < 5; ++i)
        allocate(QStringLiteral("many/empty.y%1").arg(i), 0);
    const DiskIndex index = walker().measure();
    EXPECT_EQ(index.extensions.size(), 400);
    EXPECT_FALSE(index.extensions.contains("y0"));
    // Groups are added up from all files, not from the shortened list: 405 files, of which 400
    // have a block each.
    EXPECT_EQ(index.groups[toRaw(FileGroup::other)], (DiskIndex::Stat {400 * block, 405}));
}

TEST_F(DiskWalkerTest, HardLinksCountTheirBytesOnceAndEveryLinkAsAFile)
{
    const qint64 tenMB = 2560 * block;
    allocate("a/movie.bin", tenMB);
    link("a/movie.bin", "a/same-folder.bin");
    // This link lies in another branch and far deeper, so the same file has to be recognised
    // across folders and not just within one.
    link("a/movie.bin", "b/c/d/e/f/g/deep.bin");
    allocate("b/other.bin", block);

    const DiskIndex index = walker().measure();
    // Three names for one file and one separate file: the bytes of two files, but a file count of
    // 4.
    EXPECT_EQ(sum(index.kinds), (DiskIndex::Stat {tenMB + block, 4}));
    EXPECT_EQ(sum(index.groups), sum(index.kinds));
    EXPECT_EQ(rootsTotal(index), sum(index.kinds));

    const QList<FolderNode> listing = walker().listing(home());
    ASSERT_TRUE(child(listing, "a") && child(listing, "b"));
    // Which of the two folders is given the shared bytes is left open; only their sum has to be
    // right.
    EXPECT_EQ(child(listing, "a")->bytes + child(listing, "b")->bytes, tenMB + block);
    EXPECT_EQ(child(listing, "a")->files + child(listing, "b")->files, 4);
}

// Each limit is tested with two sizes one block apart: 24,415 and 24,414 blocks on either side of
// 100 MB, 245 and 244 on either side of 1 MB. Both limits are decimal.
TEST_F(DiskWalkerTest, LargeFilesAndFileNodesStartAtTheirAllocatedSizeBoundaries)
{
    const QString large = allocate("Movies/large.mov", justLarge);
    allocate("Movies/almost.mov", justSmall);
    allocate("Movies/node.bin", 245 * block); // 1,003,520: gets a node
    allocate("Movies/small.bin", 244 * block); // 999,424: does not

    const DiskIndex index = walker().measure();
    ASSERT_EQ(index.largeFiles.size(), 1);
    EXPECT_EQ(index.largeFiles[0].path, large);
    EXPECT_EQ(index.largeFiles[0].bytes, justLarge);
    // Compared in whole seconds, so that a different precision below the second cannot fail the
    // test.
    EXPECT_EQ(index.largeFiles[0].modified.toSecsSinceEpoch(), QFileInfo(large).lastModified().toSecsSinceEpoch());

    ASSERT_EQ(index.roots.size(), 1);
    const FolderNode* movies = child(*index.roots[0].children, "Movies");
    ASSERT_TRUE(movies && movies->children);
    // Nodes come largest first. "small.bin" gets none, which shortens the list but says nothing
    // about the folder's totals.
    EXPECT_EQ(namesOf(*movies->children), QStringList({"large.mov", "almost.mov", "node.bin"}));
    const FolderNode& node = movies->children->at(2);
    EXPECT_EQ(node.path, path("Movies/node.bin"));
    EXPECT_EQ(node.bytes, 245 * block);
    EXPECT_EQ(node.files, 1);
    EXPECT_FALSE(node.isDirectory);
    EXPECT_FALSE(node.children);
}

TEST_F(DiskWalkerTest, NamesWithoutAnExactTextFormCountButAreNeverLargeFiles)
{
    // Two names that are not UTF-8, and a third, valid one that a lossy reading of both would
    // turn into: only the valid one may be listed, and nothing may stand for the other two.
    const QByteArray movies = QFile::encodeName(makeDir("Movies"));
    // The bytes 0xff and 0xfe never occur in UTF-8, and the third name holds the encoding of
    // U+FFFD, the character that Qt puts in place of bytes it cannot decode. Listing either of the
    // first two would show a path that opens the third file.
    for (const QByteArray& name :
         {QByteArray("clip\xff.mkv"), QByteArray("clip\xfe.mkv"), QByteArray("clip\xef\xbf\xbd.mkv")}) {
        // Opened by its bytes, since allocate() takes a QString and could not carry these names
        // unchanged.
        const int fd = ::open(movies + '/' + name, O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::posix_fallocate(fd, 0, justLarge), 0);
        ::close(fd);
    }

    const DiskIndex index = walker().measure();
    ASSERT_EQ(index.largeFiles.size(), 1);
    EXPECT_EQ(index.largeFiles[0].path, path(QStringLiteral("Movies/clip\uFFFD.mkv")));
    // Leaving a file out of the large files must not take it out of the totals: all three count in
    // full.
    EXPECT_EQ(sum(index.kinds), (DiskIndex::Stat {3 * justLarge, 3}));
    EXPECT_EQ(index.kinds[toRaw(DiskKind::media)], (DiskIndex::Stat {3 * justLarge, 3}));
    EXPECT_EQ(rootsTotal(index), sum(index.kinds));
}

// A project file changes the kind of its whole folder: "Documents/app" is developer down to "src",
// while the letter beside it stays with the documents. In Applications, .cache and Movies the kind
// of the place wins, even over node_modules or a package.json.
TEST_F(DiskWalkerTest, KindsFollowThePathRulesProjectsAndDeveloperFolders)
{
    struct Case {
        const char* file;
        DiskKind kind;
    };
    const Case cases[] = {
        {"top.txt", DiskKind::other},
        {"package.json", DiskKind::other}, // a root is never a project
        {"Music/song.mp3", DiskKind::media},
        {"Downloads/setup.iso", DiskKind::downloads},
        {"Documents/letter.pdf", DiskKind::documents},
        {"Documents/app/package.json", DiskKind::developer},
        {"Documents/app/readme.md", DiskKind::developer},
        {"Documents/app/src/main.js", DiskKind::developer},
        {"Documents/node_modules/x/index.js", DiskKind::developer},
        {"Documents/ios/App.xcodeproj/project.pbxproj", DiskKind::developer},
        {"Documents/ios/Sources/main.swift", DiskKind::developer},
        {"Applications/Tool/node_modules/x/index.js", DiskKind::apps},
        {".cache/pip/node_modules/x.js", DiskKind::caches},
        {"Library/Caches/com.x/blob", DiskKind::caches},
        {"Library/Mail/V10/mbox", DiskKind::mail},
        {"Library/Preferences/x.plist", DiskKind::other},
        {".cargo/registry/crate.rs", DiskKind::developer},
        {"Pictures/albums/2020/01/02/03/photo.jpg", DiskKind::media},
        {"Movies/media/package.json", DiskKind::media}, // no projects inside media
    };
    std::array<DiskIndex::Stat, 8> expected {};
    // Sizes grow by one block from case to case, so a file put in the wrong kind shows up as its
    // own number of blocks missing from one kind and added to another.
    qint64 size = block;
    for (const Case& entry : cases) {
        allocate(entry.file, size);
        expected[toRaw(entry.kind)] += {size, 1};
        size += block;
    }
    const DiskIndex index = walker().measure();
    for (DiskKind kind : DiskKinds::allCases)
        EXPECT_EQ(index.kinds[toRaw(kind)], expected[toRaw(kind)]) << DiskKinds::title(kind).toStdString();
}

TEST_F(DiskWalkerTest, LargeFilesAreCollectedOnlyOutsideLibraryHiddenDeveloperAndPackageFolders)
{
    const char* collected[] = {"Movies/film.mov", "Documents/a/b/c/d/e/archive.zip"};
    // One path for each reason to pass over: Library, a hidden folder, a package, a developer
    // folder and an application bundle. The sizes equal those of the collected files, so size
    // cannot be the reason.
    const char* passedOver[] = {"Library/big.bin", ".config/big.bin", "Movies/cut.fcpbundle/render.mov",
                                "Movies/node_modules/blob.bin", "Documents/App.app/Contents/asset.car"};
    for (const char* file : collected)
        allocate(file, justLarge);
    for (const char* file : passedOver)
        allocate(file, justLarge);
    QStringList found;
    for (const LargeFile& file : walker().measure().largeFiles)
        found.append(file.path);
    // The files are all of the same size, so the test sorts by path and does not depend on how
    // ties are ordered.
    found.sort();
    EXPECT_EQ(found, QStringList({path("Documents/a/b/c/d/e/archive.zip"), path("Movies/film.mov")}));
}

// Library/CloudStorage is skipped in either case, the three folders in the list only without full
// disk access. The ten blocks in the first one would stand out in any total.
TEST_F(DiskWalkerTest, SkippedFoldersAreNeitherCountedNorListed)
{
    const char* hidden[] = {"Library/Containers", "Library/Group Containers", "Library/Mobile Documents"};
    allocate("Library/CloudStorage/Drive/file.bin", 10 * block);
    for (const char* folder : hidden)
        allocate(QString::fromLatin1(folder) + "/x/file.bin", block);
    allocate("Library/Preferences/p.plist", block);

    const DiskIndex without = walker(0, false).measure();
    EXPECT_EQ(without.skipped,
              QStringList({path("Library/CloudStorage"), path("Library/Containers"), path("Library/Group Containers"),
                           path("Library/Mobile Documents")}));
    // Only the preferences file is left to count.
    EXPECT_EQ(sum(without.kinds), (DiskIndex::Stat {block, 1}));
    // Skipped and refused are separate lists: a folder left out on purpose is not reported as
    // refused.
    EXPECT_TRUE(without.denied.isEmpty());

    const DiskIndex with = walker(0, true).measure();
    EXPECT_EQ(with.skipped, QStringList({path("Library/CloudStorage")}));
    // The three folders add one block each to the block of the preferences file.
    EXPECT_EQ(sum(with.kinds), (DiskIndex::Stat {4 * block, 4}));

    EXPECT_FALSE(child(walker().listing(path("Library")), "CloudStorage"));
    const FolderNode* library = child(walker().listing(home()), "Library");
    ASSERT_TRUE(library);
    EXPECT_EQ(library->bytes, 4 * block);
}

// One refused folder lies near the top and the other six levels down, so refusals have to be
// gathered from all depths of the walk.
TEST_F(DiskWalkerTest, RefusedFoldersAreRecordedOnceAndListNothing)
{
    allocate("zeta/secret/a.bin", block);
    allocate("alpha/b/c/d/e/private/b.bin", block);
    allocate("open/c.bin", block);
    Platform::setRefusedFoldersForTesting({path("zeta/secret"), path("alpha/b/c/d/e/private")});

    const DiskIndex index = walker().measure();
    // Sorted by path, not in the order in which the folders were set or created.
    EXPECT_EQ(index.denied, QStringList({path("alpha/b/c/d/e/private"), path("zeta/secret")}));
    EXPECT_EQ(sum(index.kinds), (DiskIndex::Stat {block, 1}));

    const QString file = allocate("plain.txt", block);
    // Refused, missing and not a folder all give an empty list, so the result alone does not say
    // which of these it was.
    for (const QString& folder : {path("zeta/secret"), path("missing"), file})
        EXPECT_TRUE(walker().listing(folder).isEmpty()) << folder.toStdString();
}

TEST_F(DiskWalkerTest, AListingKeepsThe250LargestEntries)
{
    // Folder i holds i + 1 blocks, so no two sizes are equal. The 250 largest of 0 to 299 are 299
    // down to 50.
    for (int i = 0; i < 300; ++i)
        allocate(QStringLiteral("many/sub%1/f").arg(i), (i + 1) * block);
    const QList<FolderNode> listing = walker().listing(path("many"));
    ASSERT_EQ(listing.size(), 250);
    EXPECT_EQ(listing.first().name, "sub299");
    EXPECT_EQ(listing.last().name, "sub50");
    for (const FolderNode& node : listing) {
        EXPECT_TRUE(node.isDirectory);
        // A listing leaves the children of its entries unloaded; it does not claim that they are
        // empty.
        EXPECT_FALSE(node.children);
    }
}

TEST_F(DiskWalkerTest, ADeepTreeCountsEveryFileButKeepsTwoLevelsOfNodes)
{
    QString folder;
    for (int level = 1; level <= 9; ++level) {
        folder += QStringLiteral("/l%1").arg(level);
        // The path is built with a slash in front for joining; mid(1) takes off the first one to
        // make it relative to the home folder.
        allocate(folder.mid(1) + "/f.txt", block);
    }
    const DiskIndex index = walker().measure();
    EXPECT_EQ(sum(index.kinds), (DiskIndex::Stat {9 * block, 9}));
    EXPECT_EQ(sum(index.groups), sum(index.kinds));
    ASSERT_EQ(index.roots.size(), 1);
    const FolderNode& root = index.roots[0];
    EXPECT_EQ(root.name, "~");
    EXPECT_EQ(root.path, home());
    EXPECT_EQ(root.bytes, 9 * block);
    const FolderNode* l1 = child(*root.children, "l1");
    ASSERT_TRUE(l1 && l1->children);
    const FolderNode* l2 = child(*l1->children, "l2");
    ASSERT_TRUE(l2);
    // l1 and l2 are the two levels kept. Below them the list is absent, which means not loaded,
    // while the numbers still include all that lies there.
    EXPECT_FALSE(l2->children);
    // Its own file and those of l3 to l9 make 1 + 7 = 8.
    EXPECT_EQ(l2->files, 8);
}

TEST_F(DiskWalkerTest, OneTwoAndEightThreadsGiveTheSameIndex)
{
    // Uneven subtrees, big files of equal size in several deep folders (their order depends on
    // the order in which the walk's parts are put together), and links inside one folder.
    for (int top = 0; top < 12; ++top) {
        QString folder = QStringLiteral("Documents/t%1").arg(top);
        // Depths run from 2 to 9 levels, so some branches end long before others and workers run
        // out of work at different times.
        for (int depth = 0; depth < 2 + top % 8; ++depth) {
            folder += QStringLiteral("/d%1").arg(depth);
            // For example, top 3 at depth 2 gives 1 + 6 % 5 = 2 files, of one and two blocks.
            for (int file = 0; file < 1 + (top * depth) % 5; ++file)
                allocate(folder + QStringLiteral("/f%1.%2").arg(file).arg(file % 2 ? "txt" : "dat"),
                         (file + 1) * block);
            for (int side = 0; side < top % 3; ++side)
                allocate(folder + QStringLiteral("/s%1/x.bin").arg(side), block);
        }
        // Branches 1, 5 and 9 get a large file, all of the same size, so that size alone cannot
        // settle their order.
        if (top % 4 == 1)
            allocate(folder + "/big.mov", justLarge);
        if (top % 5 == 2) {
            allocate(folder + "/linked.bin", 2 * block);
            // Both names are in the same folder, so its total is the same whichever of them is met
            // first.
            link(folder + "/linked.bin", folder + "/linked-again.bin");
        }
    }
    allocate("Movies/big.mov", justLarge);
    // One folder below the breadth-first levels with many sub-folders: idle workers take some
    // of them over, and the big files must still come out in the order of a walk on one thread.
    for (int sub = 0; sub < 12; ++sub) {
        allocate(QStringLiteral("Documents/fan/a/b/c%1/d/f.txt").arg(sub), block);
        if (sub % 3 == 0)
            allocate(QStringLiteral("Documents/fan/a/b/c%1/d/big.mov").arg(sub), justLarge);
    }

    // The run on one thread is the reference, as no other worker can affect its order.
    const QByteArray one = comparable(walker(1).measure());
    EXPECT_EQ(comparable(walker(2).measure()), one);
    // Repeated because threads are scheduled differently each time and a wrong order might not
    // show in a single run.
    for (int run = 0; run < 3; ++run)
        EXPECT_EQ(comparable(walker(8).measure()), one);
}

// The order of the candidates decides which root keeps the shared folder, so the same pair is
// measured both ways round.
TEST_F(DiskWalkerTest, ARootInsideAnotherIsCountedOnce)
{
    allocate("inner/a.bin", block);
    allocate("outer.bin", 2 * block);
    const auto measure = [&](std::vector<DiskWalker::Candidate> candidates) {
        return DiskWalker(true, {0, std::move(candidates)}).measure();
    };

    // A later root inside an earlier one is dropped.
    const DiskIndex later = measure({{home(), DiskKind::other, true}, {path("inner"), DiskKind::developer, false}});
    ASSERT_EQ(later.roots.size(), 1);
    // Three blocks, not four: the file in "inner" is counted through the home folder only.
    EXPECT_EQ(sum(later.kinds), (DiskIndex::Stat {3 * block, 2}));

    // An earlier root inside a later one stays a root of its own and the later one leaves it out.
    const DiskIndex earlier = measure({{path("inner"), DiskKind::developer, false},
                                       {path("missing"), DiskKind::other, false},
                                       {home(), DiskKind::other, true}});
    // The missing folder gives no root, not even an empty one.
    ASSERT_EQ(earlier.roots.size(), 2);
    EXPECT_EQ(earlier.roots[0].name, "~");
    // Only "outer.bin"; the block in "inner" belongs to the other root and must not be in both.
    EXPECT_EQ(earlier.roots[0].bytes, 2 * block);
    EXPECT_EQ(earlier.roots[1].name, "~/inner");
    EXPECT_EQ(earlier.roots[1].bytes, block);
    EXPECT_EQ(sum(earlier.kinds), rootsTotal(earlier));
    EXPECT_EQ(earlier.kinds[toRaw(DiskKind::developer)], (DiskIndex::Stat {block, 1}));
}

TEST_F(DiskWalkerTest, AMountedVolumeAndAFolderMountedInsideItselfAddNothing)
{
    // Outside the private mounts the test only starts itself again inside and ends; the rest runs
    // in that second run.
    if (!PrivateMounts::inside())
        return PrivateMounts::runCurrentTestInside();
    allocate("a/file.bin", block);
    allocate("b/file.bin", 2 * block);
    PrivateMounts::Mounts mounts;
    // The first mount makes the tree contain itself, so a walk that entered it would meet the same
    // folders again and again. The second puts another file system below the home folder.
    if (!mounts.bind(home(), makeDir("a/loop")) || !mounts.tmpfs(makeDir("b/volume")))
        GTEST_SKIP() << "no permission to mount here";
    // Written after the mount, so it lands on the volume. The total stays at 1 + 2 blocks.
    allocate("b/volume/elsewhere.bin", 4 * block);

    const DiskIndex index = walker().measure();
    EXPECT_EQ(sum(index.kinds), (DiskIndex::Stat {3 * block, 2}));
    EXPECT_EQ(rootsTotal(index), sum(index.kinds));
    const QList<FolderNode> listing = walker().listing(path("b"));
    // The file in "b" is too small for a node, so the mount point is the only entry; it is shown,
    // but with nothing in it.
    ASSERT_EQ(listing.size(), 1);
    EXPECT_EQ(listing[0].bytes, 0);
}

// Joins listing and report. "photos" holds 3 + 2 blocks, 20,480 bytes, shown as 20 KB with 4
// files, so the sub-folder is included. The empty folder keeps its row. The time is a fixed
// number, not a measured one.
TEST_F(DiskWalkerTest, ListingReportOfAFixtureFolder)
{
    allocate("Downloads/installer.iso", 245 * block);
    allocate("Downloads/notes.txt", block); // below 1 MB: counted in the folder, not listed
    for (int i = 0; i < 3; ++i)
        allocate(QStringLiteral("Downloads/photos/p%1.jpg").arg(i), block);
    allocate("Downloads/photos/2019/old.jpg", 2 * block);
    makeDir("Downloads/empty");

    const QString expected = R"(~/Downloads in 0.42 s
  installer.iso                     1 MB        1 files
  photos                            20 KB       4 files
  empty                             0 KB        0 files)";
    const QList<FolderNode> listing = walker().listing(path("Downloads"));
    EXPECT_EQ(DiskReport::listingLines(Engine::displayPath(path("Downloads")), 0.42, listing).join('\n'), expected);
}

TEST_F(DiskWalkerTest, AHomeFolderThatIsALinkIsMeasuredThroughIt)
{
    allocate("real/Documents/a.bin", 2 * block);
    allocate("real/notes.txt", block);
    allocate("real/Library/CloudStorage/synced.bin", 8 * block);
    allocate("real/Movies/big.mov", justLarge);
    allocate("outside/secret.bin", 16 * block);
    // A link below the root, unlike the root itself, is not followed; the 16 blocks behind it
    // would show in the total.
    ASSERT_TRUE(QFile::link(path("outside"), path("real/Movies/link-to-outside")));
    const QString linkedHome = path("linked");
    ASSERT_TRUE(QFile::link(path("real"), linkedHome));
    // Makes the link the home folder. The name "~", the skipped folder and the display path below
    // all have to work with the link's path and not with its target.
    qputenv("HOME", QFile::encodeName(linkedHome));

    const DiskWalker linkedWalker(true, {0, std::vector<DiskWalker::Candidate> {{linkedHome, DiskKind::other, true}}});
    // Works on a copy, so the listing further down starts from the same unused walker.
    const DiskIndex index = DiskWalker(linkedWalker).measure();
    ASSERT_EQ(index.roots.size(), 1);
    const FolderNode& root = index.roots[0];
    EXPECT_EQ(root.path, linkedHome) << "the root keeps the path it was given";
    EXPECT_EQ(root.name, "~");
    EXPECT_EQ(root.bytes, 3 * block + justLarge) << "nothing skipped, nothing through a link below the root";
    EXPECT_EQ(root.files, 3);
    EXPECT_EQ(index.skipped, QStringList {linkedHome + "/Library/CloudStorage"});
    ASSERT_EQ(index.largeFiles.size(), 1);
    EXPECT_EQ(index.largeFiles[0].path, linkedHome + "/Movies/big.mov");
    EXPECT_EQ(Engine::displayPath(index.largeFiles[0].path), "~/Movies/big.mov");
    // Documents, Library and Movies. "notes.txt" is below the size for a node, and Library is
    // listed although its only content is skipped.
    EXPECT_EQ(DiskWalker(linkedWalker).listing(linkedHome).size(), 3)
        << "a listing of the link lists what it points to";
}

// The standard roots depend on the machine, so only the first one is checked in full and the
// others just by their number.
TEST_F(DiskWalkerTest, StandardSeedsStartAtTheHomeFolder)
{
    const std::vector<DiskWalker::Folder> seeds = DiskWalker(true).seeds();
    ASSERT_FALSE(seeds.empty());
    EXPECT_EQ(seeds[0].name, "~");
    // Folders hold their paths as bytes, which have to be decoded before they can be compared with
    // a QString.
    EXPECT_EQ(QFile::decodeName(QByteArray::fromStdString(seeds[0].path)), home());
    EXPECT_TRUE(seeds[0].large);
    EXPECT_LE(seeds.size(), 7u);
}
