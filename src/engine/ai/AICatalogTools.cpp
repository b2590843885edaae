/*
 * Builds the table that describes the AI tools: how to recognise each one's apps and processes,
 * and where it keeps data on disk. `buildTools` fills one list from top to bottom, through small
 * helpers that each fix the shape of a source: named places, the entries of a models folder, or a
 * folder's remaining app data. Paths stay as text beginning with `~/`, which `expand` turns into
 * real ones. Many rows name a folder and also places inside it under another kind, so the spelling
 * must agree: `unclaimed` compares plain strings.
 */
#include "engine/ai/AICatalogTools.h"

#include "engine/ai/AICatalog.h"

namespace AICatalog {

namespace {

using enum AIKind;

// The list is stored as written. An entry may end in `*`, which `resolve` matches against the
// start of names in the parent folder; a `*` anywhere else is an ordinary character.
AISource paths(AIKind kind, const QString& name, const QStringList& list)
{
    return {kind, name, AISource::Paths {list}};
}

// The kind is fixed to `models` and the name stays empty. An empty prefix or suffix is the
// default, and a depth of 1 means the direct entries of the folder, as in `entries`.
AISource each(const QString& dir, const QString& prefix = {}, const QString& suffix = {}, int depth = 1)
{
    return {models, QString(), AISource::Each {dir, prefix, suffix, depth}};
}

// Always app data, so a folder that also holds caches or models needs those named by sources of
// their own.
AISource rest(const QString& name, const QString& dir)
{
    return {appData, name, AISource::Rest {dir}};
}

// Both end in a slash, so a name is appended directly: `caches + "Codex"` gives
// `~/Library/Caches/Codex`. They are set up at program start, so `buildTools` must not run from
// another file's static initialiser.
const QString support = QStringLiteral("~/Library/Application Support/");
const QString caches = QStringLiteral("~/Library/Caches/");

// Lies below `~/Library/Containers`, one of the folders for which `isProtected` answers true.
QString drawThingsDocuments()
{
    return QStringLiteral("~/Library/Containers/") + QLatin1String(drawThingsContainer)
        + QStringLiteral("/Data/Documents");
}

// Shared by the model source and the `rest` source of the same row, which keeps the two spellings
// equal.
QString gpt4allData()
{
    return support + QLatin1String(gpt4allVendor) + QStringLiteral("/GPT4All");
}

} // namespace

QList<AITool> buildTools()
{
    QList<AITool> list;
    // Rows keep the order of these calls, so inserting or moving one shifts the position of the
    // rows after it.
    const auto add = [&list](AITool tool) { list.append(std::move(tool)); };

    // The fields must be named in the order `AITool` declares them; one left out keeps its
    // default. `QList<AISource>` is spelled out because a bare braced list cannot stand on the
    // left of `+`.
    add({.id = "ollama",
         .name = "Ollama",
         .symbol = "shippingbox",
         .apps = {"Ollama.app"},
         .binaries = {"ollama"},
         .ports = {11434},
         .sources = QList<AISource> {{models, QString(), AISource::Ollama {"~/.ollama/models"}},
                                     rest("Prompt history, keys and logs", "~/.ollama")}
             + electronApp(support + "Ollama", {caches + "com.electron.ollama*", caches + "ollama"},
                           "Chats and settings")});

    // With a depth of 2, `entries` returns `models/a/b`, not `models/a`, and drops files lying
    // directly in `models`. Both the current and the old home are listed for models, runtimes and
    // settings alike.
    add({.id = "lmstudio",
         .name = "LM Studio",
         .symbol = "square.stack.3d.up",
         .apps = {"LM Studio.app"},
         .binaries = {"lms"},
         .pathHints = {"/.lmstudio/"},
         .ports = {1234},
         .sources
         = QList<AISource> {each("~/.lmstudio/models", {}, {}, 2), each("~/.cache/lm-studio/models", {}, {}, 2),
                            paths(cache, "Inference runtimes",
                                  {"~/.lmstudio/extensions/backends", "~/.cache/lm-studio/extensions/backends"}),
                            rest("Chats and settings", "~/.lmstudio"),
                            rest("Chats and settings (old location)", "~/.cache/lm-studio")}
             + electronApp(support + "LM Studio", {caches + "ai.elementlabs.lmstudio*"}, "App data")});

    // One hub folder is read three times, told apart by prefix, and datasets and spaces count as
    // `models` too because `each` fixes the kind. There is no `rest` source, so other contents of
    // `~/.cache/huggingface`, such as the sign-in token, are not named here.
    add({.id = "huggingface",
         .name = "Hugging Face",
         .symbol = "face.smiling",
         .binaries = {"hf", "huggingface-cli"},
         .commandHints = {"huggingface-cli", "huggingface_hub"},
         .sources
         = {each("~/.cache/huggingface/hub", "models--"), each("~/.cache/huggingface/hub", "datasets--"),
            each("~/.cache/huggingface/hub", "spaces--"),
            paths(cache, "Download cache",
                  {"~/.cache/huggingface/xet", "~/.cache/huggingface/assets", "~/.cache/huggingface/datasets"})}});

    // The two path hints cover a folder named exactly `claude-code` and one with a version after
    // `@`. Cache, transcripts and plugins lie inside `~/.claude` but get their own sources, so
    // that they can be shown apart from the settings.
    add({.id = "claude-code",
         .name = "Claude Code",
         .symbol = "terminal",
         .binaries = {"claude"},
         .pathHints = {"/claude-code/", "/claude-code@"},
         .commandHints = {"@anthropic-ai/claude-code"},
         .sources
         = {paths(cache, "Cache", {"~/.claude/cache", caches + "claude-cli-nodejs"}),
            paths(appData, "Session transcripts and memory", {"~/.claude/projects"}),
            paths(appData, "Plugins", {"~/.claude/plugins"}), rest("Settings, skills and history", "~/.claude")}});

    // The runtimes can be fetched again and are cache; the VM bundle holds a session disk, so it
    // is app data although it lies beside them.
    add({.id = "claude",
         .name = "Claude",
         .symbol = "sparkle",
         .apps = {"Claude.app"},
         .sources
         = QList<AISource> {paths(appData, "Workspace VM and its session disk", {support + "Claude/vm_bundles"}),
                            paths(cache, "Bundled Claude Code runtimes",
                                  {support + "Claude/claude-code", support + "Claude/claude-code-vm"})}
             + electronApp(support + "Claude", {caches + "com.anthropic.claudefordesktop*"},
                           "Chats, sessions and settings")});

    // Two apps share this row, so their Electron caches are joined with the other cache paths into
    // a single item by `electronCaches`. `QStringList` is spelled out for the same reason as the
    // lists above: `+` needs a typed left side. The pattern `com.openai.*` takes in every cache
    // folder whose name starts with `com.openai.`.
    add({.id = "openai",
         .name = "ChatGPT and Codex",
         .symbol = "bubble.left.and.text.bubble.right",
         .apps = {"ChatGPT.app", "Codex.app", "ChatGPT Atlas.app"},
         .binaries = {"codex"},
         .pathHints = {"/.codex/", "/Application Support/Codex/", "/codex-runtimes/"},
         .commandHints = {"@openai/codex"},
         .sources = {paths(cache, "Codex runtimes", {"~/.cache/codex-runtimes"}),
                     paths(cache, "App cache",
                           QStringList {"~/.codex/cache", "~/.codex/.tmp", "~/.codex/tmp", caches + "com.openai.*",
                                        caches + "Codex", caches + "ChatGPTHelper"}
                               + electronCaches(support + "Codex") + electronCaches(support + "com.openai.chat")),
                     paths(appData, "Codex sessions", {"~/.codex/sessions"}),
                     paths(appData, "Codex generated images", {"~/.codex/generated_images"}),
                     rest("Codex history, plugins and settings", "~/.codex"), rest("Codex app data", support + "Codex"),
                     rest("ChatGPT conversations and settings", support + "com.openai.chat"),
                     rest("ChatGPT shared container", "~/Library/Group Containers/group.com.openai.chat")}});

    // `electronApp` already yields a list, so only the part after `+` needs its type written out.
    add({.id = "cursor",
         .name = "Cursor",
         .symbol = "cursorarrow.rays",
         .apps = {"Cursor.app"},
         .pathHints = {"/.cursor/"},
         .sources = electronApp(support + "Cursor", {caches + "Cursor", caches + "com.todesktop.230313mzl4w4u92*"},
                                "Chats, settings and workspaces")
             + QList<AISource> {rest("Extensions and rules", "~/.cursor")}});

    // Data is spread over three homes: Application Support, `~/.codeium` and `~/.windsurf`. The
    // last two also serve as path hints for programs that run from there.
    add({.id = "windsurf",
         .name = "Windsurf",
         .symbol = "wind",
         .apps = {"Windsurf.app"},
         .pathHints = {"/.codeium/", "/.windsurf/"},
         .sources
         = electronApp(support + "Windsurf", {caches + "com.exafunction.windsurf*"}, "Chats, settings and workspaces")
             + QList<AISource> {rest("Cascade history and indexes", "~/.codeium"), rest("Extensions", "~/.windsurf")}});

    // The conversations lie inside `~/.gemini`, which the Gemini CLI row names as a whole. Given
    // `~/.gemini/antigravity` as a claim, `unclaimed` leaves it out of that wider folder, so this
    // path must stay listed here.
    add({.id = "antigravity",
         .name = "Antigravity",
         .symbol = "arrow.up.forward.circle",
         .apps = {"Antigravity.app"},
         .pathHints = {"/.antigravity/", "/.gemini/antigravity/"},
         .sources
         = electronApp(support + "Antigravity", {caches + "com.google.antigravity*", caches + "antigravity-updater"},
                       "Settings and workspaces")
             + QList<AISource> {paths(appData, "Conversations, knowledge and recordings", {"~/.gemini/antigravity"}),
                                rest("Extensions", "~/.antigravity")}});

    // `languages` and `node` sit inside the same `Zed` folder as the threads; naming them as cache
    // keeps them apart from data that cannot be rebuilt.
    add({.id = "zed",
         .name = "Zed",
         .symbol = "bolt",
         .apps = {"Zed.app", "Zed Preview.app"},
         .sources
         = {paths(cache, "Language servers and cache",
                  {support + "Zed/languages", support + "Zed/node", caches + "Zed", "~/Library/Logs/Zed"}),
            rest("Threads, extensions and workspace state", support + "Zed"), rest("Settings", "~/.config/zed")}});

    // In VS Code only the two Copilot storage folders are named, since the rest of `Code` belongs
    // to the editor. The language server appears both as a binary and as a command hint, for it
    // can also run under a launcher such as `node`.
    add({.id = "copilot",
         .name = "GitHub Copilot",
         .symbol = "chevron.left.forwardslash.chevron.right",
         .apps = {"GitHub Copilot for Xcode.app"},
         .binaries = {"copilot", "copilot-language-server"},
         .commandHints = {"@github/copilot", "copilot-language-server"},
         .sources
         = {paths(cache, "Cache and logs",
                  {caches + "copilot", "~/.copilot/logs", caches + "com.github.CopilotForXcode*"}),
            rest("CLI sessions and settings", "~/.copilot"), rest("Sign-in and settings", "~/.config/github-copilot"),
            paths(appData, "Chat history in VS Code",
                  {support + "Code/User/globalStorage/github.copilot-chat",
                   support + "Code/User/globalStorage/github.copilot"}),
            rest("Copilot for Xcode data", support + "com.github.CopilotForXcode")}});

    add({.id = "gemini",
         .name = "Gemini CLI",
         .symbol = "sparkles",
         .binaries = {"gemini"},
         .commandHints = {"@google/gemini-cli", "/gemini-cli/"},
         .sources = {rest("Sessions, sign-in and settings", "~/.gemini")}});

    // ComfyUI sorts models into folders by type, so a depth of 2 reaches `models/checkpoints/file`
    // rather than listing `checkpoints` as one model. Generated images are app data: they cannot
    // be downloaded again.
    add({.id = "comfyui",
         .name = "ComfyUI",
         .symbol = "square.grid.3x3.square",
         .apps = {"ComfyUI.app"},
         .commandHints = {"comfyui"},
         .ports = {8188},
         .sources
         = QList<AISource> {each("~/ComfyUI/models", {}, {}, 2), each("~/Documents/ComfyUI/models", {}, {}, 2),
                            paths(appData, "Generated images", {"~/ComfyUI/output", "~/Documents/ComfyUI/output"})}
             + electronApp(support + "ComfyUI", {}, "Settings")});

    // The models folder lies inside the documents folder that the second source names, and both
    // come from one function.
    add({.id = "drawthings",
         .name = "Draw Things",
         .symbol = "paintbrush.pointed",
         .apps = {"Draw Things.app"},
         .sources
         = {each(drawThingsDocuments() + "/Models"), rest("Projects and generated images", drawThingsDocuments())}});

    // Downloads and images are named separately from `~/.diffusionbee`, so models, pictures and
    // settings become different items.
    add({.id = "diffusionbee",
         .name = "DiffusionBee",
         .symbol = "photo.stack",
         .apps = {"DiffusionBee.app"},
         .sources = {each("~/.diffusionbee/downloads"), paths(appData, "Generated images", {"~/.diffusionbee/images"}),
                     rest("History and settings", "~/.diffusionbee")}});

    // Models can lie in three places, two of them below Application Support in the folder also
    // given to `electronApp`.
    add({.id = "jan",
         .name = "Jan",
         .symbol = "hand.wave",
         .apps = {"Jan.app"},
         .ports = {1337},
         .sources = QList<AISource> {each("~/jan/models"), each(support + "Jan/data/models"),
                                     each(support + "Jan/data/llamacpp/models"), rest("Threads and settings", "~/jan")}
             + electronApp(support + "Jan", {}, "Threads and settings")});

    // The `.gguf` suffix matters here: models share their folder with chats and the index, and
    // without it those would be listed as models. The `~/.cache/gpt4all` folder takes no such
    // filter.
    add({.id = "gpt4all",
         .name = "GPT4All",
         .symbol = "text.bubble",
         .apps = {"GPT4All.app"},
         .sources = {each(gpt4allData(), {}, ".gguf"), each("~/.cache/gpt4all"),
                     rest("Chats and LocalDocs index", gpt4allData())}});

    // Covers several programs in one row. PyTorch keeps checkpoints in `torch/hub/checkpoints` for
    // whichever program loads them, not for speech tools alone.
    add({.id = "speech-mlx",
         .name = "Whisper and MLX",
         .symbol = "waveform",
         .apps = {"MacWhisper.app", "superwhisper.app"},
         .binaries = {"whisper", "whisper-cli", "whisper-server", "mlx_lm.server"},
         .commandHints = {"mlx_lm", "mlx-lm", "mlx_whisper", "whisper"},
         .sources
         = {each("~/.cache/whisper"), each("~/.cache/torch/hub/checkpoints"), each(support + "MacWhisper/models"),
            paths(cache, "Caches", {caches + "whisper*", caches + "mlx*", "~/.cache/mlx*"})}});

    // The suffix leaves out whatever else the cache folder holds beside the model files.
    add({.id = "llamacpp",
         .name = "llama.cpp",
         .symbol = "cpu",
         .binaries = {"llama-server", "llama-cli"},
         .ports = {8080},
         .sources = {each(caches + "llama.cpp", {}, ".gguf")}});

    // Uses `paths` and not `each`, so the whole store is one item and its inner files are not
    // offered singly.
    add({.id = "docker-models",
         .name = "Docker Model Runner",
         .symbol = "shippingbox.circle",
         .binaries = {"model-runner", "docker-model"},
         .ports = {12434},
         .sources = {paths(models, "Model store", {"~/.docker/models"})}});

    return list;
}

} // namespace AICatalog
