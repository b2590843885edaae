/*
 * Runs child processes through Engine::run and its byte variants to pin down the search path, the
 * arguments, the exit status and how the two output streams come back. addTool() puts small shell
 * scripts in the fixture's tools folder, where a run finds them by name like any other tool.
 */
#include "engine/clean/Engine.h"
#include "support/FakeHome.h"

class ToolRunner : public FakeHome {};

TEST_F(ToolRunner, ToolsSeeExactlyTheFixedSearchPath)
{
    const Engine::ToolResult result = Engine::run({"printenv", "PATH"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, QString::fromLatin1(Engine::toolSearchPath) + "\n");
}

TEST_F(ToolRunner, FakeToolsAreFoundBeforeTheSystemOnes)
{
    addTool("du", "echo fake du");
    EXPECT_EQ(Engine::run({"du", "-sk", "/"}).output, "fake du\n");
    // The tools folder is put in front of the fixed path instead of replacing it, so du is the
    // fake one while printenv is still found on the system.
    EXPECT_EQ(Engine::run({"printenv", "PATH"}).output, toolsDir() + ":" + Engine::toolSearchPath + "\n");
}

TEST_F(ToolRunner, AToolThatDoesNotExistGives127AndWhy)
{
    const Engine::ToolResult result = Engine::run({"brimwick-no-such-tool"});
    // 127 is the status a shell gives for a command it cannot find.
    EXPECT_EQ(result.status, 127);
    EXPECT_TRUE(result.output.contains("brimwick-no-such-tool")) << result.output.toStdString();
}

TEST_F(ToolRunner, ArgumentsPassUnchangedAndTheStatusComesBack)
{
    // Each argument is printed in its own brackets, so a split at the space, an expanded $HOME or
    // *, or a dropped empty argument would show in the output.
    addTool("args", R"(for a in "$@"; do printf '[%s]' "$a"; done; exit 3)");
    const Engine::ToolResult result = Engine::run({"args", "two words", "$HOME", "*", ""});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.output, "[two words][$HOME][*][]");
}

TEST_F(ToolRunner, InputIsEmptyAndErrorsJoinTheOutputUnlessOnlyOutputIsAsked)
{
    // A tool that asks a question gets end of input at once instead of waiting for a terminal.
    addTool("ask", R"(read answer; echo "got:$answer"; echo oops >&2)");
    EXPECT_EQ(Engine::run({"ask"}).output, "got:\noops\n");
    EXPECT_EQ(Engine::runStandardOutput({"ask"}).bytes, "got:\n");
}

TEST_F(ToolRunner, OutputThatIsNotUtf8IsEmptyTextButKeptAsBytes)
{
    // \377 is the byte 0xFF, which never occurs in UTF-8. The text form then comes back wholly
    // empty, not with the bad byte replaced.
    addTool("odd", R"(printf 'a\377b\n')");
    EXPECT_EQ(Engine::run({"odd"}).output, "");
    // The literal is split because the b is a hex digit too and would otherwise be read as part of
    // the \xff escape.
    EXPECT_EQ(Engine::runBytes({"odd"}).bytes, QByteArray("a\xff" "b\n"));
}
