#include "platform/linux/Posix.h"
#include "support/FakeHome.h"

#include <QFile>

#include <cerrno>

class RenameWithoutReplacing : public FakeHome {
protected:
    int rename(const QString& from, const QString& to) const
    {
        return Platform::Posix::renameWithoutReplacing(QFile::encodeName(path(from)), QFile::encodeName(path(to)));
    }

    QByteArray contents(const QString& relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
    }
};

// A free name is taken; a taken one is refused with both files left as they were; a link
// taking the name counts as taken, and a link being renamed moves as the link.
TEST_F(RenameWithoutReplacing, ClaimsOnlyAFreeName)
{
    makeFile("a", QByteArray("first"));
    makeFile("b", QByteArray("second"));
    EXPECT_EQ(rename("a", "c"), 0);
    EXPECT_EQ(contents("a"), "(absent)");
    EXPECT_EQ(contents("c"), "first");

    EXPECT_EQ(rename("c", "b"), EEXIST);
    EXPECT_EQ(contents("c"), "first");
    EXPECT_EQ(contents("b"), "second");

    ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling")));
    EXPECT_EQ(rename("c", "dangling"), EEXIST);
    EXPECT_EQ(rename("dangling", "moved-link"), 0);
    EXPECT_EQ(QFile::symLinkTarget(path("moved-link")), path("nowhere"));

    EXPECT_EQ(rename("missing", "d"), ENOENT);
}
