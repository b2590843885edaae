/*
 * Pins the catalogue of AI tools: the order of its ids, lookup by id, and the sources that say
 * which folders belong to a tool and of what kind they are. Two helpers fetch a tool's row and
 * filter its sources by name, and the tests compare whole AISource values, so a change of kind,
 * name or shape shows up. The list from electronCaches is first checked against literal paths and
 * then used to build longer expectations. A last test covers the raw strings of AIKind.
 */
#include "engine/ai/AICatalog.h"

#include <gtest/gtest.h>

namespace {

// Returns a reference into the list held by AICatalog, which is valid after the call because
// tools() hands out the same list each time.
const AITool& row(const QString& id)
{
    for (const AITool& tool : AICatalog::tools()) {
        if (tool.id == id)
            return tool;
    }
    ADD_FAILURE() << "no tool " << id.toStdString();
    // Static, so that the reference returned after a failed lookup still points to a live object.
    static const AITool none;
    return none;
}

// The sources of a tool with the given name, in order.
QList<AISource> sourcesNamed(const AITool& tool, const QString& name)
{
    // Keeps every match in table order instead of stopping at the first, because one tool may use
    // a name twice, as Jan does.
    QList<AISource> found;
    for (const AISource& source : tool.sources) {
        if (source.name == name)
            found.append(source);
    }
    return found;
}

} // namespace

TEST(AICatalogTable, HoldsTheTwentyToolsInOrder)
{
    QStringList ids;
    for (const AITool& tool : AICatalog::tools())
        ids.append(tool.id);
    // Comparing whole lists checks ids, order and count at once, so adding or moving a tool means
    // editing this list too.
    EXPECT_EQ(ids, QStringList({"ollama",  "lmstudio", "huggingface", "claude-code", "claude",
                                "openai",  "cursor",   "windsurf",    "antigravity", "zed",
                                "copilot", "gemini",   "comfyui",     "drawthings",  "diffusionbee",
                                "jan",     "gpt4all",  "speech-mlx",  "llamacpp",    "docker-models"}));
    // Built once: every caller reads the same list.
    EXPECT_EQ(&AICatalog::tools(), &AICatalog::tools());
}

TEST(AICatalogTable, FindsAToolOnlyByItsExactId)
{
    const auto ollama = AICatalog::tool(QStringLiteral("ollama"));
    ASSERT_TRUE(ollama);
    // Compares the complete entry with the first row, so the lookup must return the full tool and
    // not just one with the right id.
    EXPECT_EQ(*ollama, AICatalog::tools().first());
    EXPECT_EQ(ollama->name, "Ollama");
    EXPECT_EQ(ollama->ports, QList<int> {11434});
    // Another letter case, an empty id and no id at all each find nothing.
    for (const std::optional<QString>& id :
         {std::optional<QString>("Ollama"), std::optional<QString>(""), std::optional<QString>()}) {
        EXPECT_FALSE(AICatalog::tool(id)) << id.value_or("(none)").toStdString();
    }
}

TEST(AICatalogTable, ElectronAppsGetTheElevenCacheFoldersThenTheirRest)
{
    const QStringList caches = AICatalog::electronCaches("/x/App");
    EXPECT_EQ(
        caches,
        QStringList({"/x/App/Cache", "/x/App/Code Cache", "/x/App/GPUCache", "/x/App/CachedData",
                     "/x/App/CachedExtensionVSIXs", "/x/App/DawnWebGPUCache", "/x/App/DawnGraphiteCache",
                     "/x/App/GraphiteDawnCache", "/x/App/component_crx_cache", "/x/App/Crashpad", "/x/App/logs"}));

    // The extra path is appended after the eleven cache folders with its wildcard unexpanded. The
    // second source is a Rest over the same app folder and carries the name passed in.
    const QList<AISource> app = AICatalog::electronApp("/x/App", {"/c/one*"}, "Data");
    // Stops the test before app[0] and app[1] are indexed in a list that is too short.
    ASSERT_EQ(app.size(), 2);
    EXPECT_EQ(app[0], (AISource {AIKind::cache, "App cache", AISource::Paths {caches + QStringList {"/c/one*"}}}));
    EXPECT_EQ(app[1], (AISource {AIKind::appData, "Data", AISource::Rest {"/x/App"}}));

    // ComfyUI and Jan have no extra caches: exactly the eleven.
    const QString comfy = "~/Library/Application Support/ComfyUI";
    EXPECT_EQ(sourcesNamed(row("comfyui"), "App cache"),
              QList<AISource>({{AIKind::cache, "App cache", AISource::Paths {AICatalog::electronCaches(comfy)}}}));
}

