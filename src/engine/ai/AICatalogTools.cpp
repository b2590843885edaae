#include "engine/ai/AICatalogTools.h"

#include "engine/ai/AICatalog.h"

namespace AICatalog {

namespace {

using enum AIKind;

AISource paths(AIKind kind, const QString& name, const QStringList& list)
{
    return {kind, name, AISource::Paths {list}};
}

AISource each(const QString& dir, const QString& prefix = {}, const QString& suffix = {}, int depth = 1)
{
    return {models, QString(), AISource::Each {dir, prefix, suffix, depth}};
}

AISource rest(const QString& name, const QString& dir)
{
    return {appData, name, AISource::Rest {dir}};
}

const QString support = QStringLiteral("~/Library/Application Support/");
const QString caches = QStringLiteral("~/Library/Caches/");

QString drawThingsDocuments()
{
    return QStringLiteral("~/Library/Containers/") + QLatin1String(drawThingsContainer)
        + QStringLiteral("/Data/Documents");
}

QString gpt4allData()
{
    return support + QLatin1String(gpt4allVendor) + QStringLiteral("/GPT4All");
}

} // namespace

QList<AITool> buildTools()
{
    QList<AITool> list;
    const auto add = [&list](AITool tool) { list.append(std::move(tool)); };

    add({"ollama",
         "Ollama",
         "shippingbox",
         {"Ollama.app"},
         {"ollama"},
         {},
         {},
         {11434},
         QList<AISource> {{models, QString(), AISource::Ollama {"~/.ollama/models"}},
                          rest("Prompt history, keys and logs", "~/.ollama")}
             + electronApp(support + "Ollama", {caches + "com.electron.ollama*", caches + "ollama"},
                           "Chats and settings")});

    add({"lmstudio",
         "LM Studio",
         "square.stack.3d.up",
         {"LM Studio.app"},
         {"lms"},
         {"/.lmstudio/"},
         {},
         {1234},
         QList<AISource> {each("~/.lmstudio/models", {}, {}, 2), each("~/.cache/lm-studio/models", {}, {}, 2),
                          paths(cache, "Inference runtimes",
                                {"~/.lmstudio/extensions/backends", "~/.cache/lm-studio/extensions/backends"}),
                          rest("Chats and settings", "~/.lmstudio"),
                          rest("Chats and settings (old location)", "~/.cache/lm-studio")}
             + electronApp(support + "LM Studio", {caches + "ai.elementlabs.lmstudio*"}, "App data")});

    add({"huggingface",
         "Hugging Face",
         "face.smiling",
         {},
         {"hf", "huggingface-cli"},
         {},
         {"huggingface-cli", "huggingface_hub"},
         {},
         {each("~/.cache/huggingface/hub", "models--"), each("~/.cache/huggingface/hub", "datasets--"),
          each("~/.cache/huggingface/hub", "spaces--"),
          paths(cache, "Download cache",
                {"~/.cache/huggingface/xet", "~/.cache/huggingface/assets", "~/.cache/huggingface/datasets"})}});

    add({"claude-code",
         "Claude Code",
         "terminal",
         {},
         {"claude"},
         {"/claude-code/", "/claude-code@"},
         {"@anthropic-ai/claude-code"},
         {},
         {paths(cache, "Cache", {"~/.claude/cache", caches + "claude-cli-nodejs"}),
          paths(appData, "Session transcripts and memory", {"~/.claude/projects"}),
          paths(appData, "Plugins", {"~/.claude/plugins"}), rest("Settings, skills and history", "~/.claude")}});

    add({"claude",
         "Claude",
         "sparkle",
         {"Claude.app"},
         {},
         {},
         {},
         {},
         QList<AISource> {paths(appData, "Workspace VM and its session disk", {support + "Claude/vm_bundles"}),
                          paths(cache, "Bundled Claude Code runtimes",
                                {support + "Claude/claude-code", support + "Claude/claude-code-vm"})}
             + electronApp(support + "Claude", {caches + "com.anthropic.claudefordesktop*"},
                           "Chats, sessions and settings")});

    add({"openai",
         "ChatGPT and Codex",
         "bubble.left.and.text.bubble.right",
         {"ChatGPT.app", "Codex.app", "ChatGPT Atlas.app"},
         {"codex"},
         {"/.codex/", "/Application Support/Codex/", "/codex-runtimes/"},
         {"@openai/codex"},
         {},
         {paths(cache, "Codex runtimes", {"~/.cache/codex-runtimes"}),
          paths(cache, "App cache",
                QStringList {"~/.codex/cache", "~/.codex/.tmp", "~/.codex/tmp", caches + "com.openai.*",
                             caches + "Codex", caches + "ChatGPTHelper"}
                    + electronCaches(support + "Codex") + electronCaches(support + "com.openai.chat")),
          paths(appData, "Codex sessions", {"~/.codex/sessions"}),
          paths(appData, "Codex generated images", {"~/.codex/generated_images"}),
          rest("Codex history, plugins and settings", "~/.codex"), rest("Codex app data", support + "Codex"),
          rest("ChatGPT conversations and settings", support + "com.openai.chat"),
          rest("ChatGPT shared container", "~/Library/Group Containers/group.com.openai.chat")}});

    add({"cursor",
         "Cursor",
         "cursorarrow.rays",
         {"Cursor.app"},
         {},
         {"/.cursor/"},
         {},
         {},
         electronApp(support + "Cursor", {caches + "Cursor", caches + "com.todesktop.230313mzl4w4u92*"},
                     "Chats, settings and workspaces")
             + QList<AISource> {rest("Extensions and rules", "~/.cursor")}});

    add({"windsurf",
         "Windsurf",
         "wind",
         {"Windsurf.app"},
         {},
         {"/.codeium/", "/.windsurf/"},
         {},
         {},
         electronApp(support + "Windsurf", {caches + "com.exafunction.windsurf*"}, "Chats, settings and workspaces")
             + QList<AISource> {rest("Cascade history and indexes", "~/.codeium"), rest("Extensions", "~/.windsurf")}});

    add({"antigravity",
         "Antigravity",
         "arrow.up.forward.circle",
         {"Antigravity.app"},
         {},
         {"/.antigravity/", "/.gemini/antigravity/"},
         {},
         {},
         electronApp(support + "Antigravity", {caches + "com.google.antigravity*", caches + "antigravity-updater"},
                     "Settings and workspaces")
             + QList<AISource> {paths(appData, "Conversations, knowledge and recordings", {"~/.gemini/antigravity"}),
                                rest("Extensions", "~/.antigravity")}});

    add({"zed",
         "Zed",
         "bolt",
         {"Zed.app", "Zed Preview.app"},
         {},
         {},
         {},
         {},
         {paths(cache, "Language servers and cache",
                {support + "Zed/languages", support + "Zed/node", caches + "Zed", "~/Library/Logs/Zed"}),
          rest("Threads, extensions and workspace state", support + "Zed"), rest("Settings", "~/.config/zed")}});

    add({"copilot",
         "GitHub Copilot",
         "chevron.left.forwardslash.chevron.right",
         {"GitHub Copilot for Xcode.app"},
         {"copilot", "copilot-language-server"},
         {},
         {"@github/copilot", "copilot-language-server"},
         {},
         {paths(cache, "Cache and logs",
                {caches + "copilot", "~/.copilot/logs", caches + "com.github.CopilotForXcode*"}),
          rest("CLI sessions and settings", "~/.copilot"), rest("Sign-in and settings", "~/.config/github-copilot"),
          paths(appData, "Chat history in VS Code",
                {support + "Code/User/globalStorage/github.copilot-chat",
                 support + "Code/User/globalStorage/github.copilot"}),
          rest("Copilot for Xcode data", support + "com.github.CopilotForXcode")}});

    add({"gemini",
         "Gemini CLI",
         "sparkles",
         {},
         {"gemini"},
         {},
         {"@google/gemini-cli", "/gemini-cli/"},
         {},
         {rest("Sessions, sign-in and settings", "~/.gemini")}});

    add({"comfyui",
         "ComfyUI",
         "square.grid.3x3.square",
         {"ComfyUI.app"},
         {},
         {},
         {"comfyui"},
         {8188},
         QList<AISource> {each("~/ComfyUI/models", {}, {}, 2), each("~/Documents/ComfyUI/models", {}, {}, 2),
                          paths(appData, "Generated images", {"~/ComfyUI/output", "~/Documents/ComfyUI/output"})}
             + electronApp(support + "ComfyUI", {}, "Settings")});

    add({"drawthings",
         "Draw Things",
         "paintbrush.pointed",
         {"Draw Things.app"},
         {},
         {},
         {},
         {},
         {each(drawThingsDocuments() + "/Models"), rest("Projects and generated images", drawThingsDocuments())}});

    add({"diffusionbee",
         "DiffusionBee",
         "photo.stack",
         {"DiffusionBee.app"},
         {},
         {},
         {},
         {},
         {each("~/.diffusionbee/downloads"), paths(appData, "Generated images", {"~/.diffusionbee/images"}),
          rest("History and settings", "~/.diffusionbee")}});

    add({"jan",
         "Jan",
         "hand.wave",
         {"Jan.app"},
         {},
         {},
         {},
         {1337},
         QList<AISource> {each("~/jan/models"), each(support + "Jan/data/models"),
                          each(support + "Jan/data/llamacpp/models"), rest("Threads and settings", "~/jan")}
             + electronApp(support + "Jan", {}, "Threads and settings")});

    add({"gpt4all",
         "GPT4All",
         "text.bubble",
         {"GPT4All.app"},
         {},
         {},
         {},
         {},
         {each(gpt4allData(), {}, ".gguf"), each("~/.cache/gpt4all"),
          rest("Chats and LocalDocs index", gpt4allData())}});

    add({"speech-mlx",
         "Whisper and MLX",
         "waveform",
         {"MacWhisper.app", "superwhisper.app"},
         {"whisper", "whisper-cli", "whisper-server", "mlx_lm.server"},
         {},
         {"mlx_lm", "mlx-lm", "mlx_whisper", "whisper"},
         {},
         {each("~/.cache/whisper"), each("~/.cache/torch/hub/checkpoints"), each(support + "MacWhisper/models"),
          paths(cache, "Caches", {caches + "whisper*", caches + "mlx*", "~/.cache/mlx*"})}});

    add({"llamacpp",
         "llama.cpp",
         "cpu",
         {},
         {"llama-server", "llama-cli"},
         {},
         {},
         {8080},
         {each(caches + "llama.cpp", {}, ".gguf")}});

    add({"docker-models",
         "Docker Model Runner",
         "shippingbox.circle",
         {},
         {"model-runner", "docker-model"},
         {},
         {},
         {12434},
         {paths(models, "Model store", {"~/.docker/models"})}});

    return list;
}

} // namespace AICatalog
