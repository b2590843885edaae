/*
 * Finds which catalog entry an executable, a command line or a port belongs to. Each lookup walks
 * the catalog in order and returns the first match, so the order of the tools decides between
 * overlapping hints.
 */
#include "engine/ai/AICatalog.h"

namespace AICatalog {

std::optional<int> toolIndex(const QString& executable)
{
    const QString name = executable.section(QLatin1Char('/'), -1);
    const QList<AITool>& catalog = tools();
    for (qsizetype i = 0; i < catalog.size(); ++i) {
        const AITool& tool = catalog[i];
        if (tool.binaries.contains(name))
            return int(i);
        for (const QString& hint : tool.pathHints) {
            if (executable.contains(hint))
                return int(i);
        }
    }
    // App bundles are tried only after the names and path hints of every tool have failed. The
    // slashes on both sides demand a whole folder name with something below it.
    for (qsizetype i = 0; i < catalog.size(); ++i) {
        for (const QString& app : catalog[i].apps) {
            if (executable.contains(QLatin1Char('/') + app + QLatin1Char('/')))
                return int(i);
        }
    }
    return std::nullopt;
}

std::optional<int> toolIndex(const QStringList& command)
{
    // Only the text is lowered, so a hint containing capitals cannot match.
    const QString text = command.mid(0, 6).join(QLatin1Char(' ')).toLower();
    const QList<AITool>& catalog = tools();
    for (qsizetype i = 0; i < catalog.size(); ++i) {
        for (const QString& hint : catalog[i].commandHints) {
            if (text.contains(hint))
                return int(i);
        }
    }
    return std::nullopt;
}

const QMap<int, QString>& otherPorts()
{
    static const QMap<int, QString> ports {{7860, QStringLiteral("Gradio")}};
    return ports;
}

std::optional<QString> owner(int port)
{
    for (const AITool& tool : tools()) {
        if (tool.ports.contains(port))
            return tool.name;
    }
    if (const auto other = otherPorts().constFind(port); other != otherPorts().constEnd())
        return *other;
    return std::nullopt;
}

} // namespace AICatalog
