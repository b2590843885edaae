#include "platform/ToolRunner.h"
#include "support/FakeHome.h"

class ToolRunner : public FakeHome {};

TEST_F(ToolRunner, ToolsSeeExactlyTheFixedSearchPath)
{
    const Platform::ToolResult result = Platform::runTool({"printenv", "PATH"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, QString::fromLatin1(Platform::toolSearchPath) + "\n");
}

TEST_F(ToolRunner, FakeToolsAreFoundBeforeTheSystemOnes)
{
    addTool("du", "echo fake du");
    EXPECT_EQ(Platform::runTool({"du", "-sk", "/"}).output, "fake du\n");
    EXPECT_EQ(Platform::runTool({"printenv", "PATH"}).output, toolsDir() + ":" + Platform::toolSearchPath + "\n");
}

TEST_F(ToolRunner, AToolThatDoesNotExistGives127AndWhy)
{
    const Platform::ToolResult result = Platform::runTool({"brimwick-no-such-tool"});
    EXPECT_EQ(result.status, 127);
    EXPECT_TRUE(result.output.contains("brimwick-no-such-tool")) << result.output.toStdString();
}

TEST_F(ToolRunner, ArgumentsPassUnchangedAndTheStatusComesBack)
{
    addTool("args", R"(for a in "$@"; do printf '[%s]' "$a"; done; exit 3)");
    const Platform::ToolResult result = Platform::runTool({"args", "two words", "$HOME", "*", ""});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.output, "[two words][$HOME][*][]");
}

TEST_F(ToolRunner, InputIsEmptyAndErrorsJoinTheOutputUnlessOnlyOutputIsAsked)
{
    // A tool that asks a question gets end of input at once instead of waiting for a terminal.
    addTool("ask", R"(read answer; echo "got:$answer"; echo oops >&2)");
    EXPECT_EQ(Platform::runTool({"ask"}).output, "got:\noops\n");
    EXPECT_EQ(Platform::runToolStandardOutput({"ask"}).bytes, "got:\n");
}

TEST_F(ToolRunner, OutputThatIsNotUtf8IsEmptyTextButKeptAsBytes)
{
    addTool("odd", R"(printf 'a\377b\n')");
    EXPECT_EQ(Platform::runTool({"odd"}).output, "");
    EXPECT_EQ(Platform::runToolBytes({"odd"}).bytes,
              QByteArray("a\xff"
                         "b\n"));
}

// A secret handed to a tool travels on its standard input or in its environment, for that run
// only; the search path stays fixed whatever a run adds.
TEST_F(ToolRunner, ARunCanAddInputAndEnvironmentForItselfAlone)
{
    addTool("show",
            R"sh(printf 'in:%s|' "$(cat)"; printf 'env:%s|' "${BRIMWICK_SECRET-unset}"; printf 'path:%s' "$PATH")sh");
    const Platform::RunOptions options {
        QByteArray("line one\nline two\n"), {{"BRIMWICK_SECRET", "s3cret"}, {"PATH", "/elsewhere"}}, {}};
    EXPECT_EQ(Platform::runTool({"show"}, options).output,
              "in:line one\nline two|env:s3cret|path:" + toolsDir() + ":" + Platform::toolSearchPath);
    EXPECT_EQ(Platform::runTool({"show"}).output, "in:|env:unset|path:" + toolsDir() + ":" + Platform::toolSearchPath);

    // A tool that leaves its input unread and exits still gives its status and output.
    addTool("early", "echo done early; exit 4");
    const Platform::ToolResult early = Platform::runTool({"early"}, {QByteArray(1 << 20, 'x'), {}, {}});
    EXPECT_EQ(early.status, 4);
    EXPECT_EQ(early.output, "done early\n");

    // A variable of the program's own can be kept from one run, and from that run alone.
    qputenv("BRIMWICK_INHERITED", "mine");
    addTool("inherited", R"(printf '%s' "${BRIMWICK_INHERITED-unset}")");
    Platform::RunOptions hidden;
    hidden.unsetEnvironment = {"BRIMWICK_INHERITED"};
    EXPECT_EQ(Platform::runTool({"inherited"}, hidden).output, "unset");
    EXPECT_EQ(Platform::runTool({"inherited"}).output, "mine");
    qunsetenv("BRIMWICK_INHERITED");
}
