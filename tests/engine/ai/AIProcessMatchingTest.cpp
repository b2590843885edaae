#include "engine/ai/AICatalog.h"

#include <gtest/gtest.h>

namespace {

std::optional<QString> toolOf(std::optional<int> index)
{
    if (!index)
        return std::nullopt;
    return AICatalog::tools().at(*index).id;
}

} // namespace

TEST(AIProcessMatching, ExecutablesByNameOrHintBeforeBundles)
{
    const struct {
        const char* path;
        std::optional<QString> tool;
    } cases[] = {
        {"/usr/local/bin/ollama", "ollama"},
        {"/home/al/.lmstudio/bin/lms", "lmstudio"},
        {"/home/al/.cursor/extensions/x/bin/server", "cursor"}, // path hint
        {"/Applications/Cursor.app/Contents/MacOS/Cursor", "cursor"}, // bundle
        {"/Applications/Cursor.app/Contents/Frameworks/Helper (Renderer)", "cursor"},
        // A binary name of one tool wins over the bundle of another.
        {"/Applications/Cursor.app/Contents/Resources/app/bin/claude", "claude-code"},
        // With two hints in the path, the first tool in catalog order.
        {"/home/al/.codex/.cursor/bin/x", "openai"},
        {"/Applications/Cursor.appx/bin/x", std::nullopt},
        {"/Applications/Cursor.app", std::nullopt},
        {"/usr/bin/Ollama", std::nullopt}, // names are exact
        {"/usr/bin/ollama-helper", std::nullopt},
        {"/usr/bin/node", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolOf(AICatalog::toolIndex(QString::fromUtf8(c.path))), c.tool) << c.path;
}

TEST(AIProcessMatching, CommandLinesByHintInTheFirstSixArguments)
{
    const struct {
        QStringList command;
        std::optional<QString> tool;
    } cases[] = {
        {{"node", "/usr/lib/node_modules/@anthropic-ai/claude-code/cli.js"}, "claude-code"},
        {{"Python3", "-m", "MLX_LM.server"}, "speech-mlx"}, // compared in lower case
        {{"python", "-m", "huggingface_hub", "download"}, "huggingface"},
        // "whisper" (speech-mlx) comes after ComfyUI in the catalog.
        {{"python", "ComfyUI/main.py", "--whisper"}, "comfyui"},
        {{"node", "a", "b", "c", "d", "@openai/codex"}, "openai"},
        {{"node", "a", "b", "c", "d", "e", "@openai/codex"}, std::nullopt}, // the seventh
        // A hint split over two arguments is not found.
        {{"npx", "@google/", "gemini-cli"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolOf(AICatalog::toolIndex(c.command)), c.tool) << c.command.join(' ').toStdString();
}

TEST(AIProcessMatching, PortOwnersFromToolsThenWellKnownPorts)
{
    EXPECT_EQ(AICatalog::owner(11434), "Ollama");
    EXPECT_EQ(AICatalog::owner(8080), "llama.cpp");
    EXPECT_EQ(AICatalog::owner(12434), "Docker Model Runner");
    EXPECT_EQ(AICatalog::owner(7860), "Gradio");
    EXPECT_EQ(AICatalog::otherPorts(), (QMap<int, QString> {{7860, "Gradio"}}));
    EXPECT_EQ(&AICatalog::otherPorts(), &AICatalog::otherPorts());
    EXPECT_FALSE(AICatalog::owner(22));
    EXPECT_FALSE(AICatalog::owner(0));
}
