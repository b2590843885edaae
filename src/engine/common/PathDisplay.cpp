/*
 * Turns paths into the text shown to the user and into the standard text used for comparing. Apart
 * from asking the platform for the home folder, both work on the string alone: no symbolic link is
 * followed and the path need not exist.
 */
#include "engine/common/PathDisplay.h"

#include "platform/Home.h"

#include <QDir>

#include <algorithm>

namespace Engine {

namespace {

// Control characters (and the line and paragraph separators) as visible escapes: a name
// holding a line feed must not start a new line in the log or a row.
QString escapedControls(const QString& text)
{
    const auto needsEscape = [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph;
    };
    if (std::none_of(text.begin(), text.end(), needsEscape))
        return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (!needsEscape(c))
            shown += c;
        else if (c == QLatin1Char('\n'))
            shown += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            shown += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            shown += QStringLiteral("\\r");
        else if (c.unicode() < 0x100)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return shown;
}

} // namespace

QString displayPath(const QString& path)
{
    QString home = Platform::homeFolder();
    // The component check below looks at the character just after the home folder, so `home` must
    // not end in a slash itself.
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    // With home "/home/al", "/home/alice" has "i" at index 8, not a slash, and stays as it is. A
    // home of "/" is left out so that the root is not shown as "~".
    const bool leadingHome = !home.isEmpty() && home != QLatin1String("/") && path.startsWith(home)
        && (path.size() == home.size() || path.at(home.size()) == QLatin1Char('/'));
    return escapedControls(leadingHome ? QStringLiteral("~") + path.mid(home.size()) : path);
}

QString standardized(const QString& path)
{
    QString expanded = path;
    // "~name" is not expanded.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        expanded = Platform::homeFolder() + path.mid(1);
    if (expanded.isEmpty())
        return expanded;
    return QDir::cleanPath(expanded);
}

} // namespace Engine