TEST(AICatalogTable, OpenAIAppCacheListsTwentyEightPaths)
{
    const QList<AISource> cache = sourcesNamed(row("openai"), "App cache");
    ASSERT_EQ(cache.size(), 1);
    // std::get throws if the source has another shape, which gtest reports as a failure of this
    // test.
    const QStringList paths = std::get<AISource::Paths>(cache[0].shape).paths;
    // The 28 are 6 paths of the tool's own and two Electron apps with 11 each. They are checked as
    // slices: 0 to 5, 6 to 16 for Codex, and from 17 to the end for the chat app.
    ASSERT_EQ(paths.size(), 28);
    EXPECT_EQ(paths.mid(0, 6),
              QStringList({"~/.codex/cache", "~/.codex/.tmp", "~/.codex/tmp", "~/Library/Caches/com.openai.*",
                           "~/Library/Caches/Codex", "~/Library/Caches/ChatGPTHelper"}));
    EXPECT_EQ(paths.mid(6, 11), AICatalog::electronCaches("~/Library/Application Support/Codex"));
    EXPECT_EQ(paths.mid(17), AICatalog::electronCaches("~/Library/Application Support/com.openai.chat"));
}

TEST(AICatalogTable, SourcesOfEveryShape)
{
    // One row of each shape, with the folders the tools name after themselves.
    const AITool& ollama = row("ollama");
    ASSERT_EQ(ollama.sources.size(), 4);
    // The models folder lies inside ~/.ollama, which the next source names as a Rest, so the two
    // sources overlap in path and differ in kind.
    EXPECT_EQ(ollama.sources[0], (AISource {AIKind::models, "", AISource::Ollama {"~/.ollama/models"}}));
    EXPECT_EQ(ollama.sources[1],
              (AISource {AIKind::appData, "Prompt history, keys and logs", AISource::Rest {"~/.ollama"}}));

    // The Each rows differ in their last three fields: lmstudio has 2 as the last where the others
    // here have 1, huggingface sets "datasets--" in the second field, and gpt4all sets ".gguf" in
    // the third.
    EXPECT_EQ(row("lmstudio").sources[0],
              (AISource {AIKind::models, "", AISource::Each {"~/.lmstudio/models", "", "", 2}}));
    EXPECT_EQ(row("huggingface").sources[1],
              (AISource {AIKind::models, "", AISource::Each {"~/.cache/huggingface/hub", "datasets--", "", 1}}));
    // The whole list is compared here, so an additional source would fail as well as a changed
    // one.
    EXPECT_EQ(row("drawthings").sources,
              QList<AISource>(
                  {{AIKind::models, "",
                    AISource::Each {"~/Library/Containers/com.liuliu.draw-things/Data/Documents/Models", "", "", 1}},
                   {AIKind::appData, "Projects and generated images",
                    AISource::Rest {"~/Library/Containers/com.liuliu.draw-things/Data/Documents"}}}));
    EXPECT_EQ(row("gpt4all").sources[0],
              (AISource {AIKind::models, "",
                         AISource::Each {"~/Library/Application Support/nomic.ai/GPT4All", "", ".gguf", 1}}));
    EXPECT_EQ(row("docker-models").sources,
              QList<AISource>({{AIKind::models, "Model store", AISource::Paths {{"~/.docker/models"}}}}));

    // Jan keeps two blocks of data under the same name; they stay two sources.
    const QList<AISource> jan = sourcesNamed(row("jan"), "Threads and settings");
    ASSERT_EQ(jan.size(), 2);
    // Wrapping the expected Rest in Shape compares variants, so both the kind of shape and its
    // folder must match.
    EXPECT_EQ(jan[0].shape, AISource::Shape(AISource::Rest {"~/jan"}));
    EXPECT_EQ(jan[1].shape, AISource::Shape(AISource::Rest {"~/Library/Application Support/Jan"}));

    // Every `each` source holds models and has no name of its own.
    for (const AITool& tool : AICatalog::tools()) {
        for (const AISource& source : tool.sources) {
            // The shape decides whether a source is named, not its kind: docker-models also holds
            // models, but as Paths, and therefore has the name "Model store".
            if (std::holds_alternative<AISource::Each>(source.shape)
                || std::holds_alternative<AISource::Ollama>(source.shape)) {
                EXPECT_EQ(source.kind, AIKind::models) << tool.id.toStdString();
                EXPECT_TRUE(source.name.isEmpty()) << tool.id.toStdString();
            } else {
                // A source of another shape needs a name in the table.
                EXPECT_FALSE(source.name.isEmpty()) << tool.id.toStdString();
            }
        }
    }
}

TEST(AIKindRaw, RoundTripsTheThreeCasesOnly)
{
    for (AIKind kind : AIKinds::allCases)
        EXPECT_EQ(fromRaw<AIKind>(toRaw(kind)), kind);
    // The round trip alone would pass with any distinct spellings, so one raw value is pinned
    // literally.
    EXPECT_EQ(toRaw(AIKind::appData), "appData");
    // Matching is exact: other letter case, an empty string and a trailing space are all refused.
    for (const char* raw : {"Models", "appdata", "", "cache "})
        EXPECT_FALSE(fromRaw<AIKind>(QString::fromLatin1(raw))) << raw;
}
